/*
 * Checks that the loader spinner's name and a toast's text appear in the window's accessibility
 * tree only while they show. initTestCase builds one window holding a ToastHost and a
 * GlobalLoaderOverlay, and both tests share it. The tests drive these through the LoaderOverlay
 * and Notices singletons and read names with accessibleNames.
 */
#include "AccessibleNames.h"
#include "Library/LoaderOverlay.h"
#include "Library/Notices.h"
#include "TestQml.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include <memory>

// The app-wide status texts that come and go (the loader's spinner, the toasts) are read
// out by screen readers while they show, and not once they are gone.
class TestHiddenStatusTexts : public QObject {
    Q_OBJECT
private:
    QQmlEngine engine;
    // Owns the created window and deletes it with the test object; `window` is a non-owning cast
    // of the same object.
    std::unique_ptr<QObject> root;
    QQuickWindow *window = nullptr;

private slots:
    void initTestCase()
    {
        // Accessibility is turned on before the component is created, as accessibleNames requires.
        QAccessible::setActive(true);
        TestQml::prepare(engine);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Kestrune
            Window {
                width: 400; height: 300; visible: true
                ToastHost { anchors.fill: parent }
                GlobalLoaderOverlay { anchors.fill: parent }
            })",
            QUrl());
        // create() returns null when the QML fails; errorString then gives the reason in the check
        // below.
        root.reset(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void loaderSpinner()
    {
        const QString loading = QStringLiteral("Loading");
        QVERIFY(!accessibleNames(window).contains(loading));
        LoaderOverlay::instance()->show();
        QTRY_VERIFY(accessibleNames(window).contains(loading));
        LoaderOverlay::instance()->hide();
        QTRY_VERIFY(!accessibleNames(window).contains(loading)); // the spinner is kept, but hidden
    }

    void toast()
    {
        const QString text = QStringLiteral("Video Deleted offline");
        Notices::error(text);
        QTRY_VERIFY(accessibleNames(window).contains(text));
        // A 6000 ms limit, longer than the default QTRY timeout of 5 s, gives the toast time to
        // leave on its own.
        QTRY_VERIFY_WITH_TIMEOUT(!accessibleNames(window).contains(text), 6000);
    }
};

QTEST_MAIN(TestHiddenStatusTexts)
#include "tst_HiddenStatusTexts.moc"
