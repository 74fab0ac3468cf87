/*
 * Adds the stored user and the event key to the caller's fields and posts them; send() does so
 * detached.
 */
#include "Analytics.h"

#include "Library/Detach.h"
#include "Library/RestClient.h"

QCoro::Task<void> Analytics::logEvent(QString key, FormFields payload)
{
    const RestClient client = RestClient().withDeadline(m_deadline);
    const StoredUser user = co_await RestClient::getCurrentUser();
    const QString absent = QStringLiteral("N/A");
    payload.set(QStringLiteral("email"), user.email.value_or(absent));
    payload.set(QStringLiteral("user_role"), user.role.value_or(absent));
    payload.set(QStringLiteral("user_id"), user.userId.value_or(absent));
    payload.set(QStringLiteral("key"), key);
    // The server's answer is not read: a non-200 status has already been printed.
    co_await client.authPost(QStringLiteral("/student/activity/add"), payload);
}

void Analytics::send(QString key, FormFields payload)
{
    const QString what = QStringLiteral("Event ") + key;
    detach(
        [](QString key, FormFields payload) -> QCoro::Task<void> {
            Analytics analytics;
            co_await analytics.logEvent(std::move(key), std::move(payload));
        }(std::move(key), std::move(payload)),
        what);
}
