/*
 * Tests PositionStore, which keeps a position and a length for each account and address in an
 * SQLite file. save() is queued, and saved() is a task that read() waits on. savedPositions
 * applies a list of saves and then makes one read per row. This covers how entries are keyed, how
 * positions are clamped and which input is rejected. The other tests cover pruning per account,
 * data lasting across store instances, and recovery from a damaged file.
 */
#include "AwaitTask.h"

#include "Media/PositionStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Saved = PositionStore::Saved;

// One save: account, address, position and length.
struct Save {
    QString account;
    QString url;
    qint64 positionMs;
    qint64 durationMs;
};
// Both types are declared to Qt's meta-type system so they can serve as QTest data columns.
Q_DECLARE_METATYPE(QList<Save>)
Q_DECLARE_METATYPE(std::optional<Saved>)

// The saved playback positions: read back per account and address, kept within the length,
// bounded in what they keep, and lasting beyond the store that wrote them.
class TestPositionStore : public QObject {
    Q_OBJECT
private:
    // Waits for the asynchronous saved() task and returns its answer, which is empty when nothing
    // is kept.
    static std::optional<Saved> read(PositionStore &store, const QString &account, const QString &url)
    {
        return awaitTask(store.saved(account, url));
    }

private slots:
    void savedPositions_data()
    {
        const QString url = QStringLiteral("http://school.test/media/lesson.mp4");
        const QString longest = QStringLiteral("http://school.test/")
            + QString(PositionStore::maxUrlLength - 19, QLatin1Char('a'));
        QTest::addColumn<QList<Save>>("saves");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<Saved>>("expected");
        QTest::newRow("nothing saved") << QList<Save> {} << "a1" << url << std::optional<Saved>();
        QTest::newRow("read back") << QList<Save> { { "a1", url, 192'000, 600'000 } } << "a1" << url
                                   << std::optional(Saved { 192'000, 600'000 });
        // Saves to the same account and address replace each other, so the read returns the later
        // one.
        QTest::newRow("a newer save wins")
            << QList<Save> { { "a1", url, 192'000, 600'000 }, { "a1", url, 250'000, 600'000 } } << "a1" << url
            << std::optional(Saved { 250'000, 600'000 });
        QTest::newRow("another account sees none")
            << QList<Save> { { "a1", url, 192'000, 600'000 } } << "b2" << url << std::optional<Saved>();
        QTest::newRow("each account its own")
            << QList<Save> { { "a1", url, 192'000, 600'000 }, { "b2", url, 9'000, 600'000 } } << "b2" << url
            << std::optional(Saved { 9'000, 600'000 });
        // Addresses are compared as whole strings, so a query suffix makes a different key.
        QTest::newRow("another address sees none") << QList<Save> { { "a1", url, 192'000, 600'000 } } << "a1"
                                                   << url + "?v=2" << std::optional<Saved>();
        // A position past the end is stored as the length, and a negative one as 0. A read
        // therefore returns a position between 0 and the length.
        QTest::newRow("past the end kept at the end")
            << QList<Save> { { "a1", url, 700'000, 600'000 } } << "a1" << url
            << std::optional(Saved { 600'000, 600'000 });
        QTest::newRow("before the start kept at 0") << QList<Save> { { "a1", url, -5, 600'000 } } << "a1"
                                                    << url << std::optional(Saved { 0, 600'000 });
        // A zero length, or one above maxDurationMs, drops the save entirely instead of clamping
        // it.
        QTest::newRow("no length, not kept")
            << QList<Save> { { "a1", url, 5'000, 0 } } << "a1" << url << std::optional<Saved>();
        QTest::newRow("a length past a week, not kept")
            << QList<Save> { { "a1", url, 5'000, PositionStore::maxDurationMs + 1 } } << "a1" << url
            << std::optional<Saved>();
        QTest::newRow("the longest address") << QList<Save> { { "a1", longest, 8'000, 60'000 } } << "a1"
                                             << longest << std::optional(Saved { 8'000, 60'000 });
        QTest::newRow("an address too long") << QList<Save> { { "a1", longest + "b", 8'000, 60'000 } } << "a1"
                                             << longest + "b" << std::optional<Saved>();
        // An account string of 200 characters is rejected, so nothing is kept and the read finds
        // nothing.
        QTest::newRow("an account marker too long")
            << QList<Save> { { QString(200, QLatin1Char('f')), url, 8'000, 60'000 } }
            << QString(200, QLatin1Char('f')) << url << std::optional<Saved>();
        // An empty address is not stored.
        QTest::newRow("no address") << QList<Save> { { "a1", QString(), 8'000, 60'000 } } << "a1" << QString()
                                    << std::optional<Saved>();
    }

    void savedPositions()
    {
        QFETCH(QList<Save>, saves);
        QFETCH(QString, account);
        QFETCH(QString, url);
        QFETCH(std::optional<Saved>, expected);
        QTemporaryDir folder;
        PositionStore store(folder.filePath(QStringLiteral("positions.sqlite")));
        for (const Save &save : saves)
            store.save(save.account, save.url, save.positionMs, save.durationMs);
        const std::optional<Saved> found = read(store, account, url);
        // Presence is compared first, so a missing answer fails before *found is read.
        QCOMPARE(found.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(*found, *expected);
    }

    void eachAccountKeepsItsNewestRows()
    {
        QTemporaryDir folder;
        PositionStore store(folder.filePath(QStringLiteral("positions.sqlite")));
        const auto url = [](int n) { return QStringLiteral("http://school.test/media/%1.mp4").arg(n); };
        store.save(QStringLiteral("b2"), url(0), 7'000, 60'000);
        // n runs from 0 up to and including maxRowsPerAccount, which is one row over the limit,
        // with positions 7000 + n so each row can be told apart.
        for (int n = 0; n <= PositionStore::maxRowsPerAccount; ++n)
            store.save(QStringLiteral("a1"), url(n), 7'000 + n, 60'000);
        QVERIFY(!read(store, QStringLiteral("a1"), url(0))); // the oldest of 501 went
        QCOMPARE(read(store, QStringLiteral("a1"), url(1)), std::optional(Saved { 7'001, 60'000 }));
        QCOMPARE(read(store, QStringLiteral("a1"), url(PositionStore::maxRowsPerAccount)),
            std::optional(Saved { 7'000 + PositionStore::maxRowsPerAccount, 60'000 }));
        // b2's row was written before all of a1's rows, yet it survives, because rows are counted
        // and pruned per account.
        QCOMPARE(read(store, QStringLiteral("b2"), url(0)), std::optional(Saved { 7'000, 60'000 }));
    }

    void lastsBeyondTheStoreThatWroteIt()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("positions.sqlite"));
        {
            PositionStore store(path);
            store.save(QStringLiteral("a1"), QStringLiteral("http://school.test/1.mp3"), 42'000, 90'000);
        } // closed with the save still queued: it is carried out first
        // A second store opened on the same path reads what the first one wrote.
        PositionStore store(path);
        QCOMPARE(read(store, QStringLiteral("a1"), QStringLiteral("http://school.test/1.mp3")),
            std::optional(Saved { 42'000, 90'000 }));
    }

    void aDamagedFileIsMadeAnew()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("positions.sqlite"));
        QFile garbage(path);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // The file is filled with one repeated byte, so it is not a valid database. The store is
        // expected to start a new one and then save and read normally.
        garbage.write(QByteArray(4096, '\x5a'));
        garbage.close();
        PositionStore store(path);
        store.save(QStringLiteral("a1"), QStringLiteral("http://school.test/1.mp3"), 42'000, 90'000);
        QCOMPARE(read(store, QStringLiteral("a1"), QStringLiteral("http://school.test/1.mp3")),
            std::optional(Saved { 42'000, 90'000 }));
    }
};

QTEST_GUILESS_MAIN(TestPositionStore)
#include "tst_PositionStore.moc"
