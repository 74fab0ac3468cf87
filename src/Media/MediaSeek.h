#pragma once
#include <QtGlobal>

#include <algorithm>

// Where a seek may land: never before the start, and never past the end once the length is
// known (a length of 0 means not yet known). Players report a target past the end as their
// position, so "+10 s" near the end would read beyond the length.
namespace MediaSeek {

inline qint64 within(qint64 targetMs, qint64 lengthMs)
{
    const qint64 target = std::max<qint64>(targetMs, 0);
    return lengthMs > 0 ? std::min(target, lengthMs) : target;
}

} // namespace MediaSeek
