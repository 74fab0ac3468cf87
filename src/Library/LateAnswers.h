#pragma once
#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>

// Live answers that came after their read had already shown the stored copy (the school
// was silent too long). The screen that shows that copy reads again as soon as such an
// answer is in, and the read takes it from here instead of asking the school once more.
// Each is taken once, and only while it is fresh.
namespace LateAnswers {

constexpr std::chrono::milliseconds freshFor { 10000 };

// Keeps `value`, the answer under the response-cache key `key`, replacing an older one.
void keep(const QString &key, const QVariant &value);
// The fresh answer kept under `key`, which is then gone; nullopt when there is none.
std::optional<QVariant> take(const QString &key);

} // namespace LateAnswers
