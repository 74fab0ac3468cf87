// A purchase whose answer is lost: the school's subscriptions decide what the parent is
// told, and nothing is bought again by itself.
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Parent/BuySubscriptionState.h"

#include <QSignalSpy>
#include <QtTest>

// Registering ScriptedResponse lets whole scripted answers travel through the QTest data table, so
// QFETCH can hand each row its `before` and `after` reading.
Q_DECLARE_METATYPE(ScriptedResponse)

namespace {
// The purchase endpoint is scripted below to drop its connection, and the test checks that it is
// hit exactly once in each row.
const QString purchaseEndpoint = QStringLiteral("/parent/purchase-membership");
// The subscriptions endpoint answers in turn: its first request gets the row's `before` answer and
// its second gets `after`.
const QString subscriptionsEndpoint = QStringLiteral("/parent/subscriptions");

// Ada is the sibling who already holds a subscription, so the new record has to be told apart from
// ones that were already there. Her total_amount is a string, while the other records use numbers.
const QByteArray sibling
    = R"({"first_name":"Ada","last_name":"Okafor","student_id":31,"total_amount":"0.00","payment_status":"Paid"})";
// Lena's record matches the name typed into the form and has nothing to pay, so the row that adds
// it expects the confirmation screen.
const QByteArray lenaPaid
    = R"({"first_name":"Lena","last_name":"Okafor","student_id":32,"total_amount":0,"payment_status":"Paid"})";
// This record differs from the form's "Lena"/"Okafor" by a leading space and by case, yet the row
// expects it to count as her subscription. Its 49.99 Pending amount sends the flow to the
// payment-due path.
const QByteArray lenaDue
    = R"({"first_name":" lena","last_name":"OKAFOR","student_id":32,"total_amount":49.99,"payment_status":"Pending"})";
// Tom's record is new but belongs to another child, so the row that adds it still expects the
// "missing" notice.
const QByteArray otherChild
    = R"({"first_name":"Tom","last_name":"Okafor","student_id":33,"total_amount":0,"payment_status":"Paid"})";

// This wraps records in a success envelope with comma-separated data. For example, { sibling,
// lenaPaid } becomes {"status":"success","data":[{...Ada...},{...Lena...}]}.
ScriptedResponse subscriptions(const QList<QByteArray> &records)
{
    return ScriptedResponse::json(R"({"status":"success","data":[)" + records.join(',') + "]}");
}
} // namespace

class TestPurchaseCheck : public QObject {
    Q_OBJECT

private slots:
    void aLostAnswerIsCheckedInTheSubscriptions_data()
    {
        QTest::addColumn<ScriptedResponse>("before");
        QTest::addColumn<ScriptedResponse>("after");
        // "confirmation", "amount due" or "" (the form stays as filled in).
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("notice");
        const QString found = QStringLiteral("SUCCESS: The school's answer was lost, so the purchase could "
                                             "not be confirmed at once; its records "
                                             "show the new subscription for Lena Okafor.");
        const QString missing = QStringLiteral("ERROR: The purchase could not be confirmed: the connection "
                                               "was lost before the school answered, and "
                                               "the school has no new subscription for Lena Okafor. Press "
                                               "PURCHASE SUBSCRIPTION to send it again.");
        const QString unread = QStringLiteral("ERROR: The purchase could not be confirmed: the connection "
                                              "was lost before the school answered, and "
                                              "its subscriptions could not be read. It may have gone "
                                              "through: look at your dashboard before you buy "
                                              "again for Lena Okafor.");
        // The failed answer is an HTML page with status 500, used as either the before or the
        // after reading to show the subscriptions could not be read.
        const ScriptedResponse failed = ScriptedResponse::html("<p>down</p>", 500);
        QTest::newRow("found, nothing to pay")
            << subscriptions({ sibling }) << subscriptions({ sibling, lenaPaid }) << "confirmation" << found;
        QTest::newRow("found, an amount due")
            << subscriptions({ sibling }) << subscriptions({ lenaDue, sibling }) << "amount due" << found;
        QTest::newRow("only another child is new")
            << subscriptions({ sibling }) << subscriptions({ sibling, otherChild }) << "" << missing;
        // The same record appears in both readings, so nothing is new and the purchase is reported
        // missing.
        QTest::newRow("the child's subscription was there before")
            << subscriptions({ lenaPaid }) << subscriptions({ lenaPaid }) << "" << missing;
        QTest::newRow("lookup failed") << subscriptions({ sibling }) << failed << "" << unread;
        // Without a readable baseline, a matching record in the second reading is not enough: the
        // row expects the "could not be read" notice.
        QTest::newRow("no list before") << failed << subscriptions({ sibling, lenaPaid }) << "" << unread;
    }

    void aLostAnswerIsCheckedInTheSubscriptions()
    {
        QFETCH(ScriptedResponse, before);
        QFETCH(ScriptedResponse, after);
        QFETCH(QString, shown);
        QFETCH(QString, notice);
        ApiTestRig rig;
        rig.respond(QStringLiteral("/get-grade"),
            ScriptedResponse::json(R"({"status":"success","data":[{"id":1,"name":"Grade 7"}]})"));
        // The connection closes before any headers arrive, so the purchase request gets no answer
        // at all.
        rig.respond(purchaseEndpoint, ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders));
        rig.server.respondInTurn(ApiTestRig::path(subscriptionsEndpoint), { before, after });
        BuySubscriptionState form;
        // The grades must have finished loading before chooseGrade(0) can pick the first entry.
        form.loadGrades();
        QTRY_COMPARE(form.grades()->status(), Fetch::Finished);
        form.setFirstName(QStringLiteral("Lena"));
        form.setLastName(QStringLiteral("Okafor"));
        form.setUserId(QStringLiteral("KS-2001"));
        form.setPassword(QStringLiteral("s3cret-Pw"));
        form.chooseGrade(0);
        // Both spies exist before purchase() runs, so they catch a replace or paymentDue emitted
        // at any point during it.
        QSignalSpy replaces(Navigator::instance(), &Navigator::replaceRequested);
        QSignalSpy due(&form, &BuySubscriptionState::paymentDue);

        awaitTask(form.purchase());

        // Exactly one purchase request and two subscription reads are expected, whichever outcome
        // the row leads to.
        QCOMPARE(rig.requestsTo(purchaseEndpoint).size(), 1);
        QCOMPARE(rig.requestsTo(subscriptionsEndpoint).size(), 2);
        // The loader overlay and the busy flag must be cleared on the failing paths as well as the
        // successful ones.
        QVERIFY(!LoaderOverlay::instance()->isShown());
        QVERIFY(!form.busy());
        // The notice must appear verbatim as one console line. If it does not, every captured line
        // is printed.
        QVERIFY2(rig.console.lines().contains(notice), qPrintable(rig.console.lines().join('\n')));
        // The wait gives a late navigation or signal time to arrive, so the zero counts below mean
        // something.
        QTest::qWait(100);
        // Only the confirmation row may ask the navigator to replace the screen, and its target
        // must be PaymentSuccessful.
        QCOMPARE(replaces.size(), shown == QLatin1String("confirmation") ? 1 : 0);
        if (!replaces.isEmpty())
            QCOMPARE(
                Navigator::screenName(replaces.first().at(0).toUrl()), QStringLiteral("PaymentSuccessful"));
        QCOMPARE(due.size(), shown == QLatin1String("amount due") ? 1 : 0);
        // Nothing is bought again by itself; the form keeps its values.
        QCOMPARE(rig.requestsTo(purchaseEndpoint).size(), 1);
        QCOMPARE(form.firstName(), QStringLiteral("Lena"));
    }
};

// The test runs under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestPurchaseCheck)
#include "tst_PurchaseCheck.moc"
