#include "LateAnswers.h"

#include <QDeadlineTimer>
#include <QHash>

namespace LateAnswers {

namespace {

struct Kept {
    QVariant value;
    QDeadlineTimer fresh;
};

// Only answers of the last few seconds are here, so it holds a handful at most.
QHash<QString, Kept> &kept()
{
    static QHash<QString, Kept> answers;
    return answers;
}

} // namespace

void keep(const QString &key, const QVariant &value)
{
    kept().removeIf([](const auto &entry) { return entry.value().fresh.hasExpired(); });
    kept().insert(key, { value, QDeadlineTimer(freshFor) });
}

std::optional<QVariant> take(const QString &key)
{
    const auto found = kept().constFind(key);
    if (found == kept().cend())
        return std::nullopt;
    const Kept answer = *found;
    kept().erase(found);
    if (answer.fresh.hasExpired())
        return std::nullopt;
    return answer.value;
}

} // namespace LateAnswers
