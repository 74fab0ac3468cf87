#pragma once
#include "Library/Fetch.h"
#include "Parent/ParentRecords.h"
#include "Service/ApiResult.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The enrolment form: a further child's name, gender, new student account and grade,
// and an optional voucher; submitting it buys the child's membership. Values are held
// exactly as typed. The child's password is never printed or shown in a notice.
class BuySubscriptionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY formChanged)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY formChanged)
    Q_PROPERTY(QString gender READ gender WRITE setGender NOTIFY formChanged)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(QString grade READ grade NOTIFY formChanged)
    Q_PROPERTY(QString coupon READ coupon WRITE setCoupon NOTIFY formChanged)
    Q_PROPERTY(QStringList genders READ genders CONSTANT)
    Q_PROPERTY(QStringList genderNames READ genderNames CONSTANT)
    Q_PROPERTY(int genderIndex READ genderIndex NOTIFY formChanged)
    Q_PROPERTY(Fetch *grades READ grades CONSTANT)
    Q_PROPERTY(int gradeIndex READ gradeIndex NOTIFY gradeIndexChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    static QString selectGradeText() { return tr("Select Grade"); }

    explicit BuySubscriptionState(QObject *parent = nullptr);

    QString firstName() const { return m_form.firstName; }
    void setFirstName(const QString &value) { set(m_form.firstName, value); }
    QString lastName() const { return m_form.lastName; }
    void setLastName(const QString &value) { set(m_form.lastName, value); }
    QString gender() const { return m_form.gender; }
    void setGender(const QString &value) { set(m_form.gender, value); }
    QString userId() const { return m_form.userId; }
    void setUserId(const QString &value) { set(m_form.userId, value); }
    QString password() const { return m_form.password; }
    void setPassword(const QString &value) { set(m_form.password, value); }
    QString grade() const { return m_form.grade; }
    QString coupon() const { return m_form.coupon; }
    void setCoupon(const QString &value) { set(m_form.coupon, value); }
    const Enrolment &enrolment() const { return m_form; }

    // The values sent, and what the parent reads for them.
    QStringList genders() const
    {
        return { QStringLiteral(QT_TR_NOOP("Male")), QStringLiteral(QT_TR_NOOP("Female")) };
    }
    QStringList genderNames() const;
    // The choice that shows the gender value.
    int genderIndex() const { return int(genders().indexOf(m_form.gender)); }
    // Sets the gender to the choice at `index`, as shown.
    Q_INVOKABLE void chooseGender(int index);
    // The grade choices as {id, name} maps, "Select Grade" last; fails while the list
    // cannot be fetched.
    Fetch *grades() const { return m_grades; }
    // The choice that shows the grade value: "Select Grade" while none is chosen.
    int gradeIndex() const;
    // A purchase is under way.
    bool busy() const { return m_busy; }

    // Fetches the grade list into `grades` (on opening, and from "Retry").
    Q_INVOKABLE void loadGrades();
    // Sets the grade to the id of the choice at `index` ("Select Grade" empties it).
    Q_INVOKABLE void chooseGrade(int index);
    // Validates and submits, started from QML.
    Q_INVOKABLE void purchaseSubscription();
    // Shows the payment confirmation in place of the form.
    Q_INVOKABLE void handelSuccess();
    // Leaves the form without buying (back button, Esc, Alt+Left, the mouse's back button).
    Q_INVOKABLE void close();
    // After the amount-due notice: a new dashboard in place of the form.
    Q_INVOKABLE void openDashboard();

    // The grade records with "Select Grade" (empty id) appended. A refusal is printed and
    // gives no choices at all; no answer fails (RestError).
    static QCoro::Task<ApiResult<QList<Grade>>> getGradeList();
    // The message of the first check the form fails, in the form's order; empty when it
    // passes. Only empty values fail: blanks count as typed.
    static QString validationError(const Enrolment &form);
    // What the notice says when the school reports an amount still to pay (or one it
    // cannot be read as a number).
    static QString amountDueMessage(const PurchaseOutcome &outcome);

    // The purchase behind purchaseSubscription, for callers that wait for it. When the
    // school's answer is lost, the subscriptions it listed before the purchase went out are
    // compared with those it lists then: a new one for the child's name counts as bought;
    // otherwise the notice says whether to buy again. Nothing is sent again by itself.
    QCoro::Task<void> purchase();

signals:
    void formChanged();
    void gradeIndexChanged();
    void busyChanged();
    // The membership exists, with an amount still to pay: the form shows `message` and
    // then calls openDashboard.
    void paymentDue(const QString &message);

private:
    // What the school's subscriptions say of a purchase whose answer was lost.
    static QCoro::Task<ApiResult<PurchaseOutcome>> confirmPurchase(
        Enrolment enrolment, ApiResult<QList<QVariantMap>> before);
    void set(QString &field, const QString &value);
    void setBusy(bool busy);
    // The amount is paid elsewhere: say how much, then leave for the dashboard.
    void paypalWeb(const PurchaseOutcome &outcome);

    Enrolment m_form;
    Fetch *m_grades;
    bool m_busy = false;
    // The membership was bought: the form is on its way out and sends nothing more.
    bool m_done = false;
    bool m_left = false;
};
