#pragma once
#include <QString>

#include <optional>

namespace PathSegment {
// `id` as one percent-encoded segment of a request path, or nullopt for "", "." and "..",
// which a URL resolves to this folder or the one above it: an id can never reach another
// path of the API.
std::optional<QString> of(const QString &id);
} // namespace PathSegment
