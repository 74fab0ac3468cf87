#pragma once
#include <QString>

// The school's address as a person types it, made into the API base the app calls: a bare
// host ("school.example.org") is reached over https, an origin or a page of the school gets
// the API's path "/crm/api", and a trailing slash, query or fragment is dropped.
namespace SchoolAddress {
// Longer addresses (typed, or as kept once percent-encoded) are refused: no school's address
// comes near it.
constexpr qsizetype maxLength = 2048;

// The API base for `typed`, or an empty text when it is no http or https address with a host.
QString apiBase(const QString &typed);
// An optional address (photo upload, connectivity check) as it is kept: empty when nothing
// was typed, else the http or https address; `valid` is false when something was typed that
// is no such address.
QString optionalAddress(const QString &typed, bool &valid);
} // namespace SchoolAddress
