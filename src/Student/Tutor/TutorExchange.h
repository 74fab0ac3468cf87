#pragma once
#include "TutorServices.h"

#include <QCoroTask>

class QNetworkReply;

// The bounds of one exchange with a tutor service: its time-outs and the most bytes of
// answer read into memory.
//
// The body cap lives here for the tutor alone; when the library gains a shared bounded
// reader for answers, `maxAnswerBytes` becomes that reader's limit and the checks in
// exchange() go.
struct ExchangeLimits {
    TutorTimeouts timeouts;
    qint64 maxAnswerBytes = 0;
};

// Awaits `sent` (and deletes it) under `limits`. Throws TutorError when no status came back
// or a bound was passed: no connection in time, a stalled request or answer, the whole
// exchange over its deadline, or an answer over its size (these two also print a line).
QCoro::Task<ChatReply> exchange(QNetworkReply *sent, ExchangeLimits limits);
