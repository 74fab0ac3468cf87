/*
 * Tests the state objects behind the parent's screens without any window. A test builds a state,
 * calls load, purchase, close or a navigation method, and waits with QTRY or awaitTask. It then
 * checks the state's body enum and values, plus what ApiTestRig recorded: requests per path and
 * console lines. QSignalSpy on Navigator, Notices and LoaderOverlay shows which screen change,
 * toast or overlay toggle was requested. Data-driven tests pair one scripted answer with the
 * outcome it must produce.
 */
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Library/Notices.h"
#include "Parent/BuySubscriptionState.h"
#include "Parent/ExamLogState.h"
#include "Parent/ParentApi.h"
#include "Parent/ParentDashboardState.h"
#include "Parent/PaymentSuccessfulState.h"
#include "Service/SchoolAnswer.h"

#include <QSignalSpy>
#include <QtTest>

using Fields = QList<QPair<QString, QString>>;
// Lets ScriptedResponse be a QTest column type that QFETCH can read.
Q_DECLARE_METATYPE(ScriptedResponse)

namespace {

const QString purchaseEndpoint = QStringLiteral("/parent/purchase-membership");

// A form that passes every check.
void fillIn(BuySubscriptionState &form)
{
    form.setFirstName(QStringLiteral("Lena"));
    form.setLastName(QStringLiteral("Okafor"));
    form.setUserId(QStringLiteral("KS-2001"));
    form.setPassword(QStringLiteral("s3cret-Pw"));
    // Index 1 selects the second choice. After waitForGrades that is Grade 8, whose id 2 is sent
    // as "garde" "2".
    form.chooseGrade(1);
}

// A card's texts in order, so that a difference names the text.
QStringList textsOf(const Subscription &card)
{
    // The list follows Subscription's text fields one by one; a field left out here goes
    // unchecked.
    return { card.childName, card.grade, card.startDate, card.endDate, card.membershipStatus, card.payBy,
        card.fee, card.paymentStatus, card.studentId };
}

} // namespace

// The parent's screens as state: the dashboard's bodies and cards, the exam log, the
// enrolment form's checks, request and outcomes, and the confirmation, against a real
// HTTP server on loopback.
class TestParentStates : public QObject {
    Q_OBJECT
private:
    // Scripts two grades, loads them and waits for Finished. The form then appends "Select Grade",
    // which gives three choices. Calling it again replaces an earlier /get-grade answer, which is
    // how a retry is exercised.
    static void waitForGrades(ApiTestRig &rig, BuySubscriptionState &form)
    {
        rig.respond(QStringLiteral("/get-grade"),
            ScriptedResponse::json(
                R"({"status":"success","data":[{"id":1,"name":"Grade 7"},{"id":2,"name":"Grade 8"}]})"));
        form.loadGrades();
        QTRY_COMPARE(form.grades()->status(), Fetch::Finished);
    }

private slots:
    // Dashboard

    void dashboardBodies_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<ParentDashboardState::Body>("body");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("text");

        using B = ParentDashboardState;
        // A null or missing data key gives NoData, but an empty list gives Cards with none in it.
        QTest::newRow("data null") << ScriptedResponse::json(R"({"status":"success","data":null})")
                                   << B::NoData << 0 << "";
        QTest::newRow("no data key") << ScriptedResponse::json(R"({"status":"success"})") << B::NoData << 0
                                     << "";
        QTest::newRow("empty list") << ScriptedResponse::json(R"({"status":"success","data":[]})") << B::Cards
                                    << 0 << "";
        // A refusal still shows Cards; its data only reaches the console as an ERROR line.
        QTest::newRow("refused: empty body, data printed")
            << ScriptedResponse::json(R"({"status":"error","data":"Token expired"})") << B::Cards << 0
            << "ERROR: Token expired";
        QTest::newRow("a record that is no object is left out")
            << ScriptedResponse::json(R"({"status":"success","data":[7,{"first_name":"Ada"}]})") << B::Cards
            << 1 << "Subscription record left out, not an object: 7";
        // An HTTP 500 and a non-JSON body give the same unreachable text. Valid JSON that is not
        // an envelope gets its own message.
        QTest::newRow("no answer")
            << ScriptedResponse::json("{}", 500) << B::Failed << 0
            << "Error: Unable to connect to server. Please check your internet connection.";
        QTest::newRow("not JSON")
            << ScriptedResponse::html("<html></html>") << B::Failed << 0
            << "Error: Unable to connect to server. Please check your internet connection.";
        QTest::newRow("not an envelope") << ScriptedResponse::json("[]") << B::Failed << 0
                                         << "Error: Invalid response format received from server";
    }

    void dashboardBodies()
    {
        QFETCH(ScriptedResponse, answer);
        ApiTestRig rig;
        rig.respond(QStringLiteral("/parent/subscriptions"), answer);
        ParentDashboardState dashboard;
        // Checked before load, so Loading is the state a new dashboard is built in.
        QCOMPARE(dashboard.body(), ParentDashboardState::Loading);
        dashboard.load();
        QTRY_VERIFY(dashboard.body() != ParentDashboardState::Loading);
        QTEST(dashboard.body(), "body");
        QTEST(int(dashboard.cards().size()), "cards");
        QFETCH(QString, text);
        // On Failed the row's text is the on-screen error. Otherwise it is a console line, if the
        // row gives one.
        if (dashboard.body() == ParentDashboardState::Failed)
            QCOMPARE(dashboard.errorText(), text);
        else if (!text.isEmpty())
            QVERIFY2(rig.console.lines().contains(text), qPrintable(rig.console.lines().join(u'\n')));
    }

    void subscriptionCardTexts()
    {
        ApiTestRig rig;
        rig.respond(QStringLiteral("/parent/subscriptions"),
            ScriptedResponse::json(
                R"({"status":"success","data":[)"
                R"({"first_name":"Tobi","last_name":"Okafor","grade_name":"Grade 9",)"
                R"("start_date":"2026-09-01","end_date":"2027-08-31","membership_status":"Active",)"
                R"("pay_by":"PayPal","total_amount":25.0,"payment_status":"Paid","student_id":17},)"
                R"({"first_name":"Amara","total_amount":25,"student_id":"S-3","pay_by":null}]})"));
        ParentDashboardState dashboard;
        dashboard.load();
        QTRY_COMPARE(dashboard.body(), ParentDashboardState::Cards);
        const QVariantList cards = dashboard.cards();
        QCOMPARE(cards.size(), 2);

        Subscription full;
        full.childName = QStringLiteral("Tobi Okafor");
        full.grade = QStringLiteral("Grade 9");
        full.startDate = QStringLiteral("2026-09-01");
        full.endDate = QStringLiteral("2027-08-31");
        // Text values are upper-cased ("Active" becomes "ACTIVE"). The fee keeps the number's
        // written form, and a numeric student_id becomes text.
        full.membershipStatus = QStringLiteral("ACTIVE");
        full.payBy = QStringLiteral("PAYPAL");
        full.fee = QStringLiteral("USD 25.0"); // as sent: 25.0 stays 25.0
        full.paymentStatus = QStringLiteral("PAID");
        full.studentId = QStringLiteral("17"); // the number 17 as text
        QCOMPARE(textsOf(cards.at(0).value<Subscription>()), textsOf(full));

        Subscription sparse;
        // A missing last_name or grade_name prints as lowercase "null", while the other missing
        // fields, and pay_by sent as null, print "NULL". The integer 25 gives "USD 25".
        sparse.childName = QStringLiteral("Amara null");
        sparse.grade = QStringLiteral("null");
        sparse.startDate = sparse.endDate = sparse.membershipStatus = sparse.payBy = sparse.paymentStatus
            = QStringLiteral("NULL");
        sparse.fee = QStringLiteral("USD 25");
        sparse.studentId = QStringLiteral("S-3");
        QCOMPARE(textsOf(cards.at(1).value<Subscription>()), textsOf(sparse));

        // pushRequested carries the screen URL as argument 0 and the properties for the new screen
        // as a map in argument 1.
        QSignalSpy pushed(Navigator::instance(), &Navigator::pushRequested);
        dashboard.examLog(full.studentId, full.childName);
        QTRY_COMPARE(pushed.size(), 1);
        QCOMPARE(Navigator::screenName(pushed.first().at(0).toUrl()), QStringLiteral("ExamLog"));
        QCOMPARE(
            pushed.first().at(1).toMap().value(QStringLiteral("studentId")).toString(), QStringLiteral("17"));
        // The log names the child it shows.
        QCOMPARE(pushed.first().at(1).toMap().value(QStringLiteral("childName")).toString(), full.childName);
    }

    void signOutReplacesTheWholeStack()
    {
        ApiTestRig rig;
        // Storing a user first gives signOut a token to clear; getCurrentToken is empty
        // afterwards.
        awaitTask(RestClient::storeUser(QStringLiteral("parent@school.test"), QStringLiteral("1"),
            QStringLiteral("tok-p"), QStringLiteral("parent")));
        QSignalSpy replaced(Navigator::instance(), &Navigator::replaceAllRequested);
        awaitTask(ParentDashboardState::signOut());
        QTRY_COMPARE(replaced.size(), 1);
        QCOMPARE(Navigator::screenName(replaced.first().at(0).toUrl()), QStringLiteral("SignIn"));
        QVERIFY(!awaitTask(RestClient::getCurrentToken()).has_value());
        // No event is posted on the parent's sign-out.
        QCOMPARE(rig.server.requestCount(), 0);
    }

    // Exam log

    void statusPictures_data()
    {
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QString>("picture");

        // Only the exact strings "Pass" and "Fail" pick their pictures. A change of case, a
        // trailing blank, other text, a null variant or a number all fall back to warning.png.
        QTest::newRow("Pass") << QVariant("Pass") << "assets/Images/pass.png";
        QTest::newRow("Fail") << QVariant("Fail") << "assets/Images/fail.png";
        QTest::newRow("small letters") << QVariant("pass") << "assets/Images/warning.png";
        QTest::newRow("capitals") << QVariant("FAIL") << "assets/Images/warning.png";
        QTest::newRow("blank after") << QVariant("Pass ") << "assets/Images/warning.png";
        QTest::newRow("other") << QVariant("Pending") << "assets/Images/warning.png";
        QTest::newRow("none") << QVariant() << "assets/Images/warning.png";
        QTest::newRow("a number") << QVariant(qlonglong(1)) << "assets/Images/warning.png";
    }

    void statusPictures()
    {
        QFETCH(QVariant, status);
        // statusImage is static, so these rows need no server.
        QTEST(ExamLogState::statusImage(status), "picture");
    }

    void examLogRows()
    {
        ApiTestRig rig;
        rig.respond(QStringLiteral("/parent/exams/17"),
            ScriptedResponse::json(
                R"({"status":"success","data":[{"status":"Fail","subject_name":"Physics",)"
                R"("created_at":"2026-10-09 17:40:03","passing_marks":50,"exam_number":42},)"
                R"({"status":"Pass"}]})"));
        ExamLogState log;
        log.setStudentId(QStringLiteral("17"));
        log.load();
        QTRY_COMPARE(log.body(), ExamLogState::Rows);
        const QVariantList rows = log.rows();
        QCOMPARE(rows.size(), 2);
        // The row is built from status, subject_name, created_at, passing_marks and exam_number.
        // Here 50 and 42 land in the third text.
        QCOMPARE(rows.at(0).value<ChildExam>(),
            (ChildExam { QStringLiteral("assets/Images/fail.png"),
                QStringLiteral("Physics exam taken on 2026-10-09 17:40:03"),
                QStringLiteral("Passing marks was 50 and marks get 42") }));
        // A record with only a status prints every missing value as "null".
        QCOMPARE(rows.at(1).value<ChildExam>(),
            (ChildExam { QStringLiteral("assets/Images/pass.png"), QStringLiteral("null exam taken on null"),
                QStringLiteral("Passing marks was null and marks get null") }));
    }

    void examLogBodies_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<ExamLogState::Body>("body");
        QTest::addColumn<QString>("line");

        QTest::newRow("no exams") << ScriptedResponse::json(R"({"status":"success","data":[]})")
                                  << ExamLogState::NoData << "";
        QTest::newRow("no data") << ScriptedResponse::json(R"({"status":"success","data":null})")
                                 << ExamLogState::NoData << "";
        // Unlike the dashboard, a refusal leaves the log in NoData, with the server's text only on
        // the console.
        QTest::newRow("server failure shows no data, not an error")
            << ScriptedResponse::json(R"({"status":"error","data":"Not your child"})") << ExamLogState::NoData
            << "ERROR: Not your child";
        // Data that is an object, not a list, is also NoData, and the console line prints that
        // object.
        QTest::newRow("data not a list") << ScriptedResponse::json(R"({"status":"success","data":{"a":1}})")
                                         << ExamLogState::NoData << "Exam log answer without a list: {a: 1}";
        // Only a missing HTTP answer gives Failed.
        QTest::newRow("no answer") << ScriptedResponse::json("{}", 404) << ExamLogState::Failed << "";
    }

    void examLogBodies()
    {
        QFETCH(ScriptedResponse, answer);
        ApiTestRig rig;
        rig.respond(QStringLiteral("/parent/exams/3"), answer);
        ExamLogState log;
        log.setStudentId(QStringLiteral("3"));
        log.load();
        QTRY_VERIFY(log.body() != ExamLogState::Loading);
        QTEST(log.body(), "body");
        QFETCH(QString, line);
        if (!line.isEmpty())
            QVERIFY2(rig.console.lines().contains(line), qPrintable(rig.console.lines().join(u'\n')));
        if (log.body() == ExamLogState::Failed)
            QCOMPARE(log.errorText(), QStringLiteral("Error: ") + SchoolTexts::unreachable());
    }

    void childIdIsOnePathSegment()
    {
        QCOMPARE(ParentApi::childExamsEndpoint(QStringLiteral("17")).value_or(QString()),
            QStringLiteral("/parent/exams/17"));
        // ".." is refused outright: the optional is empty.
        QVERIFY(!ParentApi::childExamsEndpoint(QStringLiteral("..")));
        ApiTestRig rig;
        // Any other id is percent-encoded into a single segment. "/", "?", "=" and " " become %2F,
        // %3F, %3D and %20, so one request reaching this exact path shows nothing split or changed
        // the path.
        const QString encoded = QStringLiteral("/parent/exams/..%2F1%3Fx%3D2%20b");
        rig.respond(encoded, ScriptedResponse::json(R"({"status":"success","data":[]})"));
        ExamLogState log;
        log.setStudentId(QStringLiteral("../1?x=2 b"));
        log.load();
        QTRY_VERIFY(log.body() != ExamLogState::Loading);
        QCOMPARE(log.body(), ExamLogState::NoData);
        QCOMPARE(rig.requestsTo(encoded).size(), 1);
    }

    // Enrolment form

    void validationOrder_data()
    {
        QTest::addColumn<QStringList>("values"); // first, last, login id, password, grade choice
        QTest::addColumn<QString>("message");

        // Checks run in order (first name, last name, user id, password, grade), and the first
        // failure is reported. Blanks are not trimmed, so "  " passes the first-name check.
        QTest::newRow("untouched form") << QStringList { "", "", "", "", "" } << "Please enter first name";
        QTest::newRow("blanks pass the first check")
            << QStringList { "  ", "", "", "", "" } << "Please enter last name";
        QTest::newRow("login id") << QStringList { "A", "B", "", "pw", "1" } << "Please enter user id";
        QTest::newRow("password") << QStringList { "A", "B", "C", "", "1" } << "Please enter password";
        QTest::newRow("no grade") << QStringList { "A", "B", "C", "pw", "" } << "Please select grade";
        // "1,2" picks a grade and then "Select Grade" again, which clears the choice.
        QTest::newRow("Select Grade chosen again")
            << QStringList { "A", "B", "C", "pw", "1,2" } << "Please select grade";
        // Blanks everywhere with index 0 (Grade 7) pass every check, so the empty message ends the
        // row before a purchase is tried.
        QTest::newRow("all blanks, grade chosen") << QStringList { " ", " ", " ", " ", "0" } << "";
    }

    void validationOrder()
    {
        QFETCH(QStringList, values);
        ApiTestRig rig;
        BuySubscriptionState form;
        waitForGrades(rig, form);
        form.setFirstName(values.at(0));
        form.setLastName(values.at(1));
        form.setUserId(values.at(2));
        form.setPassword(values.at(3));
        // SkipEmptyParts means an empty cell chooses nothing, leaving the "Select Grade" the form
        // opens with.
        for (const QString &choice : values.at(4).split(u',', Qt::SkipEmptyParts))
            form.chooseGrade(choice.toInt());
        QFETCH(QString, message);
        // validationError is static and works on the enrolment snapshot, so checks can be
        // exercised without a purchase.
        QCOMPARE(BuySubscriptionState::validationError(form.enrolment()), message);
        if (message.isEmpty())
            return;
        rig.server.clearRequests();
        awaitTask(form.purchase());
        // A failed check only logs its message as the latest ERROR line. It sends no request and
        // never shows the overlay.
        QCOMPARE(
            rig.console.startingWith(QStringLiteral("ERROR: ")).last(), QStringLiteral("ERROR: ") + message);
        QVERIFY(rig.requestsTo(purchaseEndpoint).isEmpty());
        QVERIFY(!LoaderOverlay::instance()->isShown());
    }

    void gradeChoices()
    {
        ApiTestRig rig;
        BuySubscriptionState form;
        waitForGrades(rig, form);
        const QVariantList choices = form.grades()->value().toList();
        // Two grades from the server plus "Select Grade", which is appended last with an empty id.
        QCOMPARE(choices.size(), 3);
        QCOMPARE(
            choices.last().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Select Grade"));
        QCOMPARE(choices.last().toMap().value(QStringLiteral("id")).toString(), QString());
        QCOMPARE(form.gradeIndex(), 2); // "Select Grade" shows when the form opens
        form.chooseGrade(1);
        // Index 1 is Grade 8, so the grade becomes its id "2".
        QCOMPARE(form.grade(), QStringLiteral("2"));
        QCOMPARE(form.gradeIndex(), 1);
        form.chooseGrade(2);
        // Choosing the appended entry clears the grade back to empty text.
        QCOMPARE(form.grade(), QString());
        QCOMPARE(form.gradeIndex(), 2);
    }

    void gradeListFailures_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<Fetch::Status>("status");
        QTest::addColumn<QString>("line");

        // A refusal counts as Finished but adds no choices, not even "Select Grade". An HTTP
        // error, a dropped connection or non-list data counts as Failed.
        QTest::newRow("refused: no choices at all")
            << ScriptedResponse::json(R"({"status":"error","message":"Grades are closed"})")
            << Fetch::Finished << "ERROR: Grades are closed";
        QTest::newRow("no answer: spinner and Retry")
            << ScriptedResponse::json("{}", 503) << Fetch::Failed << "";
        QTest::newRow("cut off") << ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders)
                                 << Fetch::Failed << "";
        QTest::newRow("data not a list")
            << ScriptedResponse::json(R"({"status":"success","data":"x"})") << Fetch::Failed << "";
    }

    void gradeListFailures()
    {
        QFETCH(ScriptedResponse, answer);
        ApiTestRig rig;
        rig.respond(QStringLiteral("/get-grade"), answer);
        BuySubscriptionState form;
        form.loadGrades();
        QTRY_VERIFY(!form.grades()->pending());
        QTEST(form.grades()->status(), "status");
        QVERIFY(form.grades()->value().toList().isEmpty());
        // With no choices at all, nothing is selected, so the index is -1.
        QCOMPARE(form.gradeIndex(), -1);
        QFETCH(QString, line);
        if (!line.isEmpty())
            QVERIFY(rig.console.lines().contains(line));

        // Retry fetches again.
        waitForGrades(rig, form);
        QCOMPARE(form.grades()->value().toList().size(), 3);
    }

    void requestFields()
    {
        ApiTestRig rig;
        rig.respond(purchaseEndpoint,
            ScriptedResponse::json(
                R"({"status":"error","message":"The login id KS-2001 is already taken."})"));
        BuySubscriptionState form;
        waitForGrades(rig, form);
        fillIn(form);
        awaitTask(form.purchase());

        const QList<RecordedRequest> sent = rig.requestsTo(purchaseEndpoint);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        // The order counts, since Fields is a list. Gender defaults to "Male", the coupon to
        // empty, and field names such as "garde" are compared as sent.
        const Fields fields { { "first_name", "Lena" }, { "last_name", "Okafor" }, { "gender", "Male" },
            { "user_id", "KS-2001" }, { "password", "s3cret-Pw" }, { "garde", "2" }, { "coupon", "" } };
        QCOMPARE(sent.first().fields, fields);
        // A refusal prints its message; the form keeps its values for another try.
        QVERIFY(
            rig.console.lines().contains(QStringLiteral("ERROR: The login id KS-2001 is already taken.")));
        QCOMPARE(form.firstName(), QStringLiteral("Lena"));
        QCOMPARE(form.grade(), QStringLiteral("2"));
        QVERIFY(!LoaderOverlay::instance()->isShown());

        // A second try after a refusal takes the new gender, and the coupon is sent untrimmed.
        form.setGender(QStringLiteral("Female"));
        form.setCoupon(QStringLiteral(" free100 "));
        awaitTask(form.purchase());
        QCOMPARE(rig.requestsTo(purchaseEndpoint).size(), 2);
        QCOMPARE(rig.requestsTo(purchaseEndpoint).last().field(QStringLiteral("gender")),
            QStringLiteral("Female"));
        QCOMPARE(rig.requestsTo(purchaseEndpoint).last().field(QStringLiteral("coupon")),
            QStringLiteral(" free100 "));
    }

    void purchaseOutcomes_data()
    {
        QTest::addColumn<QByteArray>("amount");
        QTest::addColumn<QString>("screen"); // what replaces the form at once
        QTest::addColumn<QString>("due"); // the amount-due notice, when there is one

        // A total of zero or below, as a number or as text, goes straight to PaymentSuccessful.
        QTest::newRow("0") << QByteArray("0") << "PaymentSuccessful"
                           << "";
        QTest::newRow("0.0") << QByteArray("0.0") << "PaymentSuccessful"
                             << "";
        QTest::newRow("text 0.00") << QByteArray(R"("0.00")") << "PaymentSuccessful"
                                   << "";
        QTest::newRow("below 0") << QByteArray("-5") << "PaymentSuccessful"
                                 << "";
        // A positive total raises paymentDue instead. Text amounts are trimmed, so " 25.50\t\n"
        // reads as 25.50.
        QTest::newRow("49.99") << QByteArray("49.99") << ""
                               << "Amount due: USD 49.99.";
        QTest::newRow("text 25.50") << QByteArray(R"(" 25.50\t\n")") << ""
                                    << "Amount due: USD 25.50.";
        // Text that is not a number, or no total at all, still raises the notice, naming the raw
        // value or null.
        QTest::newRow("abc") << QByteArray(R"("abc")") << ""
                             << "could not be read from the school's answer (abc)";
        QTest::newRow("NaN") << QByteArray(R"("NaN")") << ""
                             << "could not be read from the school's answer (NaN)";
        QTest::newRow("missing") << QByteArray() << ""
                                 << "could not be read from the school's answer (null)";
    }

    void purchaseOutcomes()
    {
        QFETCH(QByteArray, amount);
        QFETCH(QString, screen);
        QFETCH(QString, due);
        ApiTestRig rig;
        // An empty column gives data {}. Otherwise "49.99" gives {"total_amount":49.99}, wrapped
        // in a success envelope below.
        const QByteArray data = amount.isEmpty() ? QByteArray("{}") : "{\"total_amount\":" + amount + "}";
        rig.respond(purchaseEndpoint,
            ScriptedResponse::json(R"({"status":"success","message":"ok","data":)" + data + "}"));
        BuySubscriptionState form;
        waitForGrades(rig, form);
        fillIn(form);
        QSignalSpy replaced(Navigator::instance(), &Navigator::replaceRequested);
        QSignalSpy notice(&form, &BuySubscriptionState::paymentDue);
        awaitTask(form.purchase());
        QVERIFY(!LoaderOverlay::instance()->isShown());
        QTest::qWait(20); // the navigator answers from the event loop

        if (!screen.isEmpty()) {
            QCOMPARE(notice.size(), 0);
            QCOMPARE(replaced.size(), 1);
            QCOMPARE(Navigator::screenName(replaced.first().at(0).toUrl()), screen);
            return;
        }
        // An amount is due: the notice first, then a new dashboard in place of the form.
        QCOMPARE(replaced.size(), 0);
        QCOMPARE(notice.size(), 1);
        QVERIFY2(
            notice.first().first().toString().contains(due), qPrintable(notice.first().first().toString()));
        // The membership exists: the form sends nothing more.
        awaitTask(form.purchase());
        QCOMPARE(rig.requestsTo(purchaseEndpoint).size(), 1);
        form.openDashboard();
        // Closing after openDashboard adds no second replace; the recheck after the wait confirms
        // that only one was requested.
        form.close();
        QTRY_COMPARE(replaced.size(), 1);
        QTest::qWait(20);
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(Navigator::screenName(replaced.first().at(0).toUrl()), QStringLiteral("ParentDashboard"));
    }

    void noUsableAnswerKeepsTheForm_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("notice");
        const QString failed = QStringLiteral("The subscription could not be purchased: ");
        // An answer that went missing or cannot be read leaves the outcome unknown; the
        // school's subscriptions cannot be read here either (tst_PurchaseCheck looks further).
        const QString unknown = QStringLiteral("The purchase could not be confirmed: ");
        // An HTTP error or a non-envelope answer means the purchase failed.
        QTest::newRow("HTTP 500") << ScriptedResponse::json(R"({"status":"error"})", 500) << failed;
        QTest::newRow("cut off") << ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders)
                                 << unknown;
        // A dropped connection or a non-JSON body leaves the outcome unknown.
        QTest::newRow("not JSON") << ScriptedResponse::html("<html>oops</html>") << unknown;
        QTest::newRow("not an envelope") << ScriptedResponse::json("[1]") << failed;
    }

    void noUsableAnswerKeepsTheForm()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, notice);
        ApiTestRig rig;
        rig.respond(purchaseEndpoint, answer);
        BuySubscriptionState form;
        waitForGrades(rig, form);
        fillIn(form);
        QSignalSpy overlay(LoaderOverlay::instance(), &LoaderOverlay::shownChanged);
        QSignalSpy toasts(Notices::instance(), &Notices::shown);
        QSignalSpy replaced(Navigator::instance(), &Navigator::replaceRequested);
        QSignalSpy popped(Navigator::instance(), &Navigator::popRequested);
        awaitTask(form.purchase());

        // Two changes: the overlay shown for the request and hidden after it.
        QCOMPARE(overlay.size(), 2); // shown for the request, hidden after it
        QVERIFY(!LoaderOverlay::instance()->isShown());
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(0).value<Notices::Kind>(), Notices::Error);
        QVERIFY2(
            toasts.first().at(1).toString().startsWith(notice), qPrintable(toasts.first().at(1).toString()));
        // The form keeps its values and is not busy, so the user can try again. No replace or pop
        // is requested.
        QCOMPARE(form.userId(), QStringLiteral("KS-2001"));
        QCOMPARE(form.password(), QStringLiteral("s3cret-Pw"));
        QVERIFY(!form.busy());
        QTest::qWait(20);
        QCOMPARE(replaced.size() + popped.size(), 0);
        // The child's password reaches no console line.
        for (const QString &line : rig.console.lines())
            QVERIFY2(!line.contains(QStringLiteral("s3cret-Pw")), qPrintable(line));
    }

    void closeLeavesWithNothingSent()
    {
        ApiTestRig rig;
        BuySubscriptionState form;
        fillIn(form);
        QSignalSpy popped(Navigator::instance(), &Navigator::popRequested);
        // Closing twice yields one pop: the second call is ignored. The recheck after the wait
        // confirms no late second pop.
        form.close();
        form.close();
        QTRY_COMPARE(popped.size(), 1);
        QTest::qWait(20);
        QCOMPARE(popped.size(), 1);
        // Closing a filled form posts nothing.
        QVERIFY(rig.requestsTo(purchaseEndpoint).isEmpty());
    }

    // Confirmation

    void confirmationOpensANewDashboard()
    {
        QSignalSpy replaced(Navigator::instance(), &Navigator::replaceRequested);
        PaymentSuccessfulState confirmation;
        // A second call adds no replace; the form it leads to is a new ParentDashboard.
        confirmation.redirectToDashboard();
        confirmation.redirectToDashboard();
        QTRY_COMPARE(replaced.size(), 1);
        QTest::qWait(20);
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(Navigator::screenName(replaced.first().at(0).toUrl()), QStringLiteral("ParentDashboard"));
    }
};

// QTEST_GUILESS_MAIN creates only a core application, which is enough because these states are
// tested without QML or windows.
QTEST_GUILESS_MAIN(TestParentStates)
#include "tst_ParentStates.moc"
