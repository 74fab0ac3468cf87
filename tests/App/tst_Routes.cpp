#include "ApiTestRig.h"
#include "Library/Navigator.h"
#include "Library/Routes.h"
#include "Student/Home/Course.h"
#include "Student/Tutorials/SubjectState.h"
#include "TestQml.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// Every route of the navigator leads to a screen that can be made: its file is in the
// module, it compiles, and it is created with the arguments its openers hand over.
class TestRoutes : public QObject {
    Q_OBJECT
private:
    // What the screens that take arguments are opened with, as their openers hand them over.
    static QVariantMap argumentsOf(const QString &route)
    {
        const QVariantMap tutorial { { QStringLiteral("id"), 1 },
            { QStringLiteral("title"), QStringLiteral("Fractions") },
            { QStringLiteral("subject_name"), QStringLiteral("Maths") } };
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

private slots:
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
    void fullScreenPageOpensOverASubject()
    {
        QTest::failOnWarning(QRegularExpression(
            QStringLiteral("Error|is not defined|non-existent|Unable to assign|of null|undefined")));
        SubjectState subject;
        open(QStringLiteral("/fullscreen"), { { QStringLiteral("subject"), QVariant::fromValue(&subject) } });
    }

private:
    void open(const QString &route, const QVariantMap &arguments)
    {
        ApiTestRig rig;
        QQmlApplicationEngine engine;
        QVERIFY(TestQml::show(engine));
        QCOMPARE(engine.rootObjects().size(), 1);
        QObject *window = engine.rootObjects().constFirst();

        const QUrl url = Navigator::screenUrl(route);
        QVERIFY(!url.isEmpty());
        QCOMPARE(Navigator::screenName(url), route);
        QQmlComponent component(&engine, url);
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        QVariant pushed;
        QMetaObject::invokeMethod(window, "open", Q_RETURN_ARG(QVariant, pushed), Q_ARG(QVariant, url),
            Q_ARG(QVariant, QVariant(arguments)));
        QVERIFY2(pushed.value<QQuickItem *>(), qPrintable(route + QStringLiteral(" was not created")));
    }
};

QTEST_MAIN(TestRoutes)
#include "tst_Routes.moc"
