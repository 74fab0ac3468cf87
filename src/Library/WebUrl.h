#pragma once
#include <QString>
#include <QUrl>

// Media and document addresses from server records. Qt's network layer would also open
// file: and qrc: URLs, which a record must never reach: only http and https pass.
namespace WebUrl {
// The URL of `text`, read the way browsers read addresses (a raw space becomes %20), when
// it is an absolute http or https URL with a host and no user info; else invalid.
QUrl fromRecord(const QString &text);
} // namespace WebUrl
