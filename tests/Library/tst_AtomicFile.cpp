// Replacing a small file: all or nothing, private, and a full disk keeps the old contents.
#include "ConsoleCapture.h"
#include "FileSizeLimit.h"

#include "Library/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList filesIn(const QTemporaryDir &folder)
{
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class tst_AtomicFile : public QObject {
    Q_OBJECT

private slots:
    void replacesWholeAndPrivate()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("outbox.json"));
        QVERIFY(AtomicFile::replace(path, "first").ok());
        QVERIFY(AtomicFile::replace(path, "second, longer").ok());
        QCOMPARE(contents(path), QByteArray("second, longer"));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        QCOMPARE(filesIn(folder), QStringList { "outbox.json" });
    }

    // The disk fills up between two writes: the second fails, says the disk is full, and
    // the first one's contents stay; nothing is left beside it.
    void fullDiskKeepsTheOldFile()
    {
        ConsoleCapture console;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("token"));
        QVERIFY(AtomicFile::replace(path, "old token").ok());
        AtomicFile::Outcome outcome;
        {
            const FileSizeLimit full(4);
            outcome = AtomicFile::replace(path, "a new token that does not fit");
        }
        QVERIFY(!outcome.ok());
        QVERIFY(outcome.diskFull);
        QVERIFY2(outcome.error.contains(path), qPrintable(outcome.error));
        QCOMPARE(contents(path), QByteArray("old token"));
        QCOMPARE(filesIn(folder), QStringList { "token" });
    }

    void failureThatIsNoFullDisk()
    {
        QTemporaryDir folder;
        const AtomicFile::Outcome outcome
            = AtomicFile::replace(folder.filePath(QStringLiteral("no/such/folder/file")), "x");
        QVERIFY(!outcome.ok());
        QVERIFY(!outcome.diskFull);
    }

    // A writer killed before its rename leaves its temporary file; the next write clears it.
    void leftoverOfAKilledWriterGoes()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("outbox.json"));
        QFile leftover(folder.filePath(QStringLiteral(".outbox.json.tmp-Ab12Cd")));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("half");
        leftover.close();
        QVERIFY(AtomicFile::replace(path, "whole").ok());
        QCOMPARE(filesIn(folder), QStringList { "outbox.json" });
    }
};

QTEST_GUILESS_MAIN(tst_AtomicFile)
#include "tst_AtomicFile.moc"
