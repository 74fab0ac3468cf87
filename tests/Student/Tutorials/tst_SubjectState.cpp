/*
 * Unit tests for the subject screen's state object and its helpers, run against an ApiTestRig
 * whose scripted server answers the tutorial list, media and documents. Most tests build a loaded
 * state with loaded(), tap the first tutorial, open its sheet with videoOption and pick a row with
 * chooseOption. They then check sheet rows, signals, console lines, the file cache or the
 * Navigator's push requests. Timers run on ManualClock and connectivity is switched through the
 * rig; tests that put entries in the shared FileCache remove them at the end.
 */
#include "ApiTestRig.h"
#include "AwaitTask.h"

#include "Library/Clock.h"
#include "Library/FileCache.h"
#include "Library/Navigator.h"
#include "Media/DownloadManager.h"
#include "Media/TutorialPlayer.h"
#include "Student/Tutorials/DocumentFiles.h"
#include "Student/Tutorials/PDFScreenState.h"
#include "Student/Tutorials/SubjectState.h"
#include "Student/Tutorials/TutorialApi.h"
#include "Student/Tutorials/TutorialListModel.h"
#include "Student/Tutorials/VideoControls.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QtTest>

// The subject screen's state: the list, the current-card rule, the exam rows, the
// controls' auto-hide, offline saves and deletes, stale copies offline, and documents.
class TestSubjectState : public QObject {
    Q_OBJECT
private:
    // Matches the 5 in endpoint(); the course built in loaded() asks for this subject's list.
    static constexpr qint64 subjectId = 5;

    static QString endpoint() { return QStringLiteral("/student/tutorials/5"); }

    // One tutorial of the rig's server with `extra` JSON members.
    static QByteArray list(const ApiTestRig &rig, const QString &extra)
    {
        // %1 is the rig's video address and %2 is inserted raw before the closing brace, so extra
        // must begin with a comma, as in ,"is_exam":1.
        return QStringLiteral(
            R"({"status":"success","data":[{"id":7,"title":"Fractions","sub_title":"Parts",)"
            R"("subject_name":"Maths","video_url":"%1"%2}]})")
            .arg(rig.server.url(QStringLiteral("/media/fractions.mp4")), extra)
            .toUtf8();
    }

    static std::unique_ptr<SubjectState> loaded(
        ApiTestRig &rig, const QString &extra = QStringLiteral(R"(,"is_exam":1)"))
    {
        rig.respond(endpoint(), ScriptedResponse::json(list(rig, extra)));
        auto state = std::make_unique<SubjectState>();
        state->setCourse(Course(QStringLiteral("Maths"), {}, 0, subjectId));
        state->loadTutorials();
        // Waits for any outcome, not only success, and returns null on timeout, so callers QVERIFY
        // the pointer before using it.
        if (!QTest::qWaitFor([&] { return state->tutorials()->status() != Fetch::Pending; }))
            return nullptr;
        return state;
    }

    static QStringList actions(const SubjectState &state)
    {
        QStringList names;
        // Each sheet row is a map whose action member is the name chooseOption takes.
        for (const QVariant &row : state.sheetRows())
            names << row.toMap().value(QStringLiteral("action")).toString();
        return names;
    }

    static void writePdf(const QString &path)
    {
        // The painter is destroyed before the writer at scope exit, which ends the page and
        // finishes the file.
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Aid"));
    }

private slots:
    // Empties the documents folder once so files from earlier runs cannot satisfy the existence
    // checks below.
    void initTestCase() { QDir(DocumentFiles::folder()).removeRecursively(); }

    void currentCardRule_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<QString>("currentId");
        QTest::addColumn<bool>("current");
        // A number matches its decimal text and text matches text. An other number, 7.5 against 7,
        // an absent id, a null id against the text null, or an empty current id never match.
        QTest::newRow("number and its text") << QVariant(qlonglong(7)) << "7" << true;
        QTest::newRow("text and text") << QVariant(QStringLiteral("7")) << "7" << true;
        QTest::newRow("other number") << QVariant(qlonglong(8)) << "7" << false;
        QTest::newRow("fraction is not the integer") << QVariant(7.5) << "7" << false;
        QTest::newRow("no id") << QVariant() << "7" << false;
        QTest::newRow("null id") << QVariant::fromValue(nullptr) << "null" << false;
        QTest::newRow("nothing current") << QVariant(qlonglong(7)) << "" << false;
    }

    void currentCardRule()
    {
        QFETCH(QVariant, id);
        QFETCH(QString, currentId);
        QFETCH(bool, current);
        QVariantMap record { { QStringLiteral("title"), QStringLiteral("T") } };
        // An invalid value leaves the id out of the record altogether instead of storing an empty
        // one.
        if (id.isValid())
            record.insert(QStringLiteral("id"), id);
        QCOMPARE(TutorialApi::isCurrent(record, currentId), current);
    }

    void examNeedsTheNumberOne_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("exam");
        // Only the JSON number 1 marks an exam; the text "1", 0 and an absent member all give the
        // shorter sheet and a notice from startExam.
        QTest::newRow("number 1") << R"(,"is_exam":1)" << true;
        QTest::newRow("text 1") << R"(,"is_exam":"1")" << false;
        QTest::newRow("number 0") << R"(,"is_exam":0)" << false;
        QTest::newRow("absent") << "" << false;
    }

    void examNeedsTheNumberOne()
    {
        QFETCH(QString, member);
        QFETCH(bool, exam);
        ApiTestRig rig;
        auto state = loaded(rig, member);
        QVERIFY(state);
        QCOMPARE(state->records().size(), 1);
        state->handleVideoTap(0);
        QCOMPARE(state->examBarVisible(), exam);
        state->videoOption(0);
        // With the exam the sheet has these four rows in this order; without it only save and aid.
        const QStringList withExam { "save", "aid", "guide", "history" };
        const QStringList without { "save", "aid" };
        QCOMPARE(actions(*state), exam ? withExam : without);

        QSignalSpy notices(state.get(), &SubjectState::noticeRequested);
        state->startExam();
        // startExam raises no notice when the exam is allowed, and exactly one when it is not.
        QCOMPARE(notices.size(), exam ? 0 : 1);
        if (!exam)
            QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Exam Not Available"));
    }

    // The history gets the id as text: a number that went through QML as a double would
    // be asked for as "7.0".
    void historyGetsTheTutorialIdAsText()
    {
        ApiTestRig rig;
        auto state = loaded(rig);
        QVERIFY(state);
        state->handleVideoTap(0);
        state->videoOption(0);
        // The spy is created before the choice so the push cannot be missed.
        QSignalSpy pushes(Navigator::instance(), &Navigator::pushRequested);
        state->chooseOption(QStringLiteral("history"));
        QTRY_COMPARE(pushes.size(), 1);
        QVERIFY(pushes.at(0).at(0).toUrl().toString().endsWith(QLatin1String("/ExamHistory.qml")));
        const QVariant id = pushes.at(0).at(1).toMap().value(QStringLiteral("tutorialId"));
        // The id must arrive as a string; a double would be asked for as "7.0".
        QCOMPARE(id.typeId(), QMetaType::QString);
        QCOMPARE(id.toString(), QStringLiteral("7"));
        // Still open underneath: the screen hides it while the history is on top.
        QVERIFY(state->sheetOpen());
    }

    void listHeldForTheVisitAndEventsSent()
    {
        ApiTestRig rig;
        rig.respond(
            QStringLiteral("/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
        auto state = loaded(rig);
        QVERIFY(state);
        // A second load in the same visit reuses the held list, so the server still sees only one
        // request.
        state->loadTutorials();
        QTRY_COMPARE(state->tutorials()->status(), Fetch::Finished);
        QCOMPARE(rig.requestsTo(endpoint()).size(), 1);
        // Only this visit's events: one posted by an earlier test may still arrive here.
        const auto viewEvents = [&rig] {
            QList<RecordedRequest> found;
            for (const RecordedRequest &request : rig.requestsTo(QStringLiteral("/student/activity/add")))
                if (request.field(QStringLiteral("key")) == QLatin1String("VIEW_SUBJECT"))
                    found << request;
            return found;
        };
        // One VIEW_SUBJECT for this visit, carrying the course's title Maths.
        QTRY_COMPARE(viewEvents().size(), 1);
        const RecordedRequest event = viewEvents().at(0);
        QCOMPARE(event.field(QStringLiteral("subject_name")), QStringLiteral("Maths"));
        const QVariantMap record = state->records().at(0).toMap();
        // No copy of this video is in the cache, so its record is marked not cached.
        QCOMPARE(record.value(QStringLiteral("isCached")), QVariant(false));
    }

    void refusedListIsEmptyAndNotHeld_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("shown");
        // An error envelope with HTTP 200 finishes with an empty list and logs its data; a 500, or
        // a body that is not an object, ends Failed.
        QTest::newRow("refused") << QByteArray(R"({"status":"error","data":"No subject"})") << 200
                                 << int(Fetch::Finished);
        QTest::newRow("no answer") << QByteArray("{}") << 500 << int(Fetch::Failed);
        QTest::newRow("not an envelope") << QByteArray("[1,2]") << 200 << int(Fetch::Failed);
    }

    void refusedListIsEmptyAndNotHeld()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, shown);
        ApiTestRig rig;
        rig.respond(endpoint(), ScriptedResponse::json(body, status));
        SubjectState state;
        state.setCourse(Course(QStringLiteral("Maths"), {}, 0, subjectId));
        state.loadTutorials();
        QTRY_COMPARE(int(state.tutorials()->status()), shown);
        if (shown == Fetch::Finished) {
            QCOMPARE(state.tutorials()->value().toList().size(), 0);
            QVERIFY(rig.console.has(QStringLiteral("ERROR: No subject")));
        }
        // None of the outcomes is held, so loading again asks the server a second time.
        state.loadTutorials();
        QTRY_COMPARE(rig.requestsTo(endpoint()).size(), 2);
    }

    void formatDuration_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // Below an hour the form is mm:ss; from 3600 an unpadded hour field appears, so 3725 s (1
        // h 2 min 5 s) reads 1:02:05.
        QTest::newRow("0") << qint64(0) << "00:00";
        QTest::newRow("65") << qint64(65) << "01:05";
        QTest::newRow("3599") << qint64(3599) << "59:59";
        QTest::newRow("3600") << qint64(3600) << "1:00:00";
        QTest::newRow("3725") << qint64(3725) << "1:02:05";
        QTest::newRow("36000") << qint64(36000) << "10:00:00";
    }

    void formatDuration()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        // Adding 999 ms to each whole second shows the fraction is dropped, not rounded: 65999 ms
        // still reads 01:05.
        QCOMPARE(VideoControls::formatDuration(qreal(seconds * 1000 + 999)), text);
    }

    void controlsHideAfterThreeSeconds()
    {
        // Timers planned by the controls are counted by pending() and fire only as advance() moves
        // time, which the exact-millisecond checks below rely on.
        ManualClock clock;
        VideoControls controls;
        QVERIFY(controls.controlsVisible());
        QVERIFY(!controls.hideTimerRunning());
        controls.tapPicture(); // hides: they were shown
        QVERIFY(!controls.controlsVisible());
        // Hiding plans no timer.
        QCOMPARE(clock.pending(), 0);
        controls.tapPicture(); // shows, and plans the hiding
        QVERIFY(controls.controlsVisible());
        // Still shown at 2999 ms and hidden at 3000, so the delay is exactly three seconds.
        clock.advance(std::chrono::milliseconds(2999));
        QVERIFY(controls.controlsVisible());
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(!controls.controlsVisible());
    }

    void secondTapHidesAtOnceAndCancels()
    {
        ManualClock clock;
        VideoControls controls;
        controls.tapPicture();
        controls.tapPicture();
        clock.advance(std::chrono::milliseconds(1000));
        // A tap while the controls are shown hides them at once and drops the planned hide, so
        // five more seconds change nothing.
        controls.tapPicture();
        QVERIFY(!controls.controlsVisible());
        QCOMPARE(clock.pending(), 0);
        QVERIFY(!controls.hideTimerRunning());
        clock.advance(std::chrono::milliseconds(5000));
        QVERIFY(!controls.controlsVisible());
    }

    void leavingWhileTheTimerRuns()
    {
        ManualClock clock;
        auto state = std::make_unique<SubjectState>();
        state->controls()->tapPicture();
        state->controls()->tapPicture();
        QCOMPARE(clock.pending(), 1);
        // Destroying the state withdraws its pending hide timer, so advancing afterwards fires
        // nothing on the freed controls.
        state.reset();
        QCOMPARE(clock.pending(), 0);
        clock.advance(std::chrono::milliseconds(4000));
    }

    void muteToggle()
    {
        VideoControls controls;
        // 0.3 shows volume_down; muting sets 0 and unmuting restores 1.0, not the earlier 0.3.
        controls.setVolume(0.3);
        QCOMPARE(controls.volumeIcon(), QStringLiteral("volume_down"));
        controls.toggleMute();
        QCOMPARE(controls.volume(), 0.0);
        QCOMPARE(controls.volumeIcon(), QStringLiteral("volume_off"));
        controls.toggleMute();
        QCOMPARE(controls.volume(), 1.0);
        QCOMPARE(controls.volumeIcon(), QStringLiteral("volume_up"));
    }

    void saveThenDeleteThenSaveAgain()
    {
        ApiTestRig rig;
        rig.server.respond(
            QStringLiteral("/media/fractions.mp4"), ScriptedResponse::html(QByteArray(20000, 'v')));
        auto state = loaded(rig);
        QVERIFY(state);
        const QString url = rig.server.url(QStringLiteral("/media/fractions.mp4"));
        state->handleVideoTap(0);
        state->videoOption(0);
        QCOMPARE(actions(*state).first(), QStringLiteral("save"));
        state->chooseOption(QStringLiteral("save"));
        // Choosing save closes the sheet at once while the download goes on, logging its start
        // and, later, its completion.
        QVERIFY(!state->sheetOpen());
        QTRY_VERIFY(rig.console.has(QStringLiteral("SUCCESS: Video saved is now available offline")));
        QVERIFY(rig.console.has(QStringLiteral("SUCCESS: We are saving your video offline")));
        // Polled because the cached flag turns true only when the download has finished.
        QTRY_COMPARE(state->cachedFlags(), QVariantList { true });

        state->videoOption(0);
        QCOMPARE(actions(*state).first(), QStringLiteral("delete"));
        // Delete takes effect at once: the cache entry and flags change before chooseOption
        // returns, and the sheet offers save again.
        state->chooseOption(QStringLiteral("delete"));
        QVERIFY(rig.console.has(QStringLiteral("ERROR: Video Deleted offline")));
        QVERIFY(!SubjectState::isUrlCached(url));
        QCOMPARE(state->cachedFlags(), QVariantList { false });
        state->videoOption(0);
        QCOMPARE(actions(*state).first(), QStringLiteral("save"));
    }

    // The cards' model: a row per record with its saved mark from the file cache, and the
    // current mark moving between rows by the current-card rule.
    void cardsCarryTheirOwnMarks()
    {
        ApiTestRig rig;
        const QString saved = rig.server.url(QStringLiteral("/media/saved.mp4"));
        // Only the first tutorial's video is cached; the second has no video_url and the text id
        // "8".
        FileCache::instance().put(saved, "video", std::chrono::hours(1));
        rig.respond(endpoint(),
            ScriptedResponse::json(
                QStringLiteral(R"({"status":"success","data":[{"id":7,"title":"Fractions",)"
                               R"("video_url":"%1"},{"id":"8","title":"Decimals"}]})")
                    .arg(saved)
                    .toUtf8()));
        SubjectState state;
        state.setCourse(Course(QStringLiteral("Maths"), {}, 0, subjectId));
        state.loadTutorials();
        QTRY_COMPARE(state.tutorials()->status(), Fetch::Finished);
        TutorialListModel *cards = state.cards();
        QCOMPARE(cards->rowCount(), 2);
        QCOMPARE(state.cachedFlags(), (QVariantList { true, false }));
        const auto at
            = [cards](int row, TutorialListModel::Role role) { return cards->index(row).data(role); };
        QCOMPARE(at(0, TutorialListModel::SavedRole).toBool(), true);
        // A missing video_url reads as the text null.
        QCOMPARE(at(1, TutorialListModel::VideoUrlRole).toString(), QStringLiteral("null"));
        QCOMPARE(at(1, TutorialListModel::TutorialRole).toMap().value(QStringLiteral("title")).toString(),
            QStringLiteral("Decimals"));

        QSignalSpy changes(cards, &QAbstractItemModel::dataChanged);
        // The two moves, from none to 8 and from 8 to 7, emit three dataChanged signals in all.
        cards->setCurrentId(QStringLiteral("8"));
        QCOMPARE(cards->currentRow(), 1);
        QCOMPARE(at(1, TutorialListModel::CurrentRole).toBool(), true);
        cards->setCurrentId(QStringLiteral("7"));
        QCOMPARE(at(0, TutorialListModel::CurrentRole).toBool(), true);
        QCOMPARE(at(1, TutorialListModel::CurrentRole).toBool(), false);
        QCOMPARE(changes.size(), 3);
        cards->setCurrentId(QString());
        // With no current id there is no current row, reported as -1.
        QCOMPARE(cards->currentRow(), -1);
        FileCache::instance().remove(saved);
    }

    // How a save ends is told, and the sheet offers to try again after a failure.
    void saveOutcomesAreTold_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("firstRow");
        // A whole save offers removal next; a 404 or a size beyond the free space logs its own
        // error and offers a retry.
        QTest::newRow("saved") << "whole"
                               << "SUCCESS: Video saved is now available offline"
                               << "Remove this video from device storage";
        QTest::newRow("refused") << "404"
                                 << "ERROR: The video could not be saved offline. Please try again."
                                 << "Saving failed. Tap to try again.";
        QTest::newRow("larger than the free space") << "huge"
                                                    << "ERROR: Not enough disk space to save this video."
                                                    << "Saving failed. Tap to try again.";
    }

    void saveOutcomesAreTold()
    {
        QFETCH(QString, answer);
        QFETCH(QString, told);
        QFETCH(QString, firstRow);
        ApiTestRig rig;
        ScriptedResponse video
            = ScriptedResponse::html(QByteArray(20000, 'v'), answer == QLatin1String("404") ? 404 : 200);
        // The parts folder must exist before its free space can be measured.
        QDir().mkpath(FileCache::instance().partsFolder());
        if (answer == QLatin1String("huge"))
            video.headers << qMakePair(QByteArray("Content-Length"),
                QByteArray::number(
                    QStorageInfo(FileCache::instance().partsFolder()).bytesAvailable() + (qint64(1) << 32)));
        rig.server.respond(QStringLiteral("/media/fractions.mp4"), video);
        auto state = loaded(rig);
        QVERIFY(state);
        const QString url = rig.server.url(QStringLiteral("/media/fractions.mp4"));
        state->videoOption(0);
        state->chooseOption(QStringLiteral("save"));
        QTRY_VERIFY(rig.console.has(told));
        // Only the whole answer leaves a cached copy, and every outcome removes the partial file.
        QCOMPARE(SubjectState::isUrlCached(url), answer == QLatin1String("whole"));
        QVERIFY(!QFile::exists(DownloadManager::instance()->partPath(url)));
        state->videoOption(0);
        QCOMPARE(
            state->sheetRows().constFirst().toMap().value(QStringLiteral("subtitle")).toString(), firstRow);
        FileCache::instance().remove(url);
    }

    void aRunningSaveCanBeCancelled()
    {
        ApiTestRig rig;
        ScriptedResponse slow = ScriptedResponse::html(QByteArray(400000, 'v'));
        slow.headers << qMakePair(QByteArray("ETag"), QByteArray("\"v1\""));
        // 400000 bytes in 4000-byte pieces every 20 ms is 100 pieces over about two seconds, long
        // enough to cancel part way.
        slow.pieceSize = 4000;
        slow.pieceInterval = std::chrono::milliseconds(20);
        rig.server.respond(QStringLiteral("/media/fractions.mp4"), slow);
        auto state = loaded(rig);
        QVERIFY(state);
        const QString url = rig.server.url(QStringLiteral("/media/fractions.mp4"));
        DownloadManager *downloads = DownloadManager::instance();
        state->videoOption(0);
        state->chooseOption(QStringLiteral("save"));
        // Waits until some bytes are on disk so the cancel hits a running save.
        QTRY_VERIFY(QFileInfo(downloads->partPath(url)).size() > 0);
        state->videoOption(0);
        QCOMPARE(actions(*state).first(), QStringLiteral("cancel"));
        QVERIFY(state->sheetRows()
                    .constFirst()
                    .toMap()
                    .value(QStringLiteral("subtitle"))
                    .toString()
                    .startsWith(QStringLiteral("Saving offline… ")));

        // Cancel closes the sheet, stops the download, deletes the partial file, caches nothing
        // and logs no save error.
        state->chooseOption(QStringLiteral("cancel"));
        QVERIFY(!state->sheetOpen());
        QTRY_VERIFY(!downloads->isRunning(url));
        QVERIFY(!QFile::exists(downloads->partPath(url)));
        QVERIFY(!SubjectState::isUrlCached(url));
        QVERIFY(!rig.console.has(QStringLiteral("ERROR: The video could not be saved")));
        state->videoOption(0);
        QCOMPARE(actions(*state).first(), QStringLiteral("save"));
    }

    // Online on a network that cannot reach the media host: the saved copy plays.
    void aFailedStreamFallsBackOnTheSavedCopy()
    {
        ApiTestRig rig;
        // The stream answers 404 while a saved copy exists, so playback must move from the stream
        // to the file.
        rig.server.respond(QStringLiteral("/media/fractions.mp4"), ScriptedResponse::html("gone", 404));
        auto state = loaded(rig);
        QVERIFY(state);
        const QString url = rig.server.url(QStringLiteral("/media/fractions.mp4"));
        const QString file = FileCache::instance().put(url, "saved copy", std::chrono::hours(1));
        state->handleVideoTap(0);
        // Up to 20 s, since the stream has to fail before the fallback starts.
        QTRY_COMPARE_WITH_TIMEOUT(
            state->player() ? state->player()->source() : QUrl(), QUrl::fromLocalFile(file), 20000);
        // The stream was tried first: online, the stream is what plays.
        QVERIFY(!rig.server.requestsTo(QStringLiteral("/media/fractions.mp4")).isEmpty());
        QVERIFY(rig.console.has(QStringLiteral("The stream failed; playing the saved copy of ") + url));
        FileCache::instance().remove(url);
    }

    void staleCopyPlaysOffline()
    {
        ApiTestRig rig;
        auto state = loaded(rig);
        QVERIFY(state);
        const QString url = rig.server.url(QStringLiteral("/media/fractions.mp4"));
        // A zero lifetime makes the copy stale at once; offline it still plays and the server is
        // never asked.
        const QString file = FileCache::instance().put(url, "old copy", std::chrono::seconds(0));
        rig.connectivity.types = QSet<ConnectionType> { ConnectionType::None };
        state->handleVideoTap(0);
        QTRY_VERIFY(state->player());
        QCOMPARE(state->player()->source(), QUrl::fromLocalFile(file));
        QCOMPARE(rig.server.requestsTo(QStringLiteral("/media/fractions.mp4")).size(), 0);

        // Online the stream is used even with a copy (the copy follows only when the
        // stream fails, as this one does: the server has no such video).
        QList<QUrl> sources;
        // Records each new player's source, so the first one chosen online can be checked even
        // after the fallback replaces it.
        connect(
            state.get(), &SubjectState::playerChanged, this, [&] { sources << state->player()->source(); });
        rig.connectivity.types = QSet<ConnectionType> { ConnectionType::Ethernet };
        state->handleVideoTap(0);
        QTRY_VERIFY(!sources.isEmpty());
        QCOMPARE(sources.constFirst(), QUrl(url));
        FileCache::instance().remove(url);
    }

    void newerTapWins()
    {
        ApiTestRig rig;
        auto state = loaded(rig);
        QVERIFY(state);
        ScriptedResponse slowProbe = ScriptedResponse::html("<html></html>");
        slowProbe.delay = std::chrono::milliseconds(300);
        // The first /probe answer is held 300 ms, so the first tap is still waiting when
        // connectivity goes offline and the second tap begins.
        rig.server.respondInTurn(
            QStringLiteral("/probe"), { slowProbe, ScriptedResponse::html("<html></html>") });
        state->handleVideoTap(0);
        rig.connectivity.types = QSet<ConnectionType> { ConnectionType::None };
        // Offline without a copy: this tap plays nothing, and the older one must not either.
        state->handleVideoTap(0);
        // 600 ms outlasts the held answer; the older tap must not create a player after the newer
        // one chose none.
        QTest::qWait(600);
        QVERIFY(!state->player());
    }

    // Offline, a tap on a tutorial with no saved copy says so instead of doing nothing.
    void offlineTapWithoutASavedCopySaysSo()
    {
        ApiTestRig rig;
        auto state = loaded(rig);
        QVERIFY(state);
        QSignalSpy snack(state.get(), &SubjectState::snackBarRequested);
        rig.connectivity.types = QSet<ConnectionType> { ConnectionType::None };

        state->handleVideoTap(0);

        // Exactly one snack message, and no player is created.
        QTRY_COMPARE(snack.size(), 1);
        QCOMPARE(
            snack.first().first().toString(), QStringLiteral("This video is not saved for offline viewing."));
        QVERIFY(!state->player());
    }

    void onlyWebUrlsArePlayed()
    {
        ApiTestRig rig;
        auto state = loaded(rig, QStringLiteral(R"(,"is_exam":1)"));
        QVERIFY(state);
        // An http source is set first; the file: request must leave it in place and log the
        // refusal.
        state->changeVideo(QUrl(QStringLiteral("http://127.0.0.1:1/x.mp4")));
        QCoro::Task<void> play = state->playVideo(QStringLiteral("file:///etc/passwd"));
        // awaitTask drives the coroutine to its end before the source is checked.
        awaitTask(std::move(play));
        QCOMPARE(state->player()->source(), QUrl(QStringLiteral("http://127.0.0.1:1/x.mp4")));
        QVERIFY(rig.console.has(QStringLiteral("Video address cannot be played: file:///etc/passwd")));
    }

    void documents_data()
    {
        QTest::addColumn<QString>("documentUrl");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<QString>("fileName");
        // A null or empty address raises the Video AID notice. A trailing slash, an encoded ../,
        // an encoded backslash or a file: URL saves nothing. A valid name is saved under its
        // decoded form even when the server answers 404 or HTML.
        QTest::newRow("null") << "null" << true << false << "";
        QTest::newRow("empty") << "\"\"" << true << false << "";
        QTest::newRow("ends with a slash") << "\"SERVER/docs/\"" << false << false << "";
        QTest::newRow("escapes the folder") << "\"SERVER/docs/..%2Fnotes.pdf\"" << false << false << "";
        QTest::newRow("backslash") << "\"SERVER/docs/a%5Cb.pdf\"" << false << false << "";
        QTest::newRow("a local file") << "\"file:///etc/hosts\"" << false << false << "";
        QTest::newRow("pdf") << "\"SERVER/docs/aid.pdf\"" << false << true << "aid.pdf";
        QTest::newRow("404 is kept") << "\"SERVER/docs/missing.pdf\"" << false << true << "missing.pdf";
        QTest::newRow("html page is kept")
            << "\"SERVER/docs/page%20one.pdf\"" << false << true << "page one.pdf";
    }

    void documents()
    {
        QFETCH(QString, documentUrl);
        QFETCH(bool, dialog);
        QFETCH(bool, viewer);
        QFETCH(QString, fileName);
        ApiTestRig rig;
        QTemporaryDir pdfs;
        writePdf(pdfs.filePath(QStringLiteral("aid.pdf")));
        QFile pdf(pdfs.filePath(QStringLiteral("aid.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        rig.server.respond(QStringLiteral("/docs/aid.pdf"), ScriptedResponse::html(pdf.readAll()));
        rig.server.respond(
            QStringLiteral("/docs/page%20one.pdf"), ScriptedResponse::html("<html>Sorry</html>"));
        // SERVER is replaced by the rig's address, which is known only once the rig exists.
        documentUrl.replace(QStringLiteral("SERVER"), rig.server.url());
        // The address is inserted as raw JSON, so the rows quote strings themselves and null stays
        // bare.
        auto state = loaded(rig, QStringLiteral(R"(,"is_exam":1,"document_url":%1)").arg(documentUrl));
        QVERIFY(state);
        state->handleVideoTap(0);
        QSignalSpy notices(state.get(), &SubjectState::noticeRequested);
        QSignalSpy pushes(Navigator::instance(), &Navigator::pushRequested);
        state->videoOption(0);
        state->chooseOption(QStringLiteral("aid"));
        QVERIFY(!state->sheetOpen());
        QVERIFY(rig.console.has(QStringLiteral("=== VIDEO AID ===")));
        QVERIFY(rig.console.has(QStringLiteral("Document URL: ")));
        QCOMPARE(notices.size(), dialog ? 1 : 0);
        if (dialog) {
            QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Video AID"));
            return;
        }
        if (!viewer) {
            QTRY_VERIFY(
                rig.console.has(QStringLiteral("ERROR: Error loading document: Error parsing asset file!")));
            QVERIFY(rig.console.has(QStringLiteral("createFileOfPdfUrl ERROR: ")));
            QVERIFY(rig.console.has(QStringLiteral("Error with Video AID: Error parsing asset file!")));
            // No file with notes in its name may appear, so the escaping name wrote nothing
            // anywhere in the folder.
            QCOMPARE(
                QDir(DocumentFiles::folder()).entryList(QDir::Files).filter(QStringLiteral("notes")).size(),
                0);
            QCOMPARE(pushes.size(), 0);
            return;
        }
        QTRY_COMPARE(pushes.size(), 1);
        // Saved directly in the documents folder under the decoded last segment, so page%20one.pdf
        // becomes page one.pdf.
        const QString path = DocumentFiles::folder() + QLatin1Char('/') + fileName;
        QCOMPARE(pushes.at(0).at(1).toMap().value(QStringLiteral("path")).toString(), path);
        QVERIFY(QFile::exists(path));
        QVERIFY(rig.console.has(QStringLiteral("Video AID file created: ") + path));
        QVERIFY(rig.console.has(QStringLiteral("File exists: true")));

        PDFScreenState screen;
        screen.setPath(path);
        // Loading right after setPath; only the real PDF reaches Ready, while the 404 body and the
        // HTML page end Failed with a message.
        QCOMPARE(screen.view(), PDFScreenState::Loading);
        const bool isPdf = fileName == QLatin1String("aid.pdf");
        QTRY_COMPARE(screen.view(), isPdf ? PDFScreenState::Ready : PDFScreenState::Failed);
        if (!isPdf)
            QVERIFY(!screen.failure().isEmpty());
    }

    // A link planted in the documents folder is replaced, never written through.
    void aDocumentIsNeverWrittenThroughALink()
    {
        ApiTestRig rig;
        rig.server.respond(QStringLiteral("/docs/linked.pdf"), ScriptedResponse::html("new document"));
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
        file.close();
        QVERIFY(QDir().mkpath(DocumentFiles::folder()));
        const QString path = DocumentFiles::folder() + QStringLiteral("/linked.pdf");
        QFile::remove(path);
        // A symbolic link at the target name points at a file outside the folder.
        QVERIFY(QFile::link(victim, path));

        const QString saved = awaitTask(
            DocumentFiles::createFileOfPdfUrl(rig.server.url(QStringLiteral("/docs/linked.pdf"))));

        // The saved path is the link's path, yet what stands there now is a plain file with the
        // new contents, and the outside file keeps its own.
        QCOMPARE(saved, path);
        QVERIFY(!QFileInfo(path).isSymLink());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("new document"));
        QFile untouched(victim);
        QVERIFY(untouched.open(QIODevice::ReadOnly));
        QCOMPARE(untouched.readAll(), QByteArray("precious"));
    }

    void viewerWithoutPath()
    {
        ConsoleCapture console;
        PDFScreenState screen;
        // An empty path goes straight to NoFile without waiting and logs exactly these three
        // lines.
        screen.setPath(QString());
        QCOMPARE(screen.view(), PDFScreenState::NoFile);
        QCOMPARE(console.lines(),
            QStringList({ "========== PDFScreen initState ==========", "PDF Path: ", "Platform: windows" }));
    }
};

QTEST_MAIN(TestSubjectState)
#include "tst_SubjectState.moc"
