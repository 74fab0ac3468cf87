// The app's folders and files are the user's alone: those an older version left open are
// closed at start, and whatever the app creates afterwards is private from the start.
#include "TestHome.h"

#include "Library/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

namespace {

// lstat reports a link's own bits rather than its target's, and the 07777 mask drops the file
// type; a path that cannot be read gives 0, which matches no expected mode.
mode_t modeOf(const QString &path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Parent folders are made first; the final mode is 0644, the value the link's target must still
// have after apply().
void writeOpenFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("profile");
    file.close();
    QVERIFY(QFile::setPermissions(path,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

} // namespace

class tst_PrivateFiles : public QObject {
    Q_OBJECT

private slots:
    void closesWhatWasOpenAndKeepsNewFilesPrivate()
    {
        TestHome::identify();
        // Under umask 022 a plain create gives 0644 files and 0755 folders, so the checks on later
        // files pass only if apply() narrows what new files get.
        const mode_t before = ::umask(022);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString answer = cache + QStringLiteral("/files/3f2a.json");
        const QString outside = QDir::tempPath() + QStringLiteral("/kestrune-private-files-outside");
        writeOpenFile(answer);
        writeOpenFile(outside);
        // If apply() followed this link, outside would come out 0600 instead of 0644.
        QVERIFY(QFile::link(outside, cache + QStringLiteral("/files/link")));
        QDir().mkpath(data);
        QVERIFY(QFile::setPermissions(cache, QFileDevice::Permissions(0x7755)));
        {
            // Scoped so the QSettings is destroyed and its value written before apply() runs.
            QSettings preferences(QStringLiteral("Kestrune"), QStringLiteral("kestrune-desktop"));
            preferences.setValue(QStringLiteral("email"), QStringLiteral("student@school.test"));
        }
        const QString preferencesFile
            = QSettings(QStringLiteral("Kestrune"), QStringLiteral("kestrune-desktop")).fileName();

        PrivateFiles::apply();

        QCOMPARE(modeOf(cache), mode_t(0700));
        QCOMPARE(modeOf(QFileInfo(cache).path()), mode_t(0700)); // the "Kestrune" folder
        QCOMPARE(modeOf(cache + QStringLiteral("/files")), mode_t(0700));
        QCOMPARE(modeOf(answer), mode_t(0600));
        QCOMPARE(modeOf(data), mode_t(0700));
        QCOMPARE(modeOf(preferencesFile), mode_t(0600));
        // A link is not followed out of the app's folders.
        QCOMPARE(modeOf(outside), mode_t(0644));

        // Made after apply(), so their modes show what new files and folders get, not what apply()
        // changed.
        const QString later = data + QStringLiteral("/later.sqlite");
        QFile file(later);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QDir().mkpath(data + QStringLiteral("/later")));
        QCOMPARE(modeOf(later), mode_t(0600));
        QCOMPARE(modeOf(data + QStringLiteral("/later")), mode_t(0700));
        // The outside file is not in the test home, and the umask is put back so later tests start
        // from the original one.
        QFile::remove(outside);
        ::umask(before);
    }
};

QTEST_GUILESS_MAIN(tst_PrivateFiles)
#include "tst_PrivateFiles.moc"
