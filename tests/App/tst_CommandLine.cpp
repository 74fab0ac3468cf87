#include "CommandLine.h"
#include "Library/AppSettings.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

// The command line: what it accepts, what it prints, and the app's binary answering --help
// and --version on a machine with no display.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("run");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printedOut");
        QTest::addColumn<QString>("printedErr");
        QTest::addColumn<QString>("settingsFile");

        QTest::newRow("nothing") << QStringList() << true << 0 << QString() << QString() << QString();
        QTest::newRow("version") << QStringList { "--version" } << false << 0
                                 << QStringLiteral("kestrune-desktop " KESTRUNE_TEST_VERSION) << QString()
                                 << QString();
        QTest::newRow("short version") << QStringList { "-v" } << false << 0
                                       << QStringLiteral("kestrune-desktop ") << QString() << QString();
        QTest::newRow("help") << QStringList { "--help" } << false << 0 << QStringLiteral("--settings <file>")
                              << QString() << QString();
        QTest::newRow("settings") << QStringList { "--settings", "/tmp/school.ini" } << true << 0 << QString()
                                  << QString() << QStringLiteral("/tmp/school.ini");
        QTest::newRow("settings without a file") << QStringList { "--settings" } << false << 1 << QString()
                                                 << QStringLiteral("--settings") << QString();
        QTest::newRow("unknown option") << QStringList { "--bogus" } << false << 1 << QString()
                                        << QStringLiteral("Unknown option 'bogus'") << QString();
        QTest::newRow("stray argument") << QStringList { "file.txt" } << false << 1 << QString()
                                        << QStringLiteral("Unexpected argument: file.txt") << QString();
        QTest::newRow("Qt's own options")
            << QStringList { "-platform", "offscreen", "-style", "Material", "-reverse" } << true << 0
            << QString() << QString() << QString();
    }

    void parses()
    {
        QFETCH(QStringList, arguments);
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const CommandLine line = CommandLine::parse(
            QStringList { QStringLiteral("kestrune-desktop") } + arguments, outStream, errStream);
        QTEST(line.run, "run");
        QTEST(line.exitCode, "exitCode");
        QTEST(line.settingsFile, "settingsFile");
        QFETCH(QString, printedOut);
        QFETCH(QString, printedErr);
        QVERIFY2(printedOut.isEmpty() ? out.isEmpty() : out.contains(printedOut), qPrintable(out));
        QVERIFY2(printedErr.isEmpty() ? err.isEmpty() : err.contains(printedErr), qPrintable(err));
        // Refusals show the help so that the right form is at hand.
        if (line.exitCode != 0)
            QVERIFY(err.contains(QStringLiteral("--version")));
    }

    // The app itself, with no display and no platform chosen: prints and exits, opening nothing.
    void binaryAnswersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed");
        QTest::newRow("version") << QStringList { "--version" } << 0
                                 << QStringLiteral("kestrune-desktop " KESTRUNE_TEST_VERSION "\n");
        QTest::newRow("help") << QStringList { "--help" } << 0 << QStringLiteral("--settings <file>");
        QTest::newRow("unknown") << QStringList { "--bogus" } << 1 << QStringLiteral("Usage:");
    }

    void binaryAnswersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(QString::fromLatin1(name));
        QProcess app;
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(KESTRUNE_APP_BINARY), arguments);
        QVERIFY(app.waitForFinished(20000));
        QTEST(app.exitCode(), "exitCode");
        QFETCH(QString, printed);
        const QString output
            = QString::fromLocal8Bit(app.readAllStandardOutput() + app.readAllStandardError());
        QVERIFY2(output.contains(printed), qPrintable(output));
    }

    void settingsFileIsTheOneNamed()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("school.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("baseUrl=http://school.invalid/crm/api\n");
        file.close();
        AppSettings::useFile(path);
        AppSettings::reload();
        QCOMPARE(AppSettings::filePath(), path);
        QCOMPARE(AppSettings::instance().baseUrl, QStringLiteral("http://school.invalid/crm/api"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
