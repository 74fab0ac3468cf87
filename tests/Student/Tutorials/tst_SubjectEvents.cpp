/*
 * Checks that each action on the subject screen posts exactly one activity event with the expected
 * key and fields, in order. Each row scripts the tutorial list, the video and both documents on
 * the rig's server, loads the list and taps the first tutorial. It then either starts the exam or
 * opens the options sheet and picks the row's action. The recorded requests to the activity path
 * are filtered by key and compared as an ordered list of pairs.
 */
#include "ApiTestRig.h"

#include "Library/FileCache.h"
#include "Student/Tutorials/SubjectState.h"

#include <QtTest>

// Every activity event of the subject screen, each with its key and its members in the
// order sent. Apart from "VIEW_SUBJECT" (the course's title) the members come from the
// current tutorial: its "subject_name" and its "title".
class TestSubjectEvents : public QObject {
    Q_OBJECT
private:
    using Fields = QList<QPair<QString, QString>>;

    static QString activity() { return QStringLiteral("/student/activity/add"); }

    // The events with `key` that reached the server.
    static QList<RecordedRequest> events(const ApiTestRig &rig, const QString &key)
    {
        // Filtering by key leaves out other events of the same visit, such as the visit event
        // itself.
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : rig.requestsTo(activity()))
            if (request.field(QStringLiteral("key")) == key)
                found << request;
        return found;
    }

private slots:
    void eachEventWithItsMembers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("key");
        // Two rows expect DOCUMENT_DOWNLOAD; each row builds its own rig, so neither sees the
        // other's request.
        QTest::newRow("a tutorial is played") << "play"
                                              << "WATCH_VIDEO";
        QTest::newRow("the exam bar") << "exam"
                                      << "START_EXAM";
        QTest::newRow("Exam History") << "history"
                                      << "CHECK_EXAM_HISTORY";
        QTest::newRow("Video AID") << "aid"
                                   << "DOCUMENT_DOWNLOAD";
        QTest::newRow("Resource Guide") << "guide"
                                        << "DOCUMENT_DOWNLOAD";
        QTest::newRow("Save Offline") << "save"
                                      << "SAVE_VIDEO_OFFLINE";
        QTest::newRow("Delete offline video") << "delete"
                                              << "REMOVE_OFFLINE_VIDEO";
    }

    void eachEventWithItsMembers()
    {
        QFETCH(QString, action);
        QFETCH(QString, key);
        ApiTestRig rig;
        // The activity path answers success so each post completes.
        rig.respond(activity(), ScriptedResponse::json(R"({"status":"success"})"));
        const QString video = rig.server.url(QStringLiteral("/media/fractions.mp4"));
        rig.server.respond(
            QStringLiteral("/media/fractions.mp4"), ScriptedResponse::html(QByteArray(4000, 'v')));
        rig.server.respond(QStringLiteral("/docs/aid.pdf"), ScriptedResponse::html("%PDF-1.4"));
        rig.server.respond(QStringLiteral("/docs/guide.pdf"), ScriptedResponse::html("%PDF-1.4"));
        // The tutorial has is_exam 1 so the exam can start, and its subject_name Algebra differs
        // from the course title Maths, which shows that the members come from the tutorial.
        rig.respond(QStringLiteral("/student/tutorials/5"),
            ScriptedResponse::json(
                QStringLiteral(R"({"status":"success","data":[{"id":7,"title":"Fractions","is_exam":1,)"
                               R"("subject_name":"Algebra","video_url":"%1","document_url":"%2",)"
                               R"("resource_guide":"%3"}]})")
                    .arg(video, rig.server.url(QStringLiteral("/docs/aid.pdf")),
                        rig.server.url(QStringLiteral("/docs/guide.pdf")))
                    .toUtf8()));
        // Delete needs a saved copy to remove, so the cache holds one for an hour under the
        // video's address.
        if (action == QLatin1String("delete"))
            FileCache::instance().put(video, "saved copy", std::chrono::hours(1));
        SubjectState state;
        state.setCourse(Course(QStringLiteral("Maths"), {}, 0, 5));
        state.loadTutorials();
        QTRY_COMPARE(state.tutorials()->status(), Fetch::Finished);
        // Tapping card 0 makes it the current tutorial, whose members every event then carries.
        state.handleVideoTap(0);
        if (action == QLatin1String("exam")) {
            state.startExam();
        } else if (action != QLatin1String("play")) {
            // Opens the sheet for row 0, whose rows carry the action names chosen here.
            state.videoOption(0);
            state.chooseOption(action);
        }

        // Polled because the post is sent asynchronously; exactly one event of this key must
        // arrive.
        QTRY_COMPARE(events(rig, key).size(), 1);
        const Fields sent = events(rig, key).constFirst().fields;
        const Fields expected { { "subject_name", "Algebra" }, { "video", "Fractions" }, { "email", "N/A" },
            { "user_role", "N/A" }, { "user_id", "N/A" }, { "key", key } };
        // Comparing the lists checks order as well as content.
        QCOMPARE(sent, expected);
        // Runs for every row, not only delete, so no copy is left for later tests.
        FileCache::instance().remove(video);
    }
};

QTEST_MAIN(TestSubjectEvents)
#include "tst_SubjectEvents.moc"
