#pragma once
#include "TutorServices.h"

#include <QCoroTask>

class QNetworkReply;

// The bounds of one exchange with a tutor service: its time-outs and the most bytes of
// answer read into memory (the caps per purpose are ReplyLimit's). The exchange keeps its
// own watch rather than ReplyLimit::watch because it also times each stall of the request
// and of the answer.
struct ExchangeLimits {
    TutorTimeouts timeouts;
    qint64 maxAnswerBytes = 0;
};

// Awaits `sent` (and deletes it) under `limits`. Throws TutorConnectionError when no status
// came back (no connection in time, a stalled request or answer, a refused or reset
// connection) and TutorError when a bound was passed: the whole exchange over its deadline,
// or an answer over its size (these two also print a line).
QCoro::Task<ChatReply> exchange(QNetworkReply *sent, ExchangeLimits limits);
