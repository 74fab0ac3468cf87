/*
 * One static draft string: put overwrites it, take returns it and empties it.
 */
#include "TutorDraft.h"

namespace {
QString &draft()
{
    static QString text;
    return text;
}
} // namespace

namespace TutorDraft {

void put(const QString &text)
{
    draft() = text;
}

QString take()
{
    return std::exchange(draft(), QString());
}

} // namespace TutorDraft
