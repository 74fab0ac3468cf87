/*
 * Exercises the podcast subject state against a loopback school set up by ApiTestRig, with
 * FakeAudioBackend objects in place of real playback. Each test builds a School, which scripts the
 * activity endpoint, two audio files and a two-episode list. It then opens a fresh state through
 * open(), which sets a course with subject id 11, hands over the school's player factory and calls
 * start(). Results are read back from the requests each fake back end recorded, the activity
 * events posted to the school, console lines and the download cache. Going offline is simulated by
 * making the connectivity probe answer 503.
 */
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "FakeAudioBackend.h"
#include "Library/JsonRecord.h"
#include "Library/Navigator.h"
#include "Media/DownloadManager.h"
#include "Student/Podcasts/PodcastSubjectState.h"

#include <QFileInfo>
#include <QtTest>

using namespace std::chrono_literals;

// A podcast subject's playlist and player against a school on loopback, with a fake audio
// back end: selection, events, the player panel, the exam and feedback ways out, and
// playing offline from the file cache.
class TestPodcastSubjectState : public QObject {
    Q_OBJECT
private:
    const QString episodesEndpoint = QStringLiteral("/student/podcasts/information/11");
    const QString activityEndpoint = QStringLiteral("/student/activity/add");

    // A school with two episodes whose audio lies at "/media/1.mp3" and "/media/2.mp3".
    struct School {
        // Each audio body names its own file, so a copy played later from the cache can be matched
        // byte for byte to the file it came from.
        School()
        {
            rig.respond(
                QStringLiteral("/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
            for (const char *file : { "/media/1.mp3", "/media/2.mp3" }) {
                ScriptedResponse audio;
                audio.headers = { { "Content-Type", "audio/mpeg" } };
                audio.body = QByteArray("ID3 audio of ") + file;
                rig.server.respond(QLatin1String(file), audio);
            }
            rig.respond(
                QStringLiteral("/student/podcasts/information/11"), ScriptedResponse::json(episodes()));
        }
        // Returns the absolute loopback URL of episode n, the same string written into audio_url,
        // so tests can compare it with setSource requests and cache lookups.
        QString audio(int n) const { return rig.server.url(QStringLiteral("/media/%1.mp3").arg(n)); }
        QByteArray episodes() const
        {
            // The first arg(501) fills both %1 placeholders, giving id 501 and sub_title "Part
            // 501". The following two-argument arg then fills %2 with the title and %3 with the
            // audio URL.
            const QString record = QStringLiteral(
                R"({"id":%1,"title":"%2","sub_title":"Part %1","video_cover_image":null,"audio_url":"%3",)"
                R"("subject_name":"Science Talks","subject_id":11,"grade_id":3,"allowed_time":10,)"
                R"("load_q_per_exam":3,"passing_marks":50})");
            // Builds the envelope with two records: 501 "How Plants Make Food" on /media/1.mp3 and
            // 502 "Why the Sky Is Blue" on /media/2.mp3.
            return QStringLiteral(R"({"status":"success","data":[%1,%2]})")
                .arg(record.arg(501).arg(QStringLiteral("How Plants Make Food"), audio(1)),
                    record.arg(502).arg(QStringLiteral("Why the Sky Is Blue"), audio(2)))
                .toUtf8();
        }
        // Keeps only the activity posts whose "key" field matches, such as "LISTEN_AUDIO" or
        // "VIEW_SUBJECT", in the order they arrived.
        QList<RecordedRequest> events(const QString &key) const
        {
            QList<RecordedRequest> found;
            for (const RecordedRequest &request : rig.requestsTo(QStringLiteral("/student/activity/add")))
                if (request.field(QStringLiteral("key")) == key)
                    found << request;
            return found;
        }
        // Only the probe fails here; the API and media routes still answer, so tests that need the
        // audio gone also script a 404 for it.
        void goOffline()
        {
            rig.server.respond(QStringLiteral("/probe"), ScriptedResponse::html("down", 503));
        }

        ApiTestRig rig;
        // Holds the back ends in creation order; as QPointer entries they become null once a state
        // destroys its player.
        QList<QPointer<FakeAudioBackend>> backends;
        AudioPlayerFactory factory { [this] {
            auto backend = std::make_unique<FakeAudioBackend>();
            backends << backend.get();
            return backend;
        } };
    };

    // Returns an owning pointer so a test can end the state by leaving a scope or by calling
    // reset().
    static std::unique_ptr<PodcastSubjectState> open(School &school)
    {
        auto state = std::make_unique<PodcastSubjectState>();
        state->setCourse(
            Course(QStringLiteral("Science Talks"), QStringLiteral("Podcast 2 Episodes"), 0, 11));
        state->setAudioPlayers(&school.factory);
        state->start();
        return state;
    }

private slots:
    void firstEpisodePlaysByItselfOnce()
    {
        School school;
        auto state = open(school);
        // Row 0 is chosen without any call from the test once the list arrives.
        QTRY_COMPARE(state->selectedIndex(), 0);
        QCOMPARE(school.backends.size(), 1);
        FakeAudioBackend *backend = school.backends.constFirst();
        // The exact start sequence is volume first, then the network URL of episode 1, then play.
        QTRY_COMPARE(backend->requests, (QStringList { "volume 1", "setSource " + school.audio(1), "play" }));
        QTRY_VERIFY(state->isPlaying());
        QVERIFY(state->showsPlayer());
        QCOMPARE(state->selectedEpisode().toMap().value("id").toInt(), 501);
        QVERIFY(school.rig.console.has(QStringLiteral("Audio list fetched successfully")));

        QTRY_COMPARE(school.events("LISTEN_AUDIO").size(), 1);
        const RecordedRequest listen = school.events("LISTEN_AUDIO").constFirst();
        QCOMPARE(listen.field("subject_name"), QStringLiteral("Science Talks"));
        QCOMPARE(listen.field("audio"), QStringLiteral("How Plants Make Food"));
        QTRY_COMPARE(school.events("VIEW_SUBJECT").size(), 1);
        QCOMPARE(school.events("VIEW_SUBJECT").constFirst().field("subject_name"),
            QStringLiteral("Science Talks"));
        // Fetched once per opening, selected once.
        QTest::qWait(300);
        QCOMPARE(school.rig.requestsTo(episodesEndpoint).size(), 1);
        QCOMPARE(school.events("LISTEN_AUDIO").size(), 1);
    }

    void tappingTheSelectedRowRestartsIt()
    {
        School school;
        auto state = open(school);
        QTRY_COMPARE(school.events("LISTEN_AUDIO").size(), 1);
        FakeAudioBackend *backend = school.backends.constFirst();
        // The test waits until episode 1 is in the cache, so the replay below can be checked for
        // not downloading it again.
        QTRY_VERIFY(state->isStored(school.audio(1)));
        // The recorded requests are cleared so that only the requests from the reselection are
        // compared.
        backend->requests.clear();

        state->selectPodcast(0);
        // Reselecting the same row sets the source and plays again without another volume request,
        // and the position returns to 0.
        QTRY_COMPARE(backend->requests, (QStringList { "setSource " + school.audio(1), "play" }));
        QCOMPARE(state->position(), 0);
        QTRY_COMPARE(school.events("LISTEN_AUDIO").size(), 2);
        // Stored once: the second play did not download it again.
        QTest::qWait(200);
        QCOMPARE(school.rig.server.requestsTo(QStringLiteral("/media/1.mp3")).size(), 1);
    }

    void anEpisodeHeardOnlinePlaysAgainOffline()
    {
        School school;
        {
            // The inner scope plays episode 1 online so it gets cached; the state and its player
            // end with the scope.
            auto state = open(school);
            QTRY_VERIFY(state->isStored(school.audio(1)));
            QCOMPARE(state->storedUrls(), QStringList { school.audio(1) });
            QVERIFY(!state->isStored(school.audio(2)));
        }
        school.goOffline();
        // With the probe down and the media route answering 404, the only way episode 1 can play
        // is from the cached copy.
        school.rig.server.respond(QStringLiteral("/media/1.mp3"), ScriptedResponse::html("gone", 404));
        auto state = open(school);
        QTRY_COMPARE(state->selectedIndex(), 0);
        QVERIFY(state->isStored(school.audio(1))); // marked from the start
        // The second opening made a new back end, so the last one in the list is the one to check.
        FakeAudioBackend *backend = school.backends.constLast();
        // Three requests (volume, setSource, play) are expected, and the source is a local file
        // whose bytes equal the body served online.
        QTRY_COMPARE(backend->requests.size(), 3);
        QCOMPARE(backend->requests.at(2), QStringLiteral("play"));
        QVERIFY(backend->source.isLocalFile());
        QFile copy(backend->source.toLocalFile());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("ID3 audio of /media/1.mp3"));
        QVERIFY(state->showsPlayer());
    }

    void offlineWithoutACopyKeepsWhatPlays()
    {
        School school;
        auto state = open(school);
        QTRY_VERIFY(state->isStored(school.audio(1)));
        FakeAudioBackend *backend = school.backends.constFirst();
        // A snapshot of the requests so far, used to show that selecting the uncached episode
        // sends nothing to the player.
        const QStringList before = backend->requests;
        school.goOffline();
        school.rig.server.respond(QStringLiteral("/media/2.mp3"), ScriptedResponse::html("gone", 404));

        state->selectPodcast(1);
        // selectedIndex reads 1 at once, then returns to 0 once the state finds that no offline
        // copy exists.
        QCOMPARE(state->selectedIndex(), 1);
        QTRY_COMPARE(school.events("LISTEN_AUDIO").size(), 2);
        QTRY_VERIFY(school.rig.console.has(QStringLiteral("No offline copy of the episode: ")));
        // Panel, exam and audio stay together on the episode that plays, with a notice.
        QVERIFY(school.rig.console.has(QStringLiteral("ERROR: This episode is not available offline.")));
        QCOMPARE(backend->requests, before);
        QCOMPARE(state->selectedIndex(), 0);
        QCOMPARE(state->selectedEpisode().toMap().value("id").toInt(), 501);
        QCOMPARE(state->examArguments().value("tutorial").value<JsonRecord>().value("id").toInt(), 501);
        QVERIFY(state->showsPlayer());
    }

    // An episode whose audio cannot be played still has its panel and exam, and the one
    // before it does not play on under them.
    void anEpisodeWithoutUsableAudioKeepsItsPanel_data()
    {
        QTest::addColumn<QString>("audio");
        QTest::newRow("missing") << "null";
        QTest::newRow("a local file") << R"("file:///etc/passwd")";
        QTest::newRow("relative") << R"("media/2.mp3")";
    }

    void anEpisodeWithoutUsableAudioKeepsItsPanel()
    {
        QFETCH(QString, audio);
        School school;
        QByteArray list = school.episodes();
        // The quoted URL is replaced together with its quotes, so the "missing" row leaves a bare
        // JSON null, while the other rows leave a string.
        list.replace(("\"" + school.audio(2) + "\"").toUtf8(), audio.toUtf8());
        school.rig.respond(episodesEndpoint, ScriptedResponse::json(list));
        auto state = open(school);
        QTRY_VERIFY(state->isPlaying());
        FakeAudioBackend *backend = school.backends.constFirst();
        backend->requests.clear();

        state->selectPodcast(1);
        QTRY_VERIFY(school.rig.console.has(QStringLiteral("The episode has no audio to play: ")));
        // The playing episode is paused and the source is set to an empty URL, which shows as
        // "setSource " with nothing after it.
        QCOMPARE(backend->requests, (QStringList { "pause", "setSource " }));
        QVERIFY(state->showsPlayer());
        QCOMPARE(state->selectedIndex(), 1);
        QCOMPARE(state->examArguments().value("tutorial").value<JsonRecord>().value("id").toInt(), 502);
    }

    void aMissingSubtitleReadsNull()
    {
        // textOf gives the text "null" for an absent key and the stored value otherwise.
        QCOMPARE(PodcastSubjectState::textOf(QVariantMap { { "title", "T" } }, "sub_title"),
            QStringLiteral("null"));
        QCOMPARE(PodcastSubjectState::textOf(QVariantMap { { "sub_title", "Part 1" } }, "sub_title"),
            QStringLiteral("Part 1"));
    }

    // Online on a network that cannot reach the media host: the stored copy plays.
    void aFailedStreamFallsBackOnTheStoredCopy()
    {
        School school;
        auto state = open(school);
        QTRY_VERIFY(state->isStored(school.audio(1)));
        FakeAudioBackend *backend = school.backends.constFirst();
        backend->requests.clear();

        // A stream error after episode 1 is cached makes the state set the local copy as source
        // and play it, which is two requests.
        emit backend->errorOccurred(QStringLiteral("Could not resolve host"));
        QTRY_COMPARE(backend->requests.size(), 2);
        QVERIFY(backend->source.isLocalFile());
        QCOMPARE(backend->requests.constLast(), QStringLiteral("play"));
        // The copy failing as well ends it: nothing loops.
        emit backend->errorOccurred(QStringLiteral("Could not decode"));
        // After a second error the count stays at 2, which shows there is no further retry.
        QTest::qWait(100);
        QCOMPARE(backend->requests.size(), 2);
    }

    void aNewerEpisodeCancelsTheOlderStore()
    {
        School school;
        ScriptedResponse slow;
        slow.headers = { { "Content-Type", "audio/mpeg" }, { "ETag", "\"e1\"" } };
        // 400000 bytes in 4000-byte pieces every 20 ms come to 100 pieces over about two seconds,
        // so the download is still running when episode 2 is selected.
        slow.body = QByteArray(400000, 'a');
        slow.pieceSize = 4000;
        slow.pieceInterval = 20ms;
        school.rig.server.respond(QStringLiteral("/media/1.mp3"), slow);
        auto state = open(school);
        DownloadManager *downloads = DownloadManager::instance();
        QTRY_VERIFY(downloads->isRunning(school.audio(1)));

        state->selectPodcast(1);
        QTRY_VERIFY(state->isStored(school.audio(2)));
        // The cancelled download leaves no part file and is not logged as a storage failure.
        QTRY_VERIFY(!downloads->isRunning(school.audio(1)));
        QVERIFY(!state->isStored(school.audio(1)));
        QVERIFY(!QFile::exists(downloads->partPath(school.audio(1))));
        QVERIFY(!school.rig.console.has(QStringLiteral("could not be stored")));
    }

    void offlineBeforeAnythingPlayedShowsNoPanel()
    {
        School school;
        // The list comes while the probe answers; the first episode's play finds it down.
        school.rig.server.respondInTurn(QStringLiteral("/probe"),
            { ScriptedResponse::html("<html></html>"), ScriptedResponse::html("down", 503) });
        school.rig.server.respond(QStringLiteral("/media/1.mp3"), ScriptedResponse::html("gone", 404));
        auto state = open(school);
        QTRY_COMPARE(state->selectedIndex(), 0);
        QTRY_VERIFY(school.rig.console.has(QStringLiteral("No offline copy of the episode: ")));
        QVERIFY(!state->playerVisible());
        QVERIFY(!state->showsPlayer());
        // Only the volume request reached the player: no source was set and nothing played.
        QCOMPARE(school.backends.constFirst()->requests, QStringList { "volume 1" });
    }

    // A list shown from its stored copy is read again once the network answers, and the
    // visit is not told to the school a second time.
    void aStoredListIsReadAgainWhenTheNetworkComesBack()
    {
        School school;
        {
            // The online opening stores the list; the offline opening below shows it from that
            // stored copy.
            auto online = open(school);
            QTRY_COMPARE(online->episodes()->value().toList().size(), 2);
        }
        school.goOffline();
        auto state = open(school);
        QTRY_COMPARE(state->episodes()->value().toList().size(), 2);
        QTRY_COMPARE(school.events("VIEW_SUBJECT").size(), 2);
        // The number of list reads so far, so the re-read after reconnecting can be counted
        // exactly.
        const qsizetype reads = school.rig.requestsTo(episodesEndpoint).size();

        school.rig.server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html>up</html>"));
        // Once the probe answers, the connectivity check makes the open state fetch the list one
        // more time.
        awaitTask(school.rig.client().checkInternetConnection());

        QTRY_COMPARE(school.rig.requestsTo(episodesEndpoint).size(), reads + 1);
        QTest::qWait(200);
        // After the extra wait VIEW_SUBJECT is still at 2, one per opening, with none added by the
        // re-read.
        QCOMPARE(school.events("VIEW_SUBJECT").size(), 2);
        QCOMPARE(state->episodes()->value().toList().size(), 2);
    }

    void aRefusalGivesAnEmptyList()
    {
        School school;
        school.rig.respond(
            episodesEndpoint, ScriptedResponse::json(R"({"status":"error","data":"Not subscribed"})"));
        auto state = open(school);
        // An error status ends as Finished with an empty list rather than Failed, and both
        // messages reach the console.
        QTRY_COMPARE(state->episodes()->status(), Fetch::Finished);
        QCOMPARE(state->episodes()->value().toList(), QVariantList());
        QVERIFY(school.rig.console.has(QStringLiteral("ERROR: Not subscribed")));
        QVERIFY(school.rig.console.has(QStringLiteral("Error fetching subject list: Not subscribed")));
        QTest::qWait(200);
        // With no rows nothing is selected (-1) and no player panel shows.
        QCOMPARE(state->selectedIndex(), -1);
        QVERIFY(!state->showsPlayer());
    }

    void badListsFail_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // Each row pairs a response body and HTTP status with the exact error text the fetch
        // should report.
        QTest::newRow("no answer") << QByteArray("{}") << 500
                                   << "Unable to connect to server. Please check your internet connection.";
        QTest::newRow("not an envelope")
            << QByteArray("[]") << 200 << "Invalid response format received from server";
        QTest::newRow("data not a list") << QByteArray(R"({"status":"success","data":"none"})") << 200
                                         << "The episode list is not a list: none";
        QTest::newRow("title not text") << QByteArray(R"({"status":"success","data":[{"title":7}]})") << 200
                                        << "An episode's \"title\" is not text: 7";
        QTest::newRow("episode not an object") << QByteArray(R"({"status":"success","data":[null]})") << 200
                                               << "An episode is not an object: null";
    }

    void badListsFail()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        School school;
        school.rig.respond(episodesEndpoint, ScriptedResponse::json(body, status));
        auto state = open(school);
        QTRY_COMPARE(state->episodes()->status(), Fetch::Failed);
        // QTEST compares the fetch error with the row's "error" column.
        QTEST(state->episodes()->error(), "error");
    }

    void sliderFollowsTheHeartbeatExceptWhileDragged()
    {
        School school;
        auto state = open(school);
        QTRY_VERIFY(state->isPlaying());
        FakeAudioBackend *backend = school.backends.constFirst();
        emit backend->durationChanged(90s);
        emit backend->positionChanged(5000ms);
        QTRY_COMPARE(state->position(), 5000);
        // 90 s is 90000 ms and reads "01:30"; 5000 ms reads "00:05".
        QCOMPARE(state->duration(), 90000);
        QCOMPARE(state->positionText(), QStringLiteral("00:05"));
        QCOMPARE(state->durationText(), QStringLiteral("01:30"));
        backend->requests.clear();

        // The fake does not move after a seek, so both skips start from 5000: +10000 gives 15000,
        // and -10000 gives -5000, which is clamped to 0.
        state->skip(PodcastSubjectState::skipMs);
        state->skip(-PodcastSubjectState::skipMs);
        state->setDragging(true);
        // The fractional drag value is truncated, so the slider and the later seek both use 30000.
        state->dragTo(30000.7);
        emit backend->positionChanged(6000ms);
        QTRY_COMPARE(state->position(), 6000);
        QCOMPARE(state->sliderPosition(), 30000); // the heartbeat does not move a dragged slider
        QCOMPARE(backend->requests, (QStringList { "seek 15000", "seek 0" })); // never before the start
        state->setDragging(false);
        // The seek is sent only when dragging ends.
        QCOMPARE(backend->requests.constLast(), QStringLiteral("seek 30000"));
        QCOMPARE(state->sliderPosition(), 30000);

        // An unknown duration resets the state's duration to 0.
        emit backend->durationChanged(std::nullopt);
        QTRY_COMPARE(state->duration(), 0);
    }

    void playPauseFollowsThePlayer()
    {
        School school;
        auto state = open(school);
        QTRY_VERIFY(state->isPlaying());
        state->togglePlay();
        QTRY_VERIFY(!state->isPlaying());
        state->togglePlay();
        QTRY_VERIFY(state->isPlaying());
        // mid(3) skips the volume, setSource and play sent at start, leaving just the two toggles.
        QCOMPARE(school.backends.constFirst()->requests.mid(3), (QStringList { "pause", "play" }));
    }

    void startExamPausesAndHandsOverTheHighlightedRecord()
    {
        School school;
        auto state = open(school);
        QTRY_VERIFY(state->isPlaying());
        state->selectPodcast(1);
        QTRY_COMPARE(school.events("LISTEN_AUDIO").size(), 2);
        FakeAudioBackend *backend = school.backends.constFirst();
        QTRY_COMPARE(backend->requests.constLast(), QStringLiteral("play"));

        state->startExam();
        // The pause is checked without waiting, so it must be requested inside startExam itself.
        QCOMPARE(backend->requests.constLast(), QStringLiteral("pause"));
        QTRY_VERIFY(!state->isPlaying());
        const QVariantMap arguments = state->examArguments();
        QCOMPARE(arguments.keys(), QStringList { "tutorial" });
        // The exam gets the selected row's fields wrapped in a JsonRecord under the single key
        // "tutorial".
        QCOMPARE(arguments.value("tutorial").value<JsonRecord>().fields(),
            state->episodes()->value().toList().at(1).toMap());
        QTRY_COMPARE(school.events("START_EXAM").size(), 1);
        QCOMPARE(
            school.events("START_EXAM").constFirst().field("audio"), QStringLiteral("Why the Sky Is Blue"));
        QCOMPARE(
            school.events("START_EXAM").constFirst().field("subject_name"), QStringLiteral("Science Talks"));
        // Still paused afterwards: nothing plays it again.
        QTest::qWait(200);
        QCOMPARE(backend->requests.constLast(), QStringLiteral("pause"));
    }

    void feedbackTakesTheSelectedRecordIfAny()
    {
        School school;
        ScriptedResponse slow = ScriptedResponse::json(school.episodes());
        // The list is delayed by 400 ms so the first feedback request comes before any episode is
        // selected and carries no arguments.
        slow.delay = 400ms;
        school.rig.respond(episodesEndpoint, slow);
        auto state = open(school);
        QSignalSpy pushes(Navigator::instance(), &Navigator::pushRequested);
        state->submitYourFeedback();
        QTRY_COMPARE(pushes.size(), 1);
        QCOMPARE(Navigator::screenName(pushes.at(0).at(0).toUrl()), QStringLiteral("FeedbackController"));
        QCOMPARE(pushes.at(0).at(1).toMap(), QVariantMap());

        QTRY_COMPARE(state->selectedIndex(), 0);
        state->submitYourFeedback();
        QTRY_COMPARE(pushes.size(), 2);
        // Once row 0 is selected, the push carries its fields under "record".
        QCOMPARE(pushes.at(1).at(1).toMap().value("record").value<JsonRecord>().fields(),
            state->selectedEpisode().toMap());
    }

    void volumeGoesToThePlayer()
    {
        School school;
        auto state = open(school);
        FakeAudioBackend *backend = school.backends.constFirst();
        // The starting 1.0 comes from the "volume 1" request sent before the source.
        QCOMPARE(backend->volume, 1.0);
        state->setVolume(0.3);
        QCOMPARE(state->volume(), 0.3);
        QCOMPARE(backend->volume, 0.3);
        state->maximumVolume();
        QCOMPARE(state->volume(), 1.0);
        QCOMPARE(backend->volume, 1.0);
    }

    void aClosedScreenDisposesItsPlayerAndIsNotTouched()
    {
        School school;
        auto state = open(school);
        QTRY_VERIFY(state->isPlaying());
        QPointer<FakeAudioBackend> backend = school.backends.constFirst();
        QPointer<AudioPlayerInterface> player = state->audioPlayer();
        // This position change is emitted just before the state is destroyed, so its delivery must
        // not touch the deleted state.
        emit backend->positionChanged(7000ms); // on its way to the screen
        state.reset();
        // The back end is gone as soon as the state is destroyed, while the player interface may
        // go later, hence the wait.
        QVERIFY(!backend); // released at once
        QTRY_VERIFY(!player);
    }

    void formatTime_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("just under a second") << qint64(999) << "00:00";
        QTest::newRow("a minute and five") << qint64(65'000) << "01:05";
        // Hours are dropped and the seconds are truncated: 3723000 ms is 3723 s, or 1 h 2 min 3 s,
        // which reads "02:03"; 999 ms is 0 s.
        QTest::newRow("hours dropped: 1:02:03") << qint64(3'723'000) << "02:03";
        QTest::newRow("1:05:07") << qint64(3'907'000) << "05:07";
        QTest::newRow("59:59.999") << qint64(3'599'999) << "59:59";
    }

    void formatTime()
    {
        QFETCH(qint64, ms);
        QTEST(PodcastSubjectState::formatTime(ms), "text");
    }
};

QTEST_MAIN(TestPodcastSubjectState)
#include "tst_PodcastSubjectState.moc"
