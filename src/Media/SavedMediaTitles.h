#pragma once
#include <QString>
#include <QStringList>

// The titles of saved media as the screens that saved them knew them, for lists of what
// is saved: the file cache keeps only addresses. Kept in a small file beside the cache,
// under a hash of each address, so that the addresses themselves stay out of it.
namespace SavedMediaTitles {

// Titles are cut to this length; a longer one is no title a list could show.
constexpr qsizetype maxLength = 200;

// Remembers `title` for `address`; an empty title (or the text form of a missing one,
// "null") leaves nothing behind.
void remember(const QString &address, const QString &title);
// The title remembered for `address`; empty when there is none.
QString of(const QString &address);
void forget(const QString &address);
// Forgets every title but those of `kept` (the copies and saves there still are).
void keepOnly(const QStringList &kept);

} // namespace SavedMediaTitles
