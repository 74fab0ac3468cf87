/*
 * Checks CommandLine::parse in process, and the built binary as a child process with no display.
 * parse is given a program name followed by each row's arguments, and its output is captured into
 * strings through QTextStream. Each row gives whether the app would run, the exit code, the
 * settings file chosen and a fragment expected on each stream, where an empty fragment means
 * nothing printed. initTestCase writes a settings file into a temporary folder. The rows and the
 * last test share that file, and the last test points AppSettings at it and reads the base URL
 * back.
 */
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
private:
    // Lives as long as the test object, so the file written in initTestCase is there for every
    // test.
    QTemporaryDir folder;
    QString schoolFile() const { return folder.filePath(QStringLiteral("school.ini")); }

private slots:
    void initTestCase()
    {
        QFile file(schoolFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One key is enough, because settingsFileIsTheOneNamed reads it back as the base URL.
        file.write("baseUrl=http://school.invalid/crm/api\n");
    }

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
        // Only the name and a space are matched here; the full version string is compared only for
        // --version.
        QTest::newRow("short version") << QStringList { "-v" } << false << 0
                                       << QStringLiteral("kestrune-desktop ") << QString() << QString();
        QTest::newRow("help") << QStringList { "--help" } << false << 0 << QStringLiteral("--settings <file>")
                              << QString() << QString();
        // Only the tail of the path is matched, because the folder in front of it depends on the
        // machine.
        QTest::newRow("help lists the settings files")
            << QStringList { "--help" } << false << 0
            << QStringLiteral("/Kestrune/kestrune-desktop/settings.ini (the user's own") << QString()
            << QString();
        QTest::newRow("settings") << QStringList { "--settings", schoolFile() } << true << 0 << QString()
                                  << QString() << schoolFile();
        // A named file that can't be read gives exit code 2, while a wrong form gives 1. The path
        // is still returned in settingsFile.
        QTest::newRow("settings file missing")
            << QStringList { "--settings", folder.filePath(QStringLiteral("none.ini")) } << false << 2
            << QString()
            << QStringLiteral("Cannot read the settings file %1: there is no such file")
                   .arg(folder.filePath(QStringLiteral("none.ini")))
            << folder.filePath(QStringLiteral("none.ini"));
        QTest::newRow("settings file a folder")
            << QStringList { "--settings", folder.path() } << false << 2 << QString()
            << QStringLiteral("it is a folder") << folder.path();
        // The option with nothing after it is a wrong form, exit code 1, and the error names the
        // option.
        QTest::newRow("settings without a file") << QStringList { "--settings" } << false << 1 << QString()
                                                 << QStringLiteral("--settings") << QString();
        QTest::newRow("unknown option") << QStringList { "--bogus" } << false << 1 << QString()
                                        << QStringLiteral("Unknown option 'bogus'") << QString();
        QTest::newRow("stray argument") << QStringList { "file.txt" } << false << 1 << QString()
                                        << QStringLiteral("Unexpected argument: file.txt") << QString();
        // Qt's platform, style and layout options are accepted without complaint, and the app
        // still runs.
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
        // The program name comes first, as argv[0] does in main, so the rows list only the
        // arguments.
        const CommandLine line = CommandLine::parse(
            QStringList { QStringLiteral("kestrune-desktop") } + arguments, outStream, errStream);
        QTEST(line.run, "run");
        QTEST(line.exitCode, "exitCode");
        QTEST(line.settingsFile, "settingsFile");
        QFETCH(QString, printedOut);
        QFETCH(QString, printedErr);
        // An empty expected fragment demands an empty stream; otherwise the fragment need only
        // appear somewhere in it.
        QVERIFY2(printedOut.isEmpty() ? out.isEmpty() : out.contains(printedOut), qPrintable(out));
        QVERIFY2(printedErr.isEmpty() ? err.isEmpty() : err.contains(printedErr), qPrintable(err));
        // Refusals of the form show the help so that the right form is at hand.
        if (line.exitCode == 1)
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
        QTest::newRow("missing settings file") << QStringList { "--settings",
            "/no/such/file" } << 2 << QStringLiteral("Cannot read the settings file /no/such/file");
    }

    void binaryAnswersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        // Starts from the test's own environment and drops each variable that would give Qt a
        // display or a platform.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(QString::fromLatin1(name));
        QProcess app;
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(KESTRUNE_APP_BINARY), arguments);
        // A start that hangs instead of exiting fails here after twenty seconds.
        QVERIFY(app.waitForFinished(20000));
        QTEST(app.exitCode(), "exitCode");
        QFETCH(QString, printed);
        // Both streams are joined, because the rows don't say which stream carries the help, the
        // error or the version.
        const QString output
            = QString::fromLocal8Bit(app.readAllStandardOutput() + app.readAllStandardError());
        QVERIFY2(output.contains(printed), qPrintable(output));
    }

    void settingsFileIsTheOneNamed()
    {
        const QString path = schoolFile();
        // reload follows useFile so that the values compared below come from the named file.
        AppSettings::useFile(path);
        AppSettings::reload();
        QCOMPARE(AppSettings::filePath(), path);
        QCOMPARE(AppSettings::instance().baseUrl, QStringLiteral("http://school.invalid/crm/api"));
    }
};

// No GUI application object is needed: parse writes to streams, and the binary runs as its own
// process.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
