/*
 * Each test builds its own QML engine and window through TestQml::show, finds items by object name
 * and reads what QAccessibleInterface reports for them. initTestCase turns accessibility on and
 * writes school settings before any screen loads. The Forgot link test runs once per data row, one
 * row for each way of following the link. Each run counts Navigator's replaceRequested emissions
 * after deliverNavigatorRequests has run.
 */
#include "Library/Navigator.h"
#include "NavigatorRequests.h"
#include "TestHome.h"
#include "TestQml.h"

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QtTest>

// What a screen reader and a keyboard user find on the account screens and the student
// shell: the password field's name, the "Forgot password" link that Enter, a click and a
// screen reader's action all follow, the school settings button, and the tabs' selected state.
class TestAccountScreensAccessibility : public QObject {
    Q_OBJECT
private:
    // Returns null while no object has that name or it has no interface, so callers can retry it
    // inside QTRY_VERIFY.
    static QAccessibleInterface *accessibleOf(QQuickWindow *window, const char *name)
    {
        QObject *item = TestQml::namedObject(window, QString::fromLatin1(name));
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }

private slots:
    void initTestCase()
    {
        // Turned on once, before the first screen is loaded, for every test in the class.
        QAccessible::setActive(true);
        TestHome::writeSettings(
            QStringLiteral("http://127.0.0.1:9/crm/api"), QStringLiteral("http://127.0.0.1:9/"));
    }

    void thePasswordFieldIsNamed()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("SignIn"));
        QVERIFY(window);
        QAccessibleInterface *password = nullptr;
        // Retried because the field may appear after the window is returned; the double
        // parentheses mark the assignment in the condition as intended.
        QTRY_VERIFY((password = accessibleOf(window, "passwordField")));
        QCOMPARE(password->text(QAccessible::Name), QStringLiteral("Password"));
        QVERIFY(password->state().passwordEdit);
        QAccessibleInterface *settings = accessibleOf(window, "schoolSettingsButton");
        QVERIFY(settings);
        QCOMPARE(settings->text(QAccessible::Name), QStringLiteral("School settings"));
    }

    void theForgotLinkIsFollowed_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Enter") << "enter";
        QTest::newRow("a click") << "click";
        QTest::newRow("a screen reader's action") << "action";
    }

    void theForgotLinkIsFollowed()
    {
        QFETCH(QString, way);
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("SignIn"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *link = nullptr;
        // Also waits for a nonzero width, because the click below aims at the link's centre, which
        // has no meaning before layout.
        QTRY_VERIFY((link = TestQml::named(window, QStringLiteral("forgotLink"))) && link->width() > 0);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(link);
        QCOMPARE(accessible->role(), QAccessible::Link);

        // Made just before the action, so only the replacement that this action causes is counted;
        // exactly one is expected.
        QSignalSpy replaced(Navigator::instance(), &Navigator::replaceRequested);
        if (way == "enter") {
            // The tab focus reason gives the link active focus as keyboard navigation would, so
            // Return reaches it.
            link->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(window, Qt::Key_Return);
        } else if (way == "click") {
            QTest::mouseClick(window, Qt::LeftButton, {},
                link->mapToScene(QPointF(link->width() / 2, link->height() / 2)).toPoint());
        } else {
            // Checked first so that a link without an action interface fails the test instead of
            // being dereferenced.
            QVERIFY(accessible->actionInterface());
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        // Any pending navigator requests are delivered before the spy is read.
        deliverNavigatorRequests();
        QCOMPARE(replaced.size(), 1);
        // The first argument of the first emission is the target URL, which Navigator::screenName
        // reduces to a screen name.
        QCOMPARE(Navigator::screenName(replaced.first().first().toUrl()), QStringLiteral("forgot"));
    }

    void theTabsSayWhichIsSelected()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Home/MainNav"));
        QVERIFY(window);
        QAccessibleInterface *subjects = nullptr;
        // Subjects is expected to be the selected tab when the shell opens, and Podcasts is not.
        QTRY_VERIFY((subjects = accessibleOf(window, "tab_Subjects")));
        QAccessibleInterface *podcasts = accessibleOf(window, "tab_Podcasts");
        QVERIFY(podcasts);
        QVERIFY(subjects->state().selectable);
        QVERIFY(subjects->state().selected);
        QVERIFY(!podcasts->state().selected);
    }
};

QTEST_MAIN(TestAccountScreensAccessibility)
#include "tst_AccountScreensAccessibility.moc"
