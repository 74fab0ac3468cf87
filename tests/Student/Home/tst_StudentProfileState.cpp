/*
 * Tests the profile screen's state in two parts. The static sectionsOf turns one decoded record
 * into headed sections of label/value rows. load() fetches the profile and must end Failed with a
 * fixed message whenever the answer carries no usable record. A test rig or a local server scripts
 * the my-profile endpoint, and load() is expected to be pending at once and to settle later.
 */
#include "ApiTestRig.h"
#include "Student/Home/StudentProfileState.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QJsonDocument>
#include <QtTest>

// The profile: which answers show the three cards, and what each row shows.
class TestStudentProfileState : public QObject {
    Q_OBJECT
private:
    // Parses the JSON into QVariant form, the same shape that sectionsOf is given.
    static QVariant decoded(const QByteArray &json) { return QJsonDocument::fromJson(json).toVariant(); }

    // "Heading/Label" -> value, over all the rows of all the sections.
    static QMap<QString, QString> shownRows(const QVariantList &sections)
    {
        // Keys join heading and label, so equal labels under different headings stay apart; a
        // repeated key keeps only the last value.
        QMap<QString, QString> rows;
        for (const QVariant &section : sections) {
            const QVariantMap map = section.toMap();
            for (const QVariant &row : map.value(QStringLiteral("rows")).toList())
                rows.insert(map.value(QStringLiteral("heading")).toString() + u'/'
                        + row.toMap().value("label").toString(),
                    row.toMap().value("value").toString());
        }
        return rows;
    }

private slots:
    void rowsShowTheRecord()
    {
        const QVariantList sections = StudentProfileState::sectionsOf(decoded(R"({
            "user_id":"STU-17","first_name":"Ana","last_name":"Lind","gender":"F","address":"1 Way",
            "parent_first_name":"Eva","parent_last":"Lind","parent_gender":"F","parent_address":"1 Way",
            "parent_city":"Oslo","grade_name":7,"start_date":"2024-01-01","end_date":null}
        )")
                                                                          .toMap());
        const QMap<QString, QString> rows = shownRows(sections);
        // 15 rows over the three sections; user_id appears twice, once as User ID and once as
        // Login ID.
        QCOMPARE(rows.size(), 15);
        QCOMPARE(rows.value("Student Information/User ID"), QStringLiteral("STU-17"));
        QCOMPARE(rows.value("Enrolment Information/Login ID"), QStringLiteral("STU-17"));
        QCOMPARE(rows.value("Parent Information/Last Name"), QStringLiteral("Lind"));
        QCOMPARE(rows.value("Enrolment Information/Start Date"), QStringLiteral("2024-01-01"));
        // Values as received in their text form; a missing key or a null shows nothing.
        QCOMPARE(rows.value("Enrolment Information/Grade"), QStringLiteral("7"));
        QCOMPARE(rows.value("Enrolment Information/End Date"), QString());
        QCOMPARE(rows.value("Student Information/City"), QString());
    }

    void noProfileRecord_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");

        // An empty data list, a fail status with data, a 500, a bare null and a non-object record
        // must each fail the load.
        QTest::newRow("empty list") << QByteArray(R"({"status":"success","data":[]})") << 200;
        QTest::newRow("refused") << QByteArray(R"({"status":"fail","data":[{"user_id":"1"}]})") << 200;
        QTest::newRow("no answer") << QByteArray("{}") << 500;
        QTest::newRow("bare null") << QByteArray("null") << 200;
        QTest::newRow("record not an object") << QByteArray(R"({"status":"success","data":["x"]})") << 200;
    }

    void noProfileRecord()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        ApiTestRig rig;
        rig.respond(QStringLiteral("/student/my-profile"), ScriptedResponse::json(answer, status));
        StudentProfileState state;
        state.load();
        // QTRY waits for the asynchronous load to settle.
        QTRY_COMPARE(state.profile()->status(), Fetch::Failed);
        QCOMPARE(state.profile()->error(), QStringLiteral("Unable to load profile"));
    }

    void loadShowsTheStateOfTheRequest()
    {
        TestHttpServer server;
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        server.respond(QStringLiteral("/crm/api/student/my-profile"),
            ScriptedResponse::json(R"({"status":"success","data":[]})"));
        TestHome::writeSettings(server.url(QStringLiteral("/crm/api")), server.url(QStringLiteral("/probe")));
        StudentProfileState state;
        state.load();
        // pending() is true right after load(), before the server has answered.
        QVERIFY(state.profile()->pending());
        QTRY_COMPARE(state.profile()->status(), Fetch::Failed);
        QCOMPARE(state.profile()->error(), QStringLiteral("Unable to load profile"));
    }
};

QTEST_GUILESS_MAIN(TestStudentProfileState)
#include "tst_StudentProfileState.moc"
