// One app per profile: two processes started on one profile leave one running, whose window
// the second brings to the front; a first one killed with SIGKILL leaves no lock behind; an
// app started with another settings file runs beside it.
#include "TestHome.h"

#include "Library/AppSettings.h"
#include "SingleInstance.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// The app's start in a child process of this test: claims the profile and, when it may run,
// shows a window and serves later starts until it is killed; `serveAfterMs` late, as when
// the window takes that long to make.
int startInChild(const QString &settingsFile, int serveAfterMs)
{
    TestHome::identify();
    if (!settingsFile.isEmpty())
        AppSettings::useFile(settingsFile);
    SingleInstance instance;
    if (!instance.claim())
        return instance.exitCode();
    QWindow window;
    std::printf("running\n");
    std::fflush(stdout);
    QThread::msleep(serveAfterMs);
    window.show();
    instance.serve(&window);
    return QGuiApplication::exec();
}

} // namespace

class tst_SingleInstance : public QObject {
    Q_OBJECT

private:
    std::vector<std::unique_ptr<QProcess>> m_children;

    QProcess &start(const QString &settingsFile = {}, int serveAfterMs = 0)
    {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--start-child"), settingsFile, QString::number(serveAfterMs) });
        m_children.push_back(std::move(child));
        return *m_children.back();
    }

    static bool printed(QProcess &child, const QByteArray &text)
    {
        return child.peek(1 << 16).contains(text);
    }

private slots:
    void cleanup()
    {
        for (const auto &child : m_children) {
            child->kill();
            child->waitForFinished();
        }
        m_children.clear();
    }

    void secondStartHandsOverToTheFirst()
    {
        QProcess &first = start();
        QTRY_VERIFY_WITH_TIMEOUT(printed(first, "running"), 10000);
        QProcess &second = start();
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(printed(second, "Kestrune is already running: its window was brought to the front"),
            second.peek(1 << 16).constData());
        QVERIFY(!printed(second, "running\n"));
        QTRY_VERIFY(printed(first, "Another start handed over to this window"));
        QCOMPARE(first.state(), QProcess::Running);
    }

    // The second start comes while the first is still making its window: it waits for it.
    void secondStartDuringTheFirstOnesStart()
    {
        QProcess &first = start({}, 1500);
        QTRY_VERIFY_WITH_TIMEOUT(printed(first, "running"), 10000);
        QProcess &second = start();
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY(printed(first, "Another start handed over to this window"));
    }

    void killedFirstLeavesNoLockBehind()
    {
        QProcess &first = start();
        QTRY_VERIFY_WITH_TIMEOUT(printed(first, "running"), 10000);
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        QProcess &next = start();
        QTRY_VERIFY_WITH_TIMEOUT(printed(next, "running"), 10000);
        QProcess &third = start();
        QVERIFY(third.waitForFinished(10000));
        QCOMPARE(third.exitCode(), 0);
        QTRY_VERIFY(printed(next, "Another start handed over to this window"));
    }

    void anotherSettingsFileRunsApart()
    {
        QTemporaryDir folder;
        QProcess &first = start();
        QTRY_VERIFY_WITH_TIMEOUT(printed(first, "running"), 10000);
        QProcess &other = start(folder.filePath(QStringLiteral("school.ini")));
        QTRY_VERIFY_WITH_TIMEOUT(printed(other, "running"), 10000);
        QCOMPARE(first.state(), QProcess::Running);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--start-child") == 0)
        return startInChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    tst_SingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SingleInstance.moc"
