// The parent's reads (children's subscriptions and exam logs) and the enrolment of a
// further child by buying a membership.
#include "Auth.h"
#include "Dates.h"
#include "ExamHistory.h"
#include "Http.h"
#include "Routes.h"
#include "Secrets.h"

#include <QJsonObject>
#include <cmath>

namespace {

// Lists every subscription whose parent_id is this parent, oldest id first, with the child's name
// and login. The LEFT JOIN keeps a child with no grade set, whose grade_name is then null.
QJsonArray subscriptions(Context &ctx, qint64 parentId)
{
    return ctx.db.query(
        "SELECT s.id, c.first_name, c.last_name, g.name AS grade_name, s.start_date, s.end_date,"
        " s.membership_status, s.pay_by, s.total_amount, s.payment_status, c.id AS student_id,"
        " c.login_id"
        " FROM subscriptions s JOIN users c ON c.id = s.student_id LEFT JOIN grades g ON g.id = c.grade_id"
        " WHERE s.parent_id = ? ORDER BY s.id",
        { parentId });
}

void childExams(Context &ctx, const httplib::Request &req, httplib::Response &res, const User &user)
{
    const qint64 childId = pathId(req);
    // A child id that exists but belongs to another parent gets the same error as an id that does
    // not exist, so no other family's exams are read.
    if (ctx.db.queryOne("SELECT id FROM users WHERE id = ? AND parent_id = ?", { childId, user.id })
            .isEmpty()) {
        replyError(res, QStringLiteral("This student is not one of your children."));
        return;
    }
    replySuccess(res, examHistory(ctx, childId));
}

// What a membership costs after the voucher; the price lives in the settings table.
// Worked out in whole cents, half a cent rounded up, so that half of 49.99 is 25.00.
std::optional<double> priceAfterVoucher(Context &ctx, const QString &code)
{
    const double price = ctx.db.queryOne("SELECT value FROM settings WHERE name = 'membership_price'")
                             .value("value")
                             .toString()
                             .toDouble();
    // Rounding to whole cents first keeps the later arithmetic in integers: a stored 19.99, which
    // is 1998.999… after the multiplication, becomes 1999.
    const qint64 cents = std::llround(price * 100.0);
    if (code.isEmpty())
        return double(cents) / 100.0;
    // Codes match without regard to case. An unknown code yields no value, which the caller
    // reports as an error, instead of the full price.
    const QJsonObject coupon
        = ctx.db.queryOne("SELECT percent_off FROM coupons WHERE upper(code) = upper(?)", { code });
    if (coupon.isEmpty())
        return std::nullopt;
    // Example: 30 percent off 19.99 gives percentDue 70, and (1999 × 70 + 50) / 100 = 1399 by
    // integer division, so 13.99 is due. A 100 percent voucher gives 0.
    const qint64 percentDue = 100 - coupon.value("percent_off").toInteger();
    return double((cents * percentDue + 50) / 100) / 100.0;
}

QString firstMissingField(const httplib::Request &req)
{
    static const char *const required[]
        = { "first_name", "last_name", "gender", "user_id", "password", "garde" };
    // Fields are checked in this fixed order and only the first empty one is named. Text of only
    // spaces counts as empty, although the password is later hashed untrimmed.
    for (const char *name : required)
        if (formField(req, name).trimmed().isEmpty())
            return QString::fromLatin1(name);
    return {};
}

void purchaseMembership(Context &ctx, const httplib::Request &req, httplib::Response &res, const User &user)
{
    if (const QString missing = firstMissingField(req); !missing.isEmpty()) {
        replyError(res, QStringLiteral("The field %1 is required.").arg(missing));
        return;
    }
    // The grade arrives in the field named "garde". Text that is not a number converts to 0, which
    // then has to match a grade id.
    const qint64 gradeId = formField(req, "garde").toLongLong();
    if (ctx.db.queryOne("SELECT id FROM grades WHERE id = ?", { gradeId }).isEmpty()) {
        replyError(res, QStringLiteral("Please choose a valid grade."));
        return;
    }
    const QString loginId = formField(req, "user_id").trimmed();
    // Sign-in takes an e-mail in any case or a login id: neither may stand for two accounts.
    if (!ctx.db.queryOne("SELECT id FROM users WHERE login_id = ?1 OR lower(email) = lower(?1)", { loginId })
             .isEmpty()) {
        replyError(res, QStringLiteral("The login id %1 is already taken.").arg(loginId));
        return;
    }
    const QString coupon = formField(req, "coupon").trimmed();
    const std::optional<double> due = priceAfterVoucher(ctx, coupon);
    if (!due) {
        replyError(res, QStringLiteral("The voucher code %1 is not valid.").arg(coupon));
        return;
    }

    // Only a price brought to zero, for example by a 100 percent voucher, skips payment and makes
    // the membership active at once.
    const bool paid = *due <= 0.0;
    const QDate today = QDate::currentDate();
    qint64 childId = -1;
    qint64 subscriptionId = -1;
    // Both inserts run inside one ctx.db.transaction call. The two ids are captured by reference
    // so that the reply can carry them.
    const bool stored = ctx.db.transaction([&] {
        // INSERT … SELECT copies the parent's own address and city into the child and sets the
        // parent as parent_id. If the parent's row is gone, no row is inserted.
        childId = ctx.db.exec(
            "INSERT INTO users (role, login_id, password_hash, first_name, last_name, gender, parent_id, "
            "grade_id,"
            " address, city) SELECT 'student', ?, ?, ?, ?, ?, id, ?, address, city FROM users WHERE id = ?",
            { loginId, hashPassword(formField(req, "password")), formField(req, "first_name").trimmed(),
                formField(req, "last_name").trimmed(), formField(req, "gender"), gradeId, user.id });
        // The subscription must reference the child, so without a child id the lambda stops here
        // with false.
        if (childId <= 0)
            return false;
        // An unpaid membership waits for the payment hand-off; a fully discounted one is active at once.
        subscriptionId
            = ctx.db.exec("INSERT INTO subscriptions (parent_id, student_id, start_date, end_date, "
                          "membership_status, pay_by,"
                          " total_amount, payment_status, coupon) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                { user.id, childId, dateText(today), dateText(today.addYears(1)),
                    paid ? QStringLiteral("Active") : QStringLiteral("Pending"),
                    paid ? QStringLiteral("Voucher") : QStringLiteral("PayPal"), *due,
                    paid ? QStringLiteral("Paid") : QStringLiteral("Unpaid"),
                    coupon.isEmpty() ? QVariant() : coupon });
        return subscriptionId > 0;
    });
    if (!stored) {
        replyError(res, QStringLiteral("The membership could not be created."), 500);
        return;
    }
    replySuccess(res,
        QJsonObject { { "total_amount", *due }, { "currency", "USD" }, { "student_id", childId },
            { "subscription_id", subscriptionId }, { "payment_status", paid ? "Paid" : "Unpaid" } },
        paid ? QStringLiteral("Membership purchased") : QStringLiteral("Payment required"));
}

} // namespace

void registerParentRoutes(httplib::Server &server, Context &ctx)
{
    using Req = const httplib::Request &;
    using Res = httplib::Response &;
    // Each handler captures ctx by reference, so the Context must outlive the server. The User
    // passed in scopes every query to that parent's id.
    server.Get(api("/parent/subscriptions"), authed(ctx, "parent", [&ctx](Req, Res res, const User &u) {
        replySuccess(res, subscriptions(ctx, u.id));
    }));
    server.Get(api(R"(/parent/exams/(\d+))"),
        authed(ctx, "parent", [&ctx](Req req, Res res, const User &u) { childExams(ctx, req, res, u); }));
    server.Post(api("/parent/purchase-membership"),
        authed(ctx, "parent",
            [&ctx](Req req, Res res, const User &u) { purchaseMembership(ctx, req, res, u); }));
}
