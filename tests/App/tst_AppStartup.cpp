#include "AppFonts.h"
#include "AppStartup.h"
#include "TestHome.h"
#include "TestQml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <fontconfig/fontconfig.h>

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

    // The launcher, the metadata and the icon are named by the app's id: the desktop finds the
    // app's windows by it (the Wayland app id; the X11 window's instance name).
    void theAppNamesItselfByItsId()
    {
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.kestrune.desktop"));
        QCOMPARE(qgetenv("RESOURCE_NAME"), QByteArray("org.kestrune.desktop"));
        // The settings and caches keep their folders.
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("kestrune-desktop"));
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

    // Every bundled face is there before the first frame, read from the app's font folder,
    // and the system's copies of the same families are kept out (so the app looks the same
    // with or without them); the window icon follows the first frame.
    void bundledFacesComeFromTheFontFolder()
    {
        const QString folder = AppFonts::folderInUse();
        QVERIFY(!folder.isEmpty());
        for (const char *family : { "PT Sans", "Lato", "Poppins", "Material Icons" }) {
            const QStringList files = fontFilesOf(QLatin1String(family));
            QVERIFY2(!files.isEmpty(), family);
            for (const QString &file : files)
                QVERIFY2(file.startsWith(folder + QLatin1Char('/')), qPrintable(file));
        }
        const QStringList ptSans = QFontDatabase::styles(QStringLiteral("PT Sans"));
        for (const char *style : { "Regular", "Bold", "Italic", "Bold Italic" })
            QVERIFY2(ptSans.contains(QLatin1String(style)), style);
        QVERIFY(QGuiApplication::windowIcon().isNull());

        QQmlApplicationEngine engine;
        TestQml::prepare(engine);
        QWindow *window = AppStartup::loadShell(engine);
        QVERIFY(window);
        AppStartup::placeAndShow(window);
        QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
    }

    // The folder is filled once; a copy that differs from the bundled face (an older app's,
    // or a damaged one) is written again; a folder that can't be written is reported.
    void fontFolderIsRefreshed()
    {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("fonts"));
        QVERIFY(AppFonts::writeBundledFaces(folder));
        const QString regular = QDir(folder).filePath(QStringLiteral("PTSans-Regular.ttf"));
        const QByteArray bundled = contentsOf(QStringLiteral(":/fonts/PTSans-Regular.ttf"));
        QCOMPARE(contentsOf(regular), bundled);

        const QDateTime written = QFileInfo(regular).lastModified();
        QVERIFY(AppFonts::writeBundledFaces(folder));
        QCOMPARE(QFileInfo(regular).lastModified(), written); // nothing rewritten

        QFile damaged(regular);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("not a font");
        damaged.close();
        QVERIFY(AppFonts::writeBundledFaces(folder));
        QCOMPARE(contentsOf(regular), bundled);

        QFile blocker(home.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!AppFonts::writeBundledFaces(blocker.fileName() + QStringLiteral("/fonts")));
    }

private:
    static QStringList fontFilesOf(const QString &family)
    {
        QStringList files;
        FcPattern *pattern = FcPatternCreate();
        FcPatternAddString(
            pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
        FcObjectSet *fileOnly = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet *found = FcFontList(nullptr, pattern, fileOnly);
        for (int i = 0; found && i < found->nfont; ++i) {
            FcChar8 *file = nullptr;
            if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                files << QString::fromUtf8(reinterpret_cast<const char *>(file));
        }
        if (found)
            FcFontSetDestroy(found);
        FcObjectSetDestroy(fileOnly);
        FcPatternDestroy(pattern);
        return files;
    }

    static QByteArray contentsOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QTEST_MAIN(TestAppStartup)
#include "tst_AppStartup.moc"
