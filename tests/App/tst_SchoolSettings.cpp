#include "AwaitTask.h"
#include "Library/AppSettings.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "NavigatorRequests.h"
#include "SchoolAddress.h"
#include "SchoolSettingsState.h"
#include "SignInState.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(ScriptedResponse)

// The school settings: how a typed address becomes the API base, the one check request,
// what the form says when no school answers, what it writes, the tutor's key kept out of
// sight, and the system-wide settings file beneath the user's own.
class TestSchoolSettings : public QObject {
    Q_OBJECT
private:
    TestHttpServer server;

    static QString settingsPath() { return AppSettings::filePath(); }
    static void removeSettings()
    {
        QFile::remove(settingsPath());
        AppSettings::reload();
    }
    static QString saved(const char *key)
    {
        return QSettings(settingsPath(), QSettings::IniFormat).value(QString::fromLatin1(key)).toString();
    }

    // Saves the form with this school address; gives the screen the navigator was asked for.
    QString save(SchoolSettingsState &state, const QString &address)
    {
        QSignalSpy routes(Navigator::instance(), &Navigator::replaceAllRequested);
        state.setSchoolAddress(address);
        awaitTask(state.submit());
        deliverNavigatorRequests();
        return routes.isEmpty() ? QString() : Navigator::screenName(routes.first().first().toUrl());
    }

private slots:
    void initTestCase() { TestHome::identify(); }

    void init()
    {
        removeSettings();
        server.clearRequests();
        server.respond(QStringLiteral("/crm/api/get-grade"),
            ScriptedResponse::json(R"({"status":"success","data":[{"id":1,"name":"Grade 1"}]})"));
    }

    void apiBase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("base");
        QTest::newRow("bare host") << "school.example.org"
                                   << "https://school.example.org/crm/api";
        QTest::newRow("blanks around") << "  school.example.org \t"
                                       << "https://school.example.org/crm/api";
        QTest::newRow("origin") << "http://school.example.org:8080"
                                << "http://school.example.org:8080/crm/api";
        QTest::newRow("origin with a slash") << "https://school.example.org/"
                                             << "https://school.example.org/crm/api";
        QTest::newRow("the API base") << "https://school.example.org/crm/api"
                                      << "https://school.example.org/crm/api";
        QTest::newRow("the API base with a slash") << "https://school.example.org/crm/api//"
                                                   << "https://school.example.org/crm/api";
        QTest::newRow("a page of the school") << "https://school.example.org/north?x=1#top"
                                              << "https://school.example.org/north/crm/api";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("another scheme") << "ftp://school.example.org"
                                        << "";
        QTest::newRow("a file") << "file:///etc/passwd"
                                << "";
        QTest::newRow("a user name") << "https://ana:secret@school.example.org"
                                     << "";
        QTest::newRow("too long") << QString(SchoolAddress::maxLength + 1, u'a') << "";
    }

    void apiBase()
    {
        QFETCH(QString, typed);
        QTEST(SchoolAddress::apiBase(typed), "base");
    }

    // What the form keeps reads back as itself, also from odd input.
    void apiBaseIsKeptAsItIs_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("slashes and text that is no UTF-8")
            << QString::fromUtf8(QByteArray("L///\xab\xab\xff\xff"));
        QTest::newRow("a page of the school") << "https://school.example.org/north?x=1#top";
        // Each replacement character takes nine characters once encoded.
        QTest::newRow("as long as allowed, then longer once encoded")
            << QStringLiteral("l///") + QString(SchoolAddress::maxLength / 2, QChar(0xfffd));
    }

    void apiBaseIsKeptAsItIs()
    {
        QFETCH(QString, typed);
        const QString base = SchoolAddress::apiBase(typed);
        QCOMPARE(SchoolAddress::apiBase(base), base);
    }

    void noSchoolAddressOpensTheForm()
    {
        QVERIFY(SchoolSettingsState::schoolAddressMissing());
        QSignalSpy routes(Navigator::instance(), &Navigator::replaceAllRequested);
        SignInState signIn;
        signIn.navigateToDashboardIfLoggedIn();
        deliverNavigatorRequests();
        QCOMPARE(routes.size(), 1);
        QCOMPARE(Navigator::screenName(routes.first().first().toUrl()), QStringLiteral("SchoolSettings"));
    }

    void anAnsweringSchoolIsSaved()
    {
        SchoolSettingsState state;
        QVERIFY(!state.hadSchoolAddress());
        // The origin alone, as a person copies it from the browser.
        state.setPhotoUploadAddress(server.url(QStringLiteral("/upload")));
        QCOMPARE(save(state, server.url()), QStringLiteral("SignIn"));
        QCOMPARE(state.errorText(), QString());
        const QList<RecordedRequest> checks = server.requestsTo(QStringLiteral("/crm/api/get-grade"));
        QCOMPARE(checks.size(), 1);
        QCOMPARE(checks.first().method, QByteArray("GET"));
        QVERIFY(checks.first().header("Authorization").isEmpty());
        QCOMPARE(saved("baseUrl"), server.url(QStringLiteral("/crm/api")));
        QCOMPARE(saved("imageUploadUrl"), server.url(QStringLiteral("/upload")));
        QCOMPARE(AppSettings::instance().baseUrl, server.url(QStringLiteral("/crm/api")));
        QVERIFY(!SchoolSettingsState::schoolAddressMissing());
        // The file holds the tutor's key: nobody else may read it.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(settingsPath()) & others, QFileDevice::Permissions());
        QVERIFY(!LoaderOverlay::instance()->isShown());
    }

    void aRefusalIsAnAnswerToo()
    {
        server.respond(QStringLiteral("/crm/api/get-grade"),
            ScriptedResponse::json(R"({"status":"error","message":"no grades"})"));
        SchoolSettingsState state;
        QCOMPARE(save(state, server.url(QStringLiteral("/crm/api"))), QStringLiteral("SignIn"));
    }

    void noSchoolAnswers_data()
    {
        QTest::addColumn<ScriptedResponse>("response");
        QTest::newRow("a web page") << ScriptedResponse::html("<html>Welcome</html>");
        QTest::newRow("not found") << ScriptedResponse::json(R"({"status":"error"})", 404);
        QTest::newRow("JSON that is no envelope") << ScriptedResponse::json("[1, 2]");
        QTest::newRow("the connection drops")
            << ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders);
    }

    void noSchoolAnswers()
    {
        QFETCH(ScriptedResponse, response);
        server.respond(QStringLiteral("/crm/api/get-grade"), response);
        SchoolSettingsState state;
        QCOMPARE(save(state, server.url()), QString());
        QCOMPARE(state.errorText(), SchoolSettingsState::noSchoolText());
        QVERIFY(!state.checking());
        QVERIFY(!QFile::exists(settingsPath()));
        QVERIFY(SchoolSettingsState::schoolAddressMissing());
    }

    void wrongAddressesSendNothing_data()
    {
        QTest::addColumn<QString>("school");
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("error");
        QTest::newRow("no school") << ""
                                   << ""
                                   << "" << SchoolSettingsState::notAnAddressText();
        QTest::newRow("photo upload") << "school.example.org"
                                      << "ftp://x"
                                      << "" << SchoolSettingsState::badPhotoUploadText();
        QTest::newRow("connectivity check")
            << "school.example.org"
            << ""
            << "not an address" << SchoolSettingsState::badConnectivityCheckText();
    }

    void wrongAddressesSendNothing()
    {
        QFETCH(QString, photo);
        QFETCH(QString, check);
        SchoolSettingsState state;
        state.setPhotoUploadAddress(photo);
        state.setConnectivityCheckAddress(check);
        QFETCH(QString, school);
        QCOMPARE(save(state, school), QString());
        QTEST(state.errorText(), "error");
        QCOMPARE(server.requestCount(), 0);
    }

    void theTutorKeyStaysOutOfSight()
    {
        SchoolSettingsState first;
        first.setTutorKey(QStringLiteral(" sk-first "));
        QCOMPARE(save(first, server.url()), QStringLiteral("SignIn"));
        QCOMPARE(saved("chatApiKey"), QStringLiteral("sk-first"));

        // Opened again: the key is known to be there, never handed back; an empty field keeps it.
        SchoolSettingsState again;
        QVERIFY(again.hasSavedTutorKey());
        QVERIFY(again.hadSchoolAddress());
        QCOMPARE(again.tutorKey(), QString());
        QCOMPARE(again.schoolAddress(), server.url(QStringLiteral("/crm/api")));
        QCOMPARE(save(again, again.schoolAddress()), QStringLiteral("SignIn"));
        QCOMPARE(saved("chatApiKey"), QStringLiteral("sk-first"));

        SchoolSettingsState replaced;
        replaced.setTutorKey(QStringLiteral("sk-second"));
        QCOMPARE(save(replaced, replaced.schoolAddress()), QStringLiteral("SignIn"));
        QCOMPARE(AppSettings::instance().chatApiKey, QStringLiteral("sk-second"));
    }

    void otherKeysOfTheFileStay()
    {
        QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
        QSettings(settingsPath(), QSettings::IniFormat)
            .setValue(QStringLiteral("chatCompletionsUrl"), QStringLiteral("http://127.0.0.1:1/v1"));
        SchoolSettingsState state;
        QCOMPARE(save(state, server.url()), QStringLiteral("SignIn"));
        QCOMPARE(saved("chatCompletionsUrl"), QStringLiteral("http://127.0.0.1:1/v1"));
    }

    void theSystemFileIsReadBeneathTheUsers()
    {
        QTemporaryDir system;
        const QString folder = system.filePath(QStringLiteral("Kestrune/kestrune-desktop"));
        QVERIFY(QDir().mkpath(folder));
        {
            QSettings shipped(folder + QStringLiteral("/settings.ini"), QSettings::IniFormat);
            shipped.setValue(
                QStringLiteral("baseUrl"), QStringLiteral("https://shipped.example.org/crm/api"));
            shipped.setValue(
                QStringLiteral("imageUploadUrl"), QStringLiteral("https://shipped.example.org/up"));
        }
        qputenv("XDG_CONFIG_DIRS", system.path().toLocal8Bit());
        QVERIFY(AppSettings::systemFilePaths().contains(folder + QStringLiteral("/settings.ini")));
        AppSettings::reload();
        QCOMPARE(AppSettings::instance().baseUrl, QStringLiteral("https://shipped.example.org/crm/api"));
        QVERIFY(!SchoolSettingsState::schoolAddressMissing());

        // The user's own file wins key by key.
        QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
        QSettings(settingsPath(), QSettings::IniFormat)
            .setValue(QStringLiteral("baseUrl"), QStringLiteral("https://own.example.org/crm/api"));
        AppSettings::reload();
        QCOMPARE(AppSettings::instance().baseUrl, QStringLiteral("https://own.example.org/crm/api"));
        QCOMPARE(AppSettings::instance().imageUploadUrl, QStringLiteral("https://shipped.example.org/up"));
        qunsetenv("XDG_CONFIG_DIRS");
        AppSettings::reload();
    }
};

QTEST_GUILESS_MAIN(TestSchoolSettings)
#include "tst_SchoolSettings.moc"
