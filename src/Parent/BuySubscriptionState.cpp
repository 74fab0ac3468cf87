/*
 * Backs the subscription purchase form: its fields, the grade and gender choices, and the purchase
 * with its way out. Grades load through a Fetch whose value is the API's grades plus a last
 * "Select Grade" entry with an empty id, each turned into an id and name map; gradeIndex finds the
 * form's chosen id among them again. purchase checks the form, reads the subscription records,
 * then sends the purchase. When the answer is lost, it compares the records before and after to
 * find the enrolment. m_busy, m_done and m_left keep a purchase from being sent twice and each way
 * out from being taken twice.
 */
#include "BuySubscriptionState.h"

#include "Library/Detach.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Library/RefusalNotice.h"
#include "Library/RestClient.h"
#include "Parent/ParentApi.h"
#include "Service/SchoolRecords.h"

#include <QPointer>

#include <optional>

namespace {

// Each grade becomes a map with "id" and "name", the keys gradeIndex and chooseGrade read back.
QVariant shown(const QList<Grade> &grades)
{
    QVariantList list;
    list.reserve(grades.size());
    for (const Grade &grade : grades)
        list << QVariantMap { { QStringLiteral("id"), grade.id }, { QStringLiteral("name"), grade.name } };
    return list;
}

} // namespace

// The form starts with a gender already chosen; validationError does not check the gender.
BuySubscriptionState::BuySubscriptionState(QObject *parent) : QObject(parent), m_grades(new Fetch(this))
{
    m_form.gender = QStringLiteral("Male");
    connect(m_grades, &Fetch::changed, this, &BuySubscriptionState::gradeIndexChanged);
}

// Shared setter for the form's fields: formChanged is emitted only when the text really changes.
void BuySubscriptionState::set(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    emit formChanged();
}

void BuySubscriptionState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

int BuySubscriptionState::gradeIndex() const
{
    // While the grades are loading, or when the load failed, no row is selected.
    if (m_grades->status() != Fetch::Finished)
        return -1;
    const QVariantList choices = m_grades->value().toList();
    const auto idAt = [&choices](qsizetype index) {
        return choices.at(index).toMap().value(QStringLiteral("id")).toString();
    };
    if (m_form.grade.isEmpty()) {
        // No choice yet: "Select Grade", the last entry with an empty id.
        for (qsizetype index = choices.size() - 1; index >= 0; --index)
            if (idAt(index).isEmpty())
                return int(index);
        return -1;
    }
    // A chosen id missing from the loaded choices selects no row, and the result is -1.
    for (qsizetype index = 0; index < choices.size(); ++index)
        if (idAt(index) == m_form.grade)
            return int(index);
    return -1;
}

void BuySubscriptionState::loadGrades()
{
    m_grades->run(getGradeList(), shown);
}

QCoro::Task<ApiResult<QList<Grade>>> BuySubscriptionState::getGradeList()
{
    ApiResult<QList<Grade>> result = co_await ParentApi::grades();
    // A refusal leaves no choices at all, not even the prompt.
    if (!result.ok())
        co_return noticeRefusal(std::move(result));
    QList<Grade> grades = result.takeValue();
    // The prompt goes last with an empty id. Choosing it clears m_form.grade, so validationError
    // asks again for a grade. With three grades, the prompt is row 3, and gradeIndex gives 3 while
    // nothing is chosen.
    grades << Grade { QString(), selectGradeText() };
    co_return ApiResult<QList<Grade>>::success(grades);
}

void BuySubscriptionState::chooseGrade(int index)
{
    const QVariantList choices = m_grades->value().toList();
    if (m_grades->status() != Fetch::Finished || index < 0 || index >= choices.size())
        return;
    set(m_form.grade, choices.at(index).toMap().value(QStringLiteral("id")).toString());
    // Emitted also when set left the id as it was.
    emit gradeIndexChanged();
}

QStringList BuySubscriptionState::genderNames() const
{
    QStringList names;
    for (const QString &gender : genders())
        names << tr(gender.toUtf8().constData());
    return names;
}

void BuySubscriptionState::chooseGender(int index)
{
    const QStringList choices = genders();
    if (index >= 0 && index < choices.size())
        set(m_form.gender, choices.at(index));
}

QString BuySubscriptionState::validationError(const Enrolment &form)
{
    // The fields are checked in this order, and only the first empty one is reported. An empty
    // result means the form may be sent.
    if (form.firstName.isEmpty())
        return tr("Please enter first name");
    if (form.lastName.isEmpty())
        return tr("Please enter last name");
    if (form.userId.isEmpty())
        return tr("Please enter user id");
    if (form.password.isEmpty())
        return tr("Please enter password");
    if (form.grade.isEmpty())
        return tr("Please select grade");
    return {};
}

QString BuySubscriptionState::amountDueMessage(const PurchaseOutcome &outcome)
{
    // An amount sent as text may come with blanks around it, which are read past
    // (PurchaseOutcome::amountOf) and not shown.
    const QString amount = outcome.amount.trimmed();
    // due is empty when the amount could not be read; the raw text is still quoted.
    if (!outcome.due)
        return tr("Your enrolment has been received, but the amount due could not be read from the school's "
                  "answer (%1). The payment is completed with the school; your dashboard shows the new "
                  "subscription.")
            .arg(amount);
    return tr(
        "Your enrolment has been received. Amount due: USD %1. The payment is completed with the school; "
        "until then the new subscription shows as pending on your dashboard.")
        .arg(amount);
}

QCoro::Task<ApiResult<PurchaseOutcome>> BuySubscriptionState::confirmPurchase(
    Enrolment enrolment, ApiResult<QList<QVariantMap>> before)
{
    using Result = ApiResult<PurchaseOutcome>;
    const QString child = enrolment.firstName + u' ' + enrolment.lastName;
    const ApiResult<QList<QVariantMap>> after = co_await ParentApi::subscriptionRecordsNow();
    // Both snapshots are needed. Without them nothing says whether the school made the
    // subscription, so the outcome stays unknown.
    if (!before.ok() || !after.ok())
        co_return Result::unknownOutcome(
            tr("The purchase could not be confirmed: the connection was lost before the school answered, and "
               "its subscriptions could not be read. It may have gone through: look at your dashboard before "
               "you buy again for %1.")
                .arg(child));
    // Only the records added between the two reads are matched against the enrolment. For example,
    // with 3 records before and 4 after, only the new one is checked.
    const std::optional<PurchaseOutcome> found
        = ParentApi::enrolmentAmong(SchoolRecords::newSince(before.value(), after.value()), enrolment);
    if (!found)
        co_return Result::unknownOutcome(
            tr("The purchase could not be confirmed: the connection was lost before the school answered, and "
               "the school has no new subscription for %1. Press PURCHASE SUBSCRIPTION to send it again.")
                .arg(child));
    // Told as a success, and returned as one, so purchase goes on as if the school had answered.
    RestClient::success(
        tr("The school's answer was lost, so the purchase could not be confirmed at once; its "
           "records show the new subscription for %1.")
            .arg(child));
    co_return Result::success(*found);
}

void BuySubscriptionState::purchaseSubscription()
{
    detach(purchase(), QStringLiteral("Purchase"));
}

QCoro::Task<void> BuySubscriptionState::purchase()
{
    // m_busy stops a second tap while a purchase is out; m_done stops a purchase after one went
    // through.
    if (m_busy || m_done)
        co_return;
    const QString problem = validationError(m_form);
    if (!problem.isEmpty()) {
        RestClient::error(problem);
        co_return;
    }
    // The object may be gone when an awaited call returns; after the waits, members are reached
    // through self only.
    QPointer<BuySubscriptionState> self(this);
    setBusy(true);
    // A copy, so edits made while waiting change neither what is sent nor what is looked for in
    // the records.
    const Enrolment request = m_form;
    ApiResult<PurchaseOutcome> result = ApiResult<PurchaseOutcome>::failure({});
    {
        // The overlay goes when this block ends, before any message is shown.
        const LoaderOverlayScope overlay;
        // Read before the purchase goes out, to look in should the school's answer be lost.
        ApiResult<QList<QVariantMap>> before = co_await ParentApi::subscriptionRecordsNow();
        result = co_await ParentApi::purchaseMembership(request);
        if (result.outcomeUnknown())
            result = co_await confirmPurchase(request, std::move(before));
    }
    if (self)
        self->setBusy(false);
    // Refusals and unknown outcomes already carry the full text for the user.
    if (result.refused() || result.outcomeUnknown()) {
        RestClient::error(result.error());
        co_return;
    }
    if (!result.ok()) {
        // Nothing says whether the membership exists: keep the form as filled in.
        RestClient::error(tr("The subscription could not be purchased: %1").arg(result.error()));
        co_return;
    }
    if (!self)
        co_return;
    self->m_done = true;
    const PurchaseOutcome &outcome = result.value();
    // An amount of 0 or less needs no payment and leads to PaymentSuccessful. A missing or
    // positive amount, such as 25, emits paymentDue with "Amount due: USD 25".
    if (outcome.due && *outcome.due <= 0)
        self->handelSuccess();
    else
        self->paypalWeb(outcome);
}

void BuySubscriptionState::handelSuccess()
{
    // m_left makes each way off this screen happen once, whichever method asks first.
    if (m_left)
        return;
    m_left = true;
    Navigator::instance()->replace(QStringLiteral("PaymentSuccessful"));
}

void BuySubscriptionState::paypalWeb(const PurchaseOutcome &outcome)
{
    emit paymentDue(amountDueMessage(outcome));
}

void BuySubscriptionState::openDashboard()
{
    if (m_left)
        return;
    m_left = true;
    Navigator::instance()->replace(QStringLiteral("ParentDashboard"));
}

void BuySubscriptionState::close()
{
    // No way out while a purchase is out, nor after one was taken.
    if (m_busy || m_left)
        return;
    if (m_done) {
        // Bought already: the way out is the dashboard that shows it.
        openDashboard();
        return;
    }
    m_left = true;
    Navigator::instance()->pop();
}
