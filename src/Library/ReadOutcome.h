#pragma once
#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QVariant>

struct LiveResponse;

// What a live answer of an authenticated read comes to: the school's answer (filed in the
// response cache for offline use), no answer (another status than 200: null, the store
// untouched), or a failed read (a 200 that is no JSON object or list), which the stored
// copy stands in for. Each but the first prints its console line.
struct ReadOutcome {
    enum Kind { Answered, NoAnswer, Failed };
    Kind kind;
    QVariant value;

    // `answer` to the read of `endpoint` under `baseUrl` for the account marked `account`.
    static ReadOutcome of(
        const LiveResponse &answer, const QString &baseUrl, const QString &endpoint, const QString &account);
};

// Files `body`, the answer of `endpoint`, in the response cache under `key` on the cache's
// writer thread, so the answer reaches the screen without waiting for the disk; an offline
// read of the same key waits for the write. The console line comes when the write is done.
// Never fails.
QFuture<void> storeResponse(const QString &key, const QString &endpoint, const QByteArray &body);
