/*
 * Drives the parent's screens through the real app window, as a user would. Each test loads the
 * shell, waits for SignIn, then moves the Navigator singleton by hand. The tests find items in the
 * scene by objectName and visible text, and act on them through signals, key clicks and mouse
 * clicks. ApiTestRig scripts an answer for each path and records every request, so a test can
 * count fetches and check that nothing was sent. The helpers depend on one another in order:
 * visualTree feeds named and visibleTexts, and openShell is the first step of openEnrolmentForm.
 */
#include "ApiTestRig.h"
#include "AppStartup.h"
#include "BackButton.h"
#include "Library/Navigator.h"
#include "Library/Notices.h"
#include "TestQml.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

// The parent's screens in the app's window, moved through the navigator as the app
// does, against a real HTTP server on loopback.
class TestParentScreens : public QObject {
    Q_OBJECT
private:
    // Collects every item under the window's content item, with no regard to scene order. takeLast
    // makes this a depth-first walk that starts from the last child, and each item is added before
    // its children, so lookups return the first match in that order.
    static QList<QQuickItem *> visualTree(QQuickWindow *window)
    {
        QList<QQuickItem *> all;
        QList<QQuickItem *> pending { window->contentItem() };
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            all << item;
            pending << item->childItems();
        }
        return all;
    }

    // Returns the first item with this objectName that is visible, or nullptr.
    // QQuickItem::isVisible also reflects hidden ancestors, so an item that exists but is hidden
    // never matches.
    static QQuickItem *named(QQuickWindow *window, const QString &name)
    {
        for (QQuickItem *item : visualTree(window))
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }

    // Class is checked with inherits, so subclasses of QQuickText count as well. The order follows
    // visualTree, so callers should check with contains rather than by position.
    static QStringList visibleTexts(QQuickWindow *window)
    {
        QStringList texts;
        for (QQuickItem *item : visualTree(window))
            if (item->inherits("QQuickText") && item->isVisible())
                texts << item->property("text").toString();
        return texts;
    }

    // Returns nullptr in three cases: the root object is not a QQuickWindow, the window is never
    // exposed, or the navigator does not reach SignIn within qWaitFor's default timeout.
    static QQuickWindow *openShell(QQmlApplicationEngine &engine)
    {
        TestQml::prepare(engine);
        auto *window = qobject_cast<QQuickWindow *>(AppStartup::loadShell(engine));
        if (!window)
            return nullptr;
        AppStartup::placeAndShow(window);
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        // Waiting for SignIn lets the shell finish its own first navigation, so a test's
        // replaceAll starts from a known screen.
        return QTest::qWaitFor(
                   [] { return Navigator::instance()->currentScreen() == QLatin1String("SignIn"); })
            ? window
            : nullptr;
    }

    // The app's window with the enrolment form over an empty dashboard, as the app opens
    // it, its one grade arrived from `rig`; nullptr when it does not come up.
    static QQuickWindow *openEnrolmentForm(ApiTestRig &rig, QQmlApplicationEngine &engine)
    {
        // Both answers are scripted before the shell opens, so the dashboard's fetch and the
        // form's grade fetch find them waiting.
        rig.respond(QStringLiteral("/parent/subscriptions"),
            ScriptedResponse::json(R"({"status":"success","data":[]})"));
        rig.respond(QStringLiteral("/get-grade"),
            ScriptedResponse::json(R"({"status":"success","data":[{"id":1,"name":"Grade 7"}]})"));
        QQuickWindow *window = openShell(engine);
        if (!window)
            return nullptr;
        Navigator *navigator = Navigator::instance();
        // replaceAll followed by push leaves a stack of two, form over dashboard. The back-key
        // test relies on this when it expects depth 1 after leaving.
        navigator->replaceAll(QStringLiteral("ParentDashboard"));
        if (!QTest::qWaitFor([&] { return navigator->currentScreen() == QLatin1String("ParentDashboard"); }))
            return nullptr;
        navigator->push(QStringLiteral("BuySubscription"));
        // The form counts as shown only once a visible "grade" item exists, not merely when the
        // navigator names the screen.
        const bool shown = QTest::qWaitFor([&] {
            return navigator->currentScreen() == QLatin1String("BuySubscription")
                && named(window, QStringLiteral("grade"));
        });
        return shown ? window : nullptr;
    }

private slots:
    void dashboardFetchesOnOpeningAndOnReturnFromTheExamLog()
    {
        ApiTestRig rig;
        const QString subscriptions = QStringLiteral("/parent/subscriptions");
        // The adjacent raw literals join into one JSON object: a single card for student 17, with
        // no end date, membership status or payment status.
        rig.respond(subscriptions,
            ScriptedResponse::json(R"({"status":"success","data":[{"first_name":"Tobi","last_name":"Okafor",)"
                                   R"("grade_name":"Grade 9","start_date":"2026-09-01","total_amount":25.0,)"
                                   R"("pay_by":"PayPal","student_id":17}]})"));
        rig.respond(
            QStringLiteral("/parent/exams/17"), ScriptedResponse::json(R"({"status":"success","data":[]})"));
        QQmlApplicationEngine engine;
        QQuickWindow *window = openShell(engine);
        QVERIFY(window);

        // Opening the dashboard starts its fetch. A card appearing means that fetch has answered,
        // so exactly one request is expected.
        Navigator::instance()->replaceAll(QStringLiteral("ParentDashboard"));
        QQuickItem *card = nullptr;
        // The double parentheses make the assignment the condition, and the card pointer stays set
        // for later use.
        QTRY_VERIFY((card = named(window, QStringLiteral("subscriptionCard"))));
        QCOMPARE(rig.requestsTo(subscriptions).size(), 1);
        const QStringList texts = visibleTexts(window);
        // These are the card's texts as displayed: pay_by comes out in capitals, the fee gains a
        // "USD " prefix, and each missing field shows as "NULL".
        for (const char *shown : { "Dashboard", "Buy Subscription", "Tobi Okafor", "Grade 9", "Start Date",
                 "FEE", "2026-09-01", "NULL", "PAYPAL", "USD 25.0" })
            QVERIFY2(texts.contains(QLatin1String(shown)), shown);

        // Invoking "opened" emits the card's signal as a tap would. The ExamLog screen it opens
        // fetches the exams for student_id 17.
        QMetaObject::invokeMethod(card, "opened");
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("ExamLog"));
        QTRY_VERIFY(named(window, QStringLiteral("noData")));
        QCOMPARE(rig.requestsTo(QStringLiteral("/parent/exams/17")).size(), 1);

        QTRY_VERIFY(named(window, QStringLiteral("backButton")));
        QMetaObject::invokeMethod(named(window, QStringLiteral("backButton")), "clicked");
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("ParentDashboard"));
        // QTRY because the refetch on returning is asynchronous. The count rises from 1 to 2 only
        // if the dashboard fetches again when it is shown.
        QTRY_COMPARE(rig.requestsTo(subscriptions).size(), 2);
    }

    void theFormIsLeftWithEscOrAltLeftWithNothingSent_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // Each row is one way back; both must give the same result.
        QTest::newRow("Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::AltModifier);
    }

    void theFormIsLeftWithEscOrAltLeftWithNothingSent()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        ApiTestRig rig;
        QQmlApplicationEngine engine;
        QQuickWindow *window = openEnrolmentForm(rig, engine);
        QVERIFY(window);
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = named(window, QStringLiteral("firstName"))));
        // Key clicks go to the window's focused item, so the form must give firstName focus when
        // it opens, or "Lena" would land elsewhere.
        QTRY_VERIFY(field->hasActiveFocus());
        for (const char letter : { 'L', 'e', 'n', 'a' })
            QTest::keyClick(window, letter);
        QCOMPARE(field->property("text").toString(), QStringLiteral("Lena"));
        QTRY_VERIFY(named(window, QStringLiteral("grade")));

        // Leaving with typed text still in the form must pop to the dashboard without posting
        // anything to the purchase endpoint.
        QTest::keyClick(window, Qt::Key(key), modifiers);
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("ParentDashboard"));
        QCOMPARE(Navigator::instance()->depth(), 1);
        QVERIFY(rig.requestsTo(QStringLiteral("/parent/purchase-membership")).isEmpty());
    }

    // At the default size the enrolment form shows whole without scrolling, and a click on
    // the lowest line of its purchase button is taken: the empty form gives its first
    // complaint.
    void purchaseButtonShowsWholeAndTakesAClick()
    {
        ApiTestRig rig;
        QQmlApplicationEngine engine;
        QQuickWindow *window = openEnrolmentForm(rig, engine);
        QVERIFY(window);
        // Checking the size first makes a change to the default window size fail here, not later
        // as a button outside the window.
        QCOMPARE(window->size(), QSize(1000, 700));
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = named(window, QStringLiteral("purchase"))));
        // Settled: the page has slid in and the grades have arrived.
        QRectF box, before;
        // Each poll keeps the last rectangle, maps the button to scene coordinates and waits 60
        // ms. It passes only when two samples in a row match, fit inside the 1000×700 window and
        // are not empty.
        QTRY_VERIFY(
            (before = box, box = button->mapRectToScene(QRectF(0, 0, button->width(), button->height())),
                QTest::qWait(60), box == before && QRectF(0, 0, 1000, 700).contains(box) && !box.isEmpty()));
        QSignalSpy notices(Notices::instance(), &Notices::shown);
        // Clicks at the horizontal centre, 3 pixels above the bottom edge, to show the lowest
        // strip of the button takes input.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPointF(box.center().x(), box.bottom() - 3).toPoint());
        QTRY_COMPARE(notices.size(), 1);
        // Argument 1 of Notices::shown is the message text; "first name" comes first because it is
        // the first check on an empty form.
        QCOMPARE(notices.first().at(1).toString(), QStringLiteral("Please enter first name"));
    }

    // The confirmation is left only by its button: the dashboard under it was drawn before
    // the enrolment, so the back keys do nothing there.
    void paymentConfirmationKeepsTheBackKeys()
    {
        ApiTestRig rig;
        rig.respond(QStringLiteral("/parent/subscriptions"),
            ScriptedResponse::json(R"({"status":"success","data":[]})"));
        QQmlApplicationEngine engine;
        QQuickWindow *window = openShell(engine);
        QVERIFY(window);
        // Replacing then pushing gives a stack of two, with the confirmation on top.
        Navigator::instance()->replaceAll(QStringLiteral("ParentDashboard"));
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("ParentDashboard"));
        Navigator::instance()->push(QStringLiteral("PaymentSuccessful"));
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = named(window, QStringLiteral("goToDashboard"))));
        // Focus on the button is what lets the Return key below activate it.
        QTRY_VERIFY(button->hasActiveFocus());

        QTest::keyClick(window, Qt::Key_Escape);
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        // A third way back after Esc and Alt+Left, using the on-screen button.
        clickBackButton(window);
        // When nothing should happen there is no signal to wait for, so a fixed wait stands in.
        QTest::qWait(300); // a pop would have been asked for by now
        QCOMPARE(Navigator::instance()->currentScreen(), QStringLiteral("PaymentSuccessful"));
        QCOMPARE(Navigator::instance()->depth(), 2);

        // The count is taken before confirming, so only the fetch caused by the new dashboard is
        // counted.
        const int fetches = int(rig.requestsTo(QStringLiteral("/parent/subscriptions")).size());
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("ParentDashboard"));
        // Depth stays 2: the confirmation is replaced by a new dashboard rather than popped back
        // to the old one.
        QCOMPARE(Navigator::instance()->depth(), 2);
        QTRY_COMPARE(rig.requestsTo(QStringLiteral("/parent/subscriptions")).size(), fetches + 1);
    }
};

// QTEST_MAIN creates the GUI application object that windows need. The moc include is required
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestParentScreens)
#include "tst_ParentScreens.moc"
