#include "AppStartup.h"
#include "TestHome.h"
#include "TestQml.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QThread>
#include <QtTest>

#include <memory>

// The start-up path: what is ready for the first frame and what follows it, once.
class TestAppStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Nothing listens on the discard port: every request fails at once.
        TestHome::writeSettings(
            QStringLiteral("http://127.0.0.1:9/crm/api"), QStringLiteral("http://127.0.0.1:9/"));
        AppStartup::prepare(*qGuiApp);
    }

    // Swaps come from the render thread and may pile up before the GUI thread looks: the
    // hook still runs once.
    void afterFirstFrameRunsOnceWhenSwapsPileUp()
    {
        QQuickWindow window;
        int runs = 0;
        AppStartup::afterFirstFrame(&window, [&runs] { ++runs; });

        std::unique_ptr<QThread> renderThread(QThread::create([&window] {
            for (int i = 0; i < 5; ++i)
                emit window.frameSwapped();
        }));
        renderThread->start();
        QVERIFY(renderThread->wait(5000));
        QCOMPARE(runs, 0); // queued for the GUI thread, not run on the render thread
        QCoreApplication::sendPostedEvents(); // everything the five swaps queued
        QCOMPARE(runs, 1);

        emit window.frameSwapped();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(runs, 1);
    }

    // Before the first frame only the bundled regular PT Sans and the icons are there (the
    // system's copies are kept out, so the app looks the same with or without them); the
    // other faces and the window icon come with the first frame.
    void laterTypefacesFollowTheFirstFrame()
    {
        QCOMPARE(QFontDatabase::styles(QStringLiteral("PT Sans")), QStringList { QStringLiteral("Regular") });
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("Material Icons")));
        QVERIFY(!QFontDatabase::hasFamily(QStringLiteral("Lato")));
        QVERIFY(!QFontDatabase::hasFamily(QStringLiteral("Poppins")));
        QVERIFY(QGuiApplication::windowIcon().isNull());

        QQmlApplicationEngine engine;
        TestQml::prepare(engine);
        QWindow *window = AppStartup::loadShell(engine);
        QVERIFY(window);
        AppStartup::placeAndShow(window);

        QTRY_VERIFY(QFontDatabase::hasFamily(QStringLiteral("Lato")));
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("Poppins")));
        const QStringList ptSans = QFontDatabase::styles(QStringLiteral("PT Sans"));
        for (const char *style : { "Regular", "Bold", "Italic", "Bold Italic" })
            QVERIFY2(ptSans.contains(QLatin1String(style)), style);
        QVERIFY(!QGuiApplication::windowIcon().isNull());
    }
};

QTEST_MAIN(TestAppStartup)
#include "tst_AppStartup.moc"
