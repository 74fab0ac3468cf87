#pragma once
#include "Library/Fetch.h"
#include "Parent/ParentRecords.h"
#include "Service/ApiResult.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The parent's home: one card per subscription of the parent's children, the way to a
// child's exam log, to the enrolment form and out of the account.
class ParentDashboardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Fetch *subscriptions READ subscriptions CONSTANT)
    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY bodyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY bodyChanged)
public:
    // What the body shows: the spinner, the error text, "NO DATA FOUND" or the cards
    // (possibly none).
    enum Body { Loading, Failed, NoData, Cards };
    Q_ENUM(Body)

    explicit ParentDashboardState(QObject *parent = nullptr);

    Fetch *subscriptions() const { return m_subscriptions; }
    Body body() const;
    // The cards (Subscription values) while the body shows cards.
    QVariantList cards() const;
    // "Error: " and the description of the failure, while the body shows one.
    QString errorText() const;

    // Runs getSubscriptionsList into `subscriptions`.
    Q_INVOKABLE void load();
    // Opens the exam log of the child with this id (its text form); the log names the child.
    Q_INVOKABLE void examLog(const QString &studentId, const QString &childName = {});
    // Opens the enrolment form.
    Q_INVOKABLE void buySubscription();
    // Signs out, started from QML.
    Q_INVOKABLE void logout();

    // The subscriptions as cards; nullopt when the answer has no data. A refusal is
    // printed and gives no cards; no answer at all fails (RestError).
    static QCoro::Task<ApiResult<std::optional<QList<Subscription>>>> getSubscriptionsList();
    // Removes the stored credentials and shows a new sign-in screen in place of the whole
    // stack, so that nothing of the parent's screens stays alive underneath.
    static QCoro::Task<void> signOut();

signals:
    void bodyChanged();

private:
    Fetch *m_subscriptions;
};
