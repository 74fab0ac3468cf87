// The "Saved for offline" sheet's state against the app's file cache in the test's private
// cache folder: what it lists, deletes and totals, and cancelling a save on loopback.
#include "AwaitTask.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include "Library/FileCache.h"
#include "Media/DownloadManager.h"
#include "Media/OfflineMedia.h"
#include "Media/SavedMediaTitles.h"
#include "Student/Home/OfflineStorageState.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// API base written to settings; the two cached API answers in init() live under it and must not be
// listed as saved media.
const QString apiBase = QStringLiteral("http://school.test/crm/api");
// Media addresses cached in init(); when no title was remembered, the sheet shows the last path
// segment instead.
const QString algebra = QStringLiteral("http://media.test/videos/algebra-1.mp4");
const QString episode = QStringLiteral("http://media.test/audio/episode-7.mp3");

// Reads one role from every row in row order, so a whole column can be compared at once.
QStringList column(const OfflineCopiesModel *model, int role)
{
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->data(model->index(row), role).toString();
    return values;
}

} // namespace

class tst_OfflineStorageState : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestHome::identify();
        // The API base written here is the prefix that init() uses for the cached API answers.
        TestHome::writeSettings(apiBase);
    }

    // Rebuilds the cache before every test. It removes every stored file and remembered title,
    // stores two API answers, then stores two media files one day apart so that algebra is the
    // newest.
    void init()
    {
        FileCache &cache = FileCache::instance();
        for (const FileCache::StoredFile &file : cache.storedFiles())
            cache.remove(file.key);
        SavedMediaTitles::keepOnly({});
        // The answers kept for offline reading are no saved media.
        cache.put(apiBase + QStringLiteral("/student/subject-list"), "[]", 24h);
        cache.put(apiBase + QStringLiteral("/student/my-profile#account=5f"), "{}", 24h);
        m_now = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
        // The cache reads time from this clock, so changing m_now between puts gives each entry
        // its own save time.
        cache.setClock([this] { return m_now; });
        cache.put(episode, QByteArray(2048, 'e'), 24h);
        // One day later, so algebra (1024 bytes) sorts above episode (2048 bytes) in a
        // newest-first list.
        m_now = m_now.addDays(1);
        cache.put(algebra, QByteArray(1024, 'v'), 24h);
    }

    void cleanup()
    {
        // Restores the wall clock, because the lambda installed in init() refers to this object's
        // m_now.
        FileCache::instance().setClock([] { return QDateTime::currentDateTimeUtc(); });
    }

    void listsSavedMediaNewestFirstWithTheirTotal()
    {
        OfflineStorageState storage;
        storage.refresh();

        // Only the two media rows appear, with algebra first as the newer save.
        QCOMPARE(column(storage.copies(), OfflineCopiesModel::TitleRole),
            (QStringList { QStringLiteral("algebra-1.mp4"), QStringLiteral("episode-7.mp3") }));
        QCOMPARE(
            column(storage.copies(), OfflineCopiesModel::AddressRole), (QStringList { algebra, episode }));
        const QStringList details = column(storage.copies(), OfflineCopiesModel::DetailRole);
        QVERIFY2(
            details.value(0).startsWith(QStringLiteral("1.0 kB · saved Mar ")), qPrintable(details.value(0)));
        QVERIFY2(
            details.value(1).startsWith(QStringLiteral("2.0 kB · saved Mar ")), qPrintable(details.value(1)));
        // 1024 + 2048 = 3072 bytes, shown as 3.0 kB.
        QCOMPARE(storage.totalText(), QStringLiteral("Total: 3.0 kB"));
        QVERIFY(storage.freeText().startsWith(QStringLiteral("Free on this disk: ")));
        QVERIFY(!storage.empty());
    }

    void titlesTheCopiesWereSavedWithAreShown_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        // Remembered titles are trimmed and capped at SavedMediaTitles::maxLength; an empty title,
        // or the text null, falls back to the file name.
        QTest::newRow("a title") << "Algebra, part 1"
                                 << "Algebra, part 1";
        QTest::newRow("padded") << "  Algebra  "
                                << "Algebra";
        QTest::newRow("none") << ""
                              << "algebra-1.mp4";
        QTest::newRow("null") << "null"
                              << "algebra-1.mp4";
        QTest::newRow("too long") << QString(500, u'x') << QString(SavedMediaTitles::maxLength, u'x');
    }

    void titlesTheCopiesWereSavedWithAreShown()
    {
        QFETCH(QString, given);
        QFETCH(QString, shown);
        SavedMediaTitles::remember(algebra, given);
        OfflineStorageState storage;
        storage.refresh();

        // Row 0 is algebra, the newest copy.
        QCOMPARE(storage.copies()->index(0).data(OfflineCopiesModel::TitleRole).toString(), shown);
    }

    void deletingRemovesTheCopyItsTitleAndUpdatesTheTotal()
    {
        SavedMediaTitles::remember(algebra, QStringLiteral("Algebra, part 1"));
        OfflineStorageState storage;
        storage.refresh();

        // Removing row 0 deletes the algebra copy and forgets its title, while episode stays
        // stored.
        storage.remove(0);

        QCOMPARE(OfflineMedia::titleOf(algebra), QString());
        QVERIFY(!OfflineMedia::isStored(algebra));
        QVERIFY(OfflineMedia::isStored(episode));
        QCOMPARE(column(storage.copies(), OfflineCopiesModel::AddressRole), QStringList { episode });
        QCOMPARE(storage.totalText(), QStringLiteral("Total: 2.0 kB"));

        // After the second removal the list is empty and the total reads zero bytes.
        storage.remove(0);
        QVERIFY(storage.empty());
        QCOMPARE(storage.totalText(), QStringLiteral("Total: 0 bytes"));
    }

    void rowsOutOfRangeDoNothing()
    {
        OfflineStorageState storage;
        storage.refresh();

        // Negative and past-the-end rows, and cancelling a row that is not saving, all leave both
        // copies and the row count as they were.
        storage.remove(-1);
        storage.remove(2);
        storage.cancel(0);

        QCOMPARE(storage.copies()->rowCount(), 2);
        QVERIFY(OfflineMedia::isStored(algebra));
    }

    void aRunningSaveIsListedAndCanBeCancelled()
    {
        TestHttpServer server;
        ScriptedResponse slow;
        // 300000 bytes in 10000-byte pieces every 20 ms takes about 600 ms, long enough for
        // progress to show and for the cancel to land mid-download.
        slow.body = QByteArray(300000, 's');
        slow.headers = { { "Content-Type", "video/mp4" }, { "ETag", "\"s1\"" } };
        slow.pieceSize = 10000;
        slow.pieceInterval = 20ms;
        server.respond(QStringLiteral("/videos/slow.mp4"), slow);
        const QString url = server.url(QStringLiteral("/videos/slow.mp4"));
        OfflineStorageState storage;
        storage.refresh();

        // The running save is expected to appear as row 0, ahead of the stored copies, with its
        // address, its title and progress above zero.
        QCoro::Task<QString> save = OfflineMedia::save(url, QStringLiteral("Fractions"));
        QTRY_VERIFY(
            storage.copies()->data(storage.copies()->index(0), OfflineCopiesModel::ProgressRole).toDouble()
            > 0);
        const QModelIndex first = storage.copies()->index(0);
        QCOMPARE(first.data(OfflineCopiesModel::AddressRole).toString(), url);
        QCOMPARE(first.data(OfflineCopiesModel::TitleRole).toString(), QStringLiteral("Fractions"));
        QVERIFY(first.data(OfflineCopiesModel::SavingRole).toBool());
        QVERIFY(first.data(OfflineCopiesModel::DetailRole).toString().startsWith(QStringLiteral("Saving… ")));
        // Three rows: the running save plus the two stored copies.
        QCOMPARE(storage.copies()->rowCount(), 3);

        storage.cancel(0);

        // The cancelled save must fail with SaveError::Cancelled rather than return a copy.
        try {
            awaitTask(std::move(save));
            QFAIL("the cancelled save gave a copy");
        } catch (const SaveError &error) {
            QCOMPARE(error.reason(), SaveError::Cancelled);
        }
        QVERIFY(!DownloadManager::instance()->isRunning(url));
        // Afterwards only the two stored copies remain, and the title given to the save is not
        // kept.
        QCOMPARE(
            column(storage.copies(), OfflineCopiesModel::AddressRole), (QStringList { algebra, episode }));
        QCOMPARE(OfflineMedia::titleOf(url), QString());
    }

private:
    // Time returned by the cache's clock; init() advances it between puts.
    QDateTime m_now;
};

QTEST_GUILESS_MAIN(tst_OfflineStorageState)
#include "tst_OfflineStorageState.moc"
