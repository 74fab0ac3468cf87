#pragma once
#include <QString>
#include <QtGlobal>

// A playing time as a clock reads it: "mm:ss" below an hour, "h:mm:ss" from one hour on
// (00:00, 01:05, 59:59, 1:00:00). A negative time reads 00:00.
namespace DurationText {
QString clock(qint64 milliseconds);
} // namespace DurationText
