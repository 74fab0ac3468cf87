/*
 * Turns the school's records into display values. Subscription and ChildExam read each field by
 * key as its JSON text form through textOf. PurchaseOutcome keeps total_amount as text and as a
 * parsed number.
 */
#include "ParentRecords.h"

#include "Library/JsonText.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace {

QString textOf(const QVariantMap &record, const char *key)
{
    return JsonText::of(record.value(QLatin1String(key)));
}

// A value of the card's lower rows: shown in capitals, so null reads NULL.
QString capitalsOf(const QVariantMap &record, const char *key)
{
    return textOf(record, key).toUpper();
}

} // namespace

Subscription Subscription::fromRecord(const QVariantMap &record)
{
    Subscription card;
    // The names are joined with one space even when one of them is empty.
    card.childName = textOf(record, "first_name") + u' ' + textOf(record, "last_name");
    card.grade = textOf(record, "grade_name");
    card.startDate = capitalsOf(record, "start_date");
    card.endDate = capitalsOf(record, "end_date");
    card.membershipStatus = capitalsOf(record, "membership_status");
    card.payBy = capitalsOf(record, "pay_by");
    // The prefix and amount are upper-cased together. For example, total_amount 12.5 gives "USD
    // 12.5".
    card.fee = (QStringLiteral("USD ") + textOf(record, "total_amount")).toUpper();
    card.paymentStatus = capitalsOf(record, "payment_status");
    card.studentId = textOf(record, "student_id");
    return card;
}

ChildExam ChildExam::fromRecord(const QVariantMap &record)
{
    ChildExam row;
    row.picture = statusImage(record.value(QStringLiteral("status")));
    // The "ChildExam" translation context must match the one used in the translation files for
    // these texts.
    row.title = QCoreApplication::translate("ChildExam", "%1 exam taken on %2")
                    .arg(textOf(record, "subject_name"), textOf(record, "created_at"));
    row.subtitle = QCoreApplication::translate("ChildExam", "Passing marks was %1 and marks get %2")
                       .arg(textOf(record, "passing_marks"), textOf(record, "exam_number"));
    return row;
}

QString ChildExam::statusImage(const QVariant &status)
{
    // Only string values are compared, and case counts. "pass", a number or null all give the
    // warning picture.
    if (status.typeId() == QMetaType::QString) {
        if (status.toString() == QLatin1String("Pass"))
            return QStringLiteral("assets/Images/pass.png");
        if (status.toString() == QLatin1String("Fail"))
            return QStringLiteral("assets/Images/fail.png");
    }
    return QStringLiteral("assets/Images/warning.png");
}

std::optional<double> PurchaseOutcome::amountOf(const QString &text)
{
    // The C locale makes "." the decimal point for every user. RejectGroupSeparator makes "1,000"
    // fail, while " 12.50 " reads as 12.5 after trimming.
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = plain.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

PurchaseOutcome PurchaseOutcome::of(const QVariant &totalAmount)
{
    PurchaseOutcome outcome;
    outcome.amount = JsonText::of(totalAmount);
    // `due` is parsed from the stored text, so the shown amount and the number always come from
    // the same value.
    outcome.due = amountOf(outcome.amount);
    return outcome;
}
