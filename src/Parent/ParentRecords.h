#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One subscription card of the parent's dashboard, in the texts it shows. The values of
// the two lower rows are in capitals (a missing one reads NULL); `studentId` is the text
// form of the child's id, handed to the exam log.
class Subscription {
    Q_GADGET
    QML_VALUE_TYPE(subscription)
    Q_PROPERTY(QString childName MEMBER childName CONSTANT)
    Q_PROPERTY(QString grade MEMBER grade CONSTANT)
    Q_PROPERTY(QString startDate MEMBER startDate CONSTANT)
    Q_PROPERTY(QString endDate MEMBER endDate CONSTANT)
    Q_PROPERTY(QString membershipStatus MEMBER membershipStatus CONSTANT)
    Q_PROPERTY(QString payBy MEMBER payBy CONSTANT)
    Q_PROPERTY(QString fee MEMBER fee CONSTANT)
    Q_PROPERTY(QString paymentStatus MEMBER paymentStatus CONSTANT)
    Q_PROPERTY(QString studentId MEMBER studentId CONSTANT)
public:
    // A record of "/parent/subscriptions", read by key; any key may be missing.
    static Subscription fromRecord(const QVariantMap &record);

    QString childName;
    QString grade;
    QString startDate;
    QString endDate;
    QString membershipStatus;
    QString payBy;
    QString fee;
    QString paymentStatus;
    QString studentId;

    bool operator==(const Subscription &) const = default;
};

// One row of a child's exam log: the status picture (an asset path under "assets/") and
// the two lines of text.
class ChildExam {
    Q_GADGET
    QML_VALUE_TYPE(childExam)
    Q_PROPERTY(QString picture MEMBER picture CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
public:
    static ChildExam fromRecord(const QVariantMap &record);
    // The picture of an exam's `status`: exactly "Pass" or "Fail", anything else a warning.
    static QString statusImage(const QVariant &status);

    QString picture;
    QString title;
    QString subtitle;

    bool operator==(const ChildExam &) const = default;
};

// A choice of the enrolment form's grade drop-down: `id` is what is sent (empty for the
// "Select Grade" entry), `name` what is shown.
struct Grade {
    QString id;
    QString name;

    bool operator==(const Grade &) const = default;
};

// What the enrolment form sends, in the order of its fields.
struct Enrolment {
    QString firstName;
    QString lastName;
    QString gender;
    QString userId;
    QString password;
    QString grade;
    QString coupon;
};

// What is left to pay after a purchase: `amount` is the text form of the answer's
// `total_amount`, `due` that text read as a finite number (nullopt when it is none).
struct PurchaseOutcome {
    QString amount;
    std::optional<double> due;

    // The amount as text read as a real number: plain decimals with optional blanks
    // around them; "abc", "NaN" or "inf" are not amounts.
    static std::optional<double> amountOf(const QString &text);
    // The outcome of a `total_amount` value as the school sent it.
    static PurchaseOutcome of(const QVariant &totalAmount);
};
