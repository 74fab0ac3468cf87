/*
 * Drives the parent's dashboard. load runs getSubscriptionsList into the Fetch m_subscriptions,
 * and shown turns the result into QML values. Each Fetch change re-emits bodyChanged, so body,
 * cards and errorText are read again. The exam log and the enrolment form are opened through the
 * Navigator singleton, and logout runs signOut detached.
 */
#include "ParentDashboardState.h"

#include "Library/Detach.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"
#include "Parent/ParentApi.h"

namespace {

QVariant shown(const std::optional<QList<Subscription>> &cards)
{
    // nullopt becomes an invalid QVariant, which body reads as NoData. An empty list is still a
    // valid value and shows Cards with none.
    if (!cards)
        return {};
    QVariantList list;
    list.reserve(cards->size());
    for (const Subscription &card : *cards)
        list << QVariant::fromValue(card);
    return list;
}

} // namespace

ParentDashboardState::ParentDashboardState(QObject *parent)
    : QObject(parent), m_subscriptions(new Fetch(this))
{
    connect(m_subscriptions, &Fetch::changed, this, &ParentDashboardState::bodyChanged);
    m_subscriptions->reloadWhenBack([this] { load(); });
}

ParentDashboardState::Body ParentDashboardState::body() const
{
    switch (m_subscriptions->status()) {
    case Fetch::Idle:
    case Fetch::Pending:
        return Loading;
    case Fetch::Failed:
        return Failed;
    case Fetch::Finished:
        break;
    }
    return m_subscriptions->value().isValid() ? Cards : NoData;
}

QVariantList ParentDashboardState::cards() const
{
    return body() == Cards ? m_subscriptions->value().toList() : QVariantList();
}

QString ParentDashboardState::errorText() const
{
    return body() == Failed ? tr("Error: %1").arg(m_subscriptions->error()) : QString();
}

void ParentDashboardState::load()
{
    m_subscriptions->run(getSubscriptionsList(), shown);
}

QCoro::Task<ApiResult<std::optional<QList<Subscription>>>> ParentDashboardState::getSubscriptionsList()
{
    ApiResult<std::optional<QList<Subscription>>> result = co_await ParentApi::subscriptions();
    // A refusal shows the empty list (not "no data") under its notice.
    if (result.refused()) {
        RestClient::error(result.error());
        co_return ApiResult<std::optional<QList<Subscription>>>::success(QList<Subscription>());
    }
    co_return result;
}

void ParentDashboardState::examLog(const QString &studentId, const QString &childName)
{
    Navigator::instance()->push(QStringLiteral("ExamLog"),
        { { QStringLiteral("studentId"), studentId }, { QStringLiteral("childName"), childName } });
}

void ParentDashboardState::buySubscription()
{
    Navigator::instance()->push(QStringLiteral("BuySubscription"));
}

void ParentDashboardState::logout()
{
    // detach starts signOut without waiting for it; the label names the task.
    detach(signOut(), QStringLiteral("Sign-out"));
}

QCoro::Task<void> ParentDashboardState::signOut()
{
    co_await RestClient::logout();
    // The sign-in screen replaces the stack only after the logout call has completed.
    Navigator::instance()->replaceAll(QStringLiteral("SignIn"));
}
