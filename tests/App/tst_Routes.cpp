#include "ApiTestRig.h"
#include "DecodedJson.h"
#include "Library/JsonRecord.h"
#include "Library/JsonText.h"
#include "Library/Navigator.h"
#include "Library/Routes.h"
#include "Student/Home/Course.h"
#include "Student/Tutorials/SubjectState.h"
#include "TestQml.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// Every route of the navigator leads to a screen that can be made: its file is in the
// module, it compiles, and it is created with the arguments its openers hand over.
class TestRoutes : public QObject {
    Q_OBJECT
private:
    // What the screens that take arguments are opened with, as their openers hand them over.
    static QVariantMap argumentsOf(const QString &route)
    {
        const QVariant tutorial = decodedRecord(R"({"id":1,"title":"Fractions","subject_name":"Maths"})");
        const QVariant course = QVariant::fromValue(
            Course(QStringLiteral("Maths"), QStringLiteral("Tutorial 1 | Exam 0"), 0, 1));
        const QHash<QString, QVariantMap> table {
            { QStringLiteral("Subject"), { { QStringLiteral("course"), course } } },
            { QStringLiteral("PodcastSubject"), { { QStringLiteral("course"), course } } },
            { QStringLiteral("FeedbackController"), { { QStringLiteral("record"), tutorial } } },
            { QStringLiteral("StartYourExam"), { { QStringLiteral("tutorial"), tutorial } } },
            { QStringLiteral("Test"), { { QStringLiteral("tutorial"), tutorial } } },
            { QStringLiteral("ExamHistory"), { { QStringLiteral("tutorialId"), QStringLiteral("1") } } },
            { QStringLiteral("ExamLog"), { { QStringLiteral("studentId"), QStringLiteral("17") } } },
        };
        return table.value(route);
    }

    // A record as the school sends it, handed over as the openers hand it over.
    static QVariant decodedRecord(const QByteArray &json)
    {
        return QVariant::fromValue(DecodedJson::record(json));
    }

private slots:
    void cleanup()
    {
        m_engine.reset();
        m_rig.reset();
    }

    void everyRouteOpens_data()
    {
        QTest::addColumn<QString>("route");
        for (const QString &route : Routes::all())
            if (route != QLatin1String("/fullscreen"))
                QTest::newRow(qPrintable(route)) << route;
    }

    void everyRouteOpens()
    {
        QFETCH(QString, route);
        // A screen that reads a missing argument or a property it does not have says so here.
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("Error|is not defined|non-existent|Unable to assign")));
        open(route, argumentsOf(route));
    }

    // Opened only over a subject screen, whose player it shows; over a subject that has not
    // played yet there is no player, and the page and its controls read none without a word.
    // The screen's state gets the record as the school sent it: an integer id stays an
    // integer (sent as "42", not "42.0") and a 25.0 stays 25.0.
    void recordsKeepTheirValuesThroughTheHandOver_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("argument");
        QTest::newRow("feedback") << "FeedbackController"
                                  << "record";
        QTest::newRow("exam set-up") << "StartYourExam"
                                     << "tutorial";
        QTest::newRow("exam") << "Test"
                              << "tutorial";
    }

    void recordsKeepTheirValuesThroughTheHandOver()
    {
        QFETCH(QString, route);
        QFETCH(QString, argument);
        const QVariant record = decodedRecord(R"({"id":42,"passing_marks":25.0,"allowed_time":"30"})");
        QQuickItem *screen = open(route, { { argument, record } });
        QVERIFY(screen);
        QObject *state = nullptr;
        for (QObject *child : screen->findChildren<QObject *>()) {
            const int index = child->metaObject()->indexOfProperty(qPrintable(argument));
            if (index >= 0 && child != screen
                && child->metaObject()->property(index).metaType() == QMetaType::fromType<JsonRecord>())
                state = child;
        }
        QVERIFY(state);
        const JsonRecord received = state->property(qPrintable(argument)).value<JsonRecord>();
        QCOMPARE(JsonText::of(received.value(QStringLiteral("id"))), QStringLiteral("42"));
        QCOMPARE(JsonText::of(received.value(QStringLiteral("passing_marks"))), QStringLiteral("25.0"));
        QCOMPARE(received, record.value<JsonRecord>());
    }

    void fullScreenPageOpensOverASubject()
    {
        QTest::failOnWarning(QRegularExpression(
            QStringLiteral("Error|is not defined|non-existent|Unable to assign|of null|undefined")));
        SubjectState subject;
        open(QStringLiteral("/fullscreen"), { { QStringLiteral("subject"), QVariant::fromValue(&subject) } });
        // The page goes before the subject it shows.
        m_engine.reset();
    }

private:
    // Opens the screen in a shell of its own, which lives until the next open.
    QQuickItem *open(const QString &route, const QVariantMap &arguments)
    {
        m_rig.reset();
        m_engine.reset();
        m_rig = std::make_unique<ApiTestRig>();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        if (!TestQml::show(*m_engine) || m_engine->rootObjects().size() != 1) {
            QTest::qFail("The shell did not start", __FILE__, __LINE__);
            return nullptr;
        }
        QObject *window = m_engine->rootObjects().constFirst();

        const QUrl url = Navigator::screenUrl(route);
        if (url.isEmpty() || Navigator::screenName(url) != route) {
            QTest::qFail(qPrintable(route + QStringLiteral(" has no screen")), __FILE__, __LINE__);
            return nullptr;
        }
        QQmlComponent component(m_engine.get(), url);
        if (!component.isReady()) {
            QTest::qFail(qPrintable(component.errorString()), __FILE__, __LINE__);
            return nullptr;
        }
        QVariant pushed;
        QMetaObject::invokeMethod(window, "open", Q_RETURN_ARG(QVariant, pushed), Q_ARG(QVariant, url),
            Q_ARG(QVariant, QVariant(arguments)));
        auto *screen = pushed.value<QQuickItem *>();
        if (!screen)
            QTest::qFail(qPrintable(route + QStringLiteral(" was not created")), __FILE__, __LINE__);
        return screen;
    }

    std::unique_ptr<ApiTestRig> m_rig;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

QTEST_MAIN(TestRoutes)
#include "tst_Routes.moc"
