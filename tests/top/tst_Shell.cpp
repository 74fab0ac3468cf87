/*
 * GUI tests of the app's shell window, each with an engine of its own and settings that point
 * every request at a dead port. openShell() goes through the same loadShell and placeAndShow steps
 * as start-up, then waits for exposure. Tests drive the Navigator singleton or click item centres,
 * find targets by objectName in the visual tree, and wait with QTRY_* for page changes and Loader
 * swaps.
 */
#include "AppStartup.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "TestHome.h"
#include "TestQml.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QtTest>

// The window shell: placement, the student tabs and the loader overlay.
class TestShell : public QObject {
    Q_OBJECT
private:
    // Searches the visual tree: items a StackView or Loader creates are not QObject children.
    static QQuickItem *findItem(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
        // Depth-first in child order, so the first match in the earliest branch wins.
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findItem(child, name))
                return found;
        return nullptr;
    }

    static QQuickItem *findItem(QQuickWindow *window, const char *name)
    {
        return findItem(window->contentItem(), QString::fromLatin1(name));
    }

    static QQuickItem *findItem(QQuickItem *item, const char *name)
    {
        return item ? findItem(item, QString::fromLatin1(name)) : nullptr;
    }

    static QQuickItem *currentPage(QQuickItem *stack)
    {
        return stack->property("currentItem").value<QQuickItem *>();
    }

    static QQuickItem *findStackView(QQuickItem *item)
    {
        if (item->inherits("QQuickStackView"))
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findStackView(child))
                return found;
        return nullptr;
    }

    // The app's window as start-up shows it; nullptr when it does not come up.
    static QQuickWindow *openShell(QQmlApplicationEngine &engine)
    {
        TestQml::prepare(engine);
        auto *window = qobject_cast<QQuickWindow *>(AppStartup::loadShell(engine));
        if (!window)
            return nullptr;
        AppStartup::placeAndShow(window);
        // If the window is not exposed within the default time-out, the caller gets nullptr, just
        // as for a failed load.
        return QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

    static void click(QQuickWindow *window, QQuickItem *item)
    {
        // Mapped to scene coordinates, which for the window's content item are the window
        // coordinates QTest::mouseClick expects.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }

private slots:
    void initTestCase()
    {
        // Nothing listens on the discard port: every request fails at once.
        TestHome::writeSettings(
            QStringLiteral("http://127.0.0.1:9/crm/api"), QStringLiteral("http://127.0.0.1:9/"));
    }

    void windowIsNormalSizedAndCentredAfterAMaximisedStart()
    {
        QQmlApplicationEngine engine;
        TestQml::prepare(engine);
        QWindow *window = AppStartup::loadShell(engine);
        QVERIFY(window);
        window->setWindowStates(Qt::WindowMaximized);

        AppStartup::placeAndShow(window);

        QCOMPARE(window->windowStates(), Qt::WindowNoState);
        QCOMPARE(window->size(), QSize(1000, 700));
        const QPoint centre = QRect(window->position(), window->size()).center();
        const QPoint screenCentre = window->screen()->availableGeometry().center();
        // A Manhattan distance of at most 2 allows a pixel of rounding on each axis.
        QVERIFY2((centre - screenCentre).manhattanLength() <= 2, "window is centred on its screen");
        QVERIFY(window->isVisible());
    }

    void switchingTabsBuildsTheTabScreenAfresh()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = openShell(engine);
        QVERIFY(window);

        // QTRY_COMPARE polls until the Navigator reports MainNav, letting the switch finish on
        // later event-loop turns.
        Navigator::instance()->replaceAll(QStringLiteral("MainNav"));
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("MainNav"));
        QQuickItem *loader = nullptr;
        QTRY_VERIFY((loader = findItem(window, "tabScreen")));
        // The QPointer turns null once the dashboard object is destroyed; that is how the test
        // tells that the tab change threw the old screen away.
        QPointer<QObject> firstDashboard = loader->property("item").value<QObject *>();
        QVERIFY(firstDashboard);

        QQuickItem *podcasts = findItem(window, "tab_Podcasts");
        QVERIFY(podcasts);
        click(window, podcasts);
        QTRY_VERIFY(!firstDashboard);

        // The first dashboard is already gone, so any non-null item here was built afresh for
        // Subjects.
        click(window, findItem(window, "tab_Subjects"));
        QObject *secondDashboard = nullptr;
        QTRY_VERIFY((secondDashboard = loader->property("item").value<QObject *>()));
        QVERIFY(loader->property("source").toUrl().path().endsWith(QLatin1String("Student/Dashboard.qml")));
    }

    // SignIn -> forgot -> veryfy -> a new, empty SignIn; nothing typed is kept.
    void forgotPathLeadsBackToAnEmptySignIn()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = openShell(engine);
        QVERIFY(window);
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("SignIn"));
        QQuickItem *email = nullptr;
        QTRY_VERIFY((email = findItem(window, "emailField")));
        // Text typed before the round trip; the final check shows the new SignIn does not carry it
        // over.
        email->setProperty("text", QStringLiteral("typed@before.test"));

        // Each step gives the objectName to tap on the current page and the screen the Navigator
        // must reach. verifyButtonLabel is tapped on two pages: on forgot it leads to veryfy, on
        // veryfy back to SignIn.
        const struct {
            const char *tap;
            const char *next;
        } steps[] = { { "forgotLink", "forgot" }, { "verifyButtonLabel", "veryfy" },
            { "verifyButtonLabel", "SignIn" } };
        QQuickItem *stack = findStackView(window->contentItem());
        QVERIFY(stack);
        for (const auto &step : steps) {
            // A tap during the page transition would land where the control is passing by,
            // or on the page that is leaving: wait for the transition's end, on the new page.
            QQuickItem *target = nullptr;
            QTRY_VERIFY(!stack->property("busy").toBool() && (target = findItem(currentPage(stack), step.tap))
                && target->isVisible());
            click(window, target);
            QTRY_COMPARE(Navigator::instance()->currentScreen(), QString::fromLatin1(step.next));
            // Depth 1 after every step means each screen replaced the one before instead of
            // stacking on it, so no earlier page survives.
            QCOMPARE(Navigator::instance()->depth(), 1);
        }
        QTRY_VERIFY((email = findItem(window, "emailField")));
        QCOMPARE(email->property("text").toString(), QString());
    }

    void overlayBlocksClicksWhileShown()
    {
        // A bare engine and an inline Window leave nothing but the overlay between the click and
        // the MouseArea.
        QQmlEngine engine;
        TestQml::prepare(engine);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Kestrune
            Window {
                width: 200; height: 200; visible: true
                property int clicks: 0
                MouseArea { anchors.fill: parent; onClicked: clicks++ }
                GlobalLoaderOverlay { anchors.fill: parent }
            })",
            QUrl());
        // create() gives the root no QObject parent, so unique_ptr owns it; it is destroyed before
        // the component and engine declared above it.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // The overlay is declared after the MouseArea, so it sits above it. While the singleton is
        // shown, the click at the centre must not reach the MouseArea.
        LoaderOverlay::instance()->show();
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(root->property("clicks").toInt(), 0);

        LoaderOverlay::instance()->hide();
        // After hide() the same point reaches the MouseArea, showing the earlier zero came from
        // the overlay and not from a missed click.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(root->property("clicks").toInt(), 1);
    }
};

QTEST_MAIN(TestShell)
#include "tst_Shell.moc"
