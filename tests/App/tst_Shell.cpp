#include "AppStartup.h"
#include "BackButton.h"
#include "Library/Clock.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Library/Notices.h"
#include "TestHome.h"
#include "TestQml.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QtTest>

#include <memory>

// The window shell: placement, the student tabs and the loader overlay.
class TestShell : public QObject {
    Q_OBJECT
private:
    // Searches the visual tree: items a StackView or Loader creates are not QObject children.
    static QQuickItem *findItem(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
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
        return QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

    static void click(QQuickWindow *window, QQuickItem *item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }

    // "esc", "alt-left" or "mouse" (the mouse's back button).
    static void sendBack(QQuickWindow *window, const QString &way)
    {
        if (way == "esc")
            QTest::keyClick(window, Qt::Key_Escape);
        else if (way == "alt-left")
            QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        else
            clickBackButton(window);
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
        // On the tests' desktop-sized screen: 1000x700, centred (the table below has smaller
        // screens).
        const QRect available = window->screen()->availableGeometry();
        const QRect placed = AppStartup::normalGeometry(available);
        QCOMPARE(window->size(), QSize(1000, 700));
        QCOMPARE(window->size(), placed.size());
        // The platform may move the window by its frame's width.
        QVERIFY2((window->position() - placed.topLeft()).manhattanLength() <= 4,
            qPrintable(QStringLiteral("at %1,%2 on a screen of %3x%4")
                           .arg(window->x())
                           .arg(window->y())
                           .arg(available.width())
                           .arg(available.height())));
        QVERIFY(window->isVisible());
    }

    void windowFitsItsScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("a large screen: 1000x700, centred")
            << QRect(0, 0, 1920, 1050) << QRect(460, 175, 1000, 700);
        QTest::newRow("the second of two screens")
            << QRect(1920, 28, 1280, 996) << QRect(2060, 176, 1000, 700);
        QTest::newRow("just large enough") << QRect(0, 0, 1000, 700) << QRect(0, 0, 1000, 700);
        QTest::newRow("a netbook: as tall as the area, not above it")
            << QRect(0, 0, 1024, 600) << QRect(12, 0, 1000, 600);
        QTest::newRow("a netbook with a top panel") << QRect(0, 32, 1024, 568) << QRect(12, 32, 1000, 568);
        QTest::newRow("narrower than the window") << QRect(100, 0, 800, 900) << QRect(100, 100, 800, 700);
    }

    void windowFitsItsScreen()
    {
        QFETCH(QRect, available);
        QTEST(AppStartup::normalGeometry(available), "placed");
    }

    void switchingTabsBuildsTheTabScreenAfresh()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = openShell(engine);
        QVERIFY(window);

        Navigator::instance()->replaceAll(QStringLiteral("MainNav"));
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("MainNav"));
        QQuickItem *loader = nullptr;
        QTRY_VERIFY((loader = findItem(window, "tabScreen")));
        QPointer<QObject> firstDashboard = loader->property("item").value<QObject *>();
        QVERIFY(firstDashboard);

        QQuickItem *podcasts = findItem(window, "tab_Podcasts");
        QVERIFY(podcasts);
        click(window, podcasts);
        QTRY_VERIFY(!firstDashboard);

        click(window, findItem(window, "tab_Subjects"));
        QObject *secondDashboard = nullptr;
        QTRY_VERIFY((secondDashboard = loader->property("item").value<QObject *>()));
        QVERIFY(
            loader->property("source").toUrl().path().endsWith(QLatin1String("Student/Home/Dashboard.qml")));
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
        email->setProperty("text", QStringLiteral("typed@before.test"));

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
            QCOMPARE(Navigator::instance()->depth(), 1);
        }
        QTRY_VERIFY((email = findItem(window, "emailField")));
        QCOMPARE(email->property("text").toString(), QString());
    }

    // A student who opened the password reset by mistake gets back to the sign-in form by
    // the desktop's ways back, from either step, the cursor in the field or not.
    void passwordResetHasAWayBack_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("way");
        QTest::newRow("Esc") << "forgot"
                             << "esc";
        QTest::newRow("Alt+Left") << "forgot"
                                  << "alt-left";
        QTest::newRow("back arrow") << "forgot"
                                    << "arrow";
        QTest::newRow("code step, Esc") << "veryfy"
                                        << "esc";
    }

    void passwordResetHasAWayBack()
    {
        QFETCH(QString, screen);
        QFETCH(QString, way);
        QQmlApplicationEngine engine;
        QQuickWindow *window = openShell(engine);
        QVERIFY(window);
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("SignIn"));
        Navigator::instance()->replace(screen);
        QTRY_COMPARE(Navigator::instance()->currentScreen(), screen);
        QQuickItem *stack = findStackView(window->contentItem());
        QQuickItem *field = nullptr;
        QTRY_VERIFY(
            !stack->property("busy").toBool() && (field = findItem(currentPage(stack), "verifyField")));
        // The cursor in the field, which could keep the keys for itself.
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        for (const char letter : { 't', 'y', 'p', 'e' })
            QTest::keyClick(window, letter);
        if (way == "arrow")
            click(window, findItem(currentPage(stack), "backToSignIn"));
        else
            sendBack(window, way);
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("SignIn"));
        QCOMPARE(Navigator::instance()->depth(), 1);
    }

    // A server's text that looks like markup is shown as it came, every character of it.
    void noticesShowTextAsItCame()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = openShell(engine);
        QVERIFY(window);
        const QString text = QStringLiteral("a<b and b>c");

        Notices::error(text);

        QQuickItem *toast = findItem(window, "toast");
        QVERIFY(toast);
        QTRY_VERIFY(toast->isVisible());
        QQuickItem *label = toast->childItems().value(0);
        QVERIFY(label);
        QCOMPARE(label->property("text").toString(), text);
        // Read as markup, "<b and b>" would be taken for a tag and only "ac" drawn.
        const qreal plainWidth
            = QFontMetricsF(label->property("font").value<QFont>()).horizontalAdvance(text);
        const qreal drawnWidth = label->property("contentWidth").toReal();
        QVERIFY2(qAbs(drawnWidth - plainWidth) < 2,
            qPrintable(QStringLiteral("drawn %1, plain %2").arg(drawnWidth).arg(plainWidth)));
    }

    // Overlapping calls: the overlay stays until the last one ends, in either order.
    void overlayStaysWhileAnyScopeLives()
    {
        LoaderOverlay *overlay = LoaderOverlay::instance();
        QVERIFY(!overlay->isShown());
        auto first = std::make_unique<LoaderOverlayScope>();
        auto second = std::make_unique<LoaderOverlayScope>();
        first.reset();
        QVERIFY(overlay->isShown());
        auto third = std::make_unique<LoaderOverlayScope>();
        third.reset();
        QVERIFY(overlay->isShown());
        second.reset();
        QVERIFY(!overlay->isShown());
        overlay->hide(); // one hide too many changes nothing
        LoaderOverlayScope again;
        QVERIFY(overlay->isShown());
    }

    // Esc, Alt+Left and the mouse's back button pop a pushed screen, never the root, and
    // leave an open popup to take its own Esc.
    void backKeysPopPushedScreens_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Alt+Left") << "alt-left";
        QTest::newRow("mouse back button") << "mouse";
    }

    void backKeysPopPushedScreens()
    {
        QFETCH(QString, way);
        QQmlApplicationEngine engine;
        QQuickWindow *window = openShell(engine);
        QVERIFY(window);
        const auto goBack = [&] { sendBack(window, way); };
        Navigator *navigator = Navigator::instance();
        navigator->replaceAll(QStringLiteral("MainNav"));
        QTRY_COMPARE(navigator->currentScreen(), QStringLiteral("MainNav"));
        navigator->push(QStringLiteral("StudentProfile"));
        QTRY_COMPARE(navigator->depth(), 2);

        // An open popup takes Esc for itself; the other two ways wait until it is closed.
        QQmlComponent popupComponent(&engine);
        popupComponent.setData(R"(
            import QtQuick.Controls
            Popup { modal: true; focus: true; closePolicy: Popup.CloseOnEscape; width: 100; height: 100 })",
            QUrl());
        std::unique_ptr<QObject> popup(popupComponent.createWithInitialProperties(
            { { QStringLiteral("parent"), QVariant::fromValue(window->contentItem()) } }));
        QVERIFY2(popup, qPrintable(popupComponent.errorString()));
        QMetaObject::invokeMethod(popup.get(), "open");
        QTRY_VERIFY(popup->property("opened").toBool());
        goBack();
        QTest::qWait(100);
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(navigator->currentScreen(), QStringLiteral("StudentProfile"));
        if (popup->property("visible").toBool())
            QMetaObject::invokeMethod(popup.get(), "close");
        QTRY_VERIFY(!popup->property("visible").toBool());
        QTest::qWait(300); // the popup's exit transition ends
        goBack();
        QTRY_COMPARE(navigator->currentScreen(), QStringLiteral("MainNav"));
        QCOMPARE(navigator->depth(), 1);

        goBack();
        QTest::qWait(100);
        QCOMPARE(navigator->currentScreen(), QStringLiteral("MainNav"));
        QCOMPARE(navigator->depth(), 1);
    }

    void overlayBlocksClicksWhileShown()
    {
        QQmlEngine engine;
        std::unique_ptr<QObject> root = overlaidWindow(engine);
        QVERIFY(root);
        auto *window = qobject_cast<QQuickWindow *>(root.get());

        LoaderOverlay::instance()->show();
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(root->property("clicks").toInt(), 0);

        LoaderOverlay::instance()->hide();
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(root->property("clicks").toInt(), 1);
    }

    // A school that does not answer: after 10 s the overlay offers to stop waiting, with the
    // focus on its button; Enter uncovers the window while the call goes on.
    void overlayOffersAWayOutByKeyboard()
    {
        ManualClock clock;
        QQmlEngine engine;
        std::unique_ptr<QObject> root = overlaidWindow(engine);
        QVERIFY(root);
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        LoaderOverlay::instance()->show();
        QQuickItem *button = TestQml::named(window, QStringLiteral("loaderOverlayStopWaiting"));
        QVERIFY(button);
        QVERIFY(!button->isVisible());

        clock.advance(LoaderOverlay::escapeAfter);
        QTRY_VERIFY(button->isVisible());
        QVERIFY(button->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(button->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Return);

        QVERIFY(!LoaderOverlay::instance()->isShown());
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(root->property("clicks").toInt(), 1);
        LoaderOverlay::instance()->hide();
    }

private:
    // A window with a click counter under the loader overlay.
    static std::unique_ptr<QObject> overlaidWindow(QQmlEngine &engine)
    {
        TestQml::prepare(engine);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Kestrune
            Window {
                width: 400; height: 300; visible: true
                property int clicks: 0
                MouseArea { anchors.fill: parent; onClicked: clicks++ }
                GlobalLoaderOverlay { anchors.fill: parent }
            })",
            QUrl());
        std::unique_ptr<QObject> root(component.create());
        if (!root)
            qWarning() << component.errorString();
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        if (!window || !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return root;
    }
};

QTEST_MAIN(TestShell)
#include "tst_Shell.moc"
