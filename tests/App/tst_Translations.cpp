#include "AppTranslations.h"
#include "TestHome.h"
#include "TestQml.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QtTest>

// The app's texts come from a catalogue for the system's language when one is installed.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestHome::writeSettings(
            QStringLiteral("http://127.0.0.1:9/crm/api"), QStringLiteral("http://127.0.0.1:9/"));
    }

    void noCatalogueLeavesTheTextsAsWritten()
    {
        QTemporaryDir empty;
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QVERIFY(!AppTranslations::install(*qGuiApp, empty.path()));
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("SignIn"));
        QVERIFY(window);
        QVERIFY(TestQml::texts(window).contains(QStringLiteral("Sign in to Kestrune")));
    }

    // A catalogue with a single entry, installed as the one for the system's language.
    void aCatalogueChangesItsTextOnScreen()
    {
        QTemporaryDir installed;
        QVERIFY(QFile::copy(QStringLiteral(KESTRUNE_TEST_CATALOGUE),
            QDir(installed.path()).filePath(QStringLiteral("kestrune-desktop_de.qm"))));
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QVERIFY(AppTranslations::install(*qGuiApp, installed.path()));

        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("SignIn"));
        QVERIFY(window);
        const QStringList texts = TestQml::texts(window);
        QVERIFY2(texts.contains(QStringLiteral("Bei Kestrune anmelden")),
            qPrintable(texts.join(QLatin1Char('|'))));
        // Texts the catalogue does not hold stay as written.
        QVERIFY(texts.contains(QStringLiteral("SIGN IN")));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_Translations.moc"
