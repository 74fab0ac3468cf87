#pragma once
#include "Library/FileCache.h"

// A save that did not end in a copy, with why, so that the screen can say so.
class SaveError : public FileCacheError {
public:
    enum Reason { Failed, DiskFull, Cancelled };
    SaveError(Reason reason, const QString &message) : FileCacheError(message), m_reason(reason) { }
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};
