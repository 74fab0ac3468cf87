#include "AppTranslations.h"
#include "Library/DateText.h"
#include "SignInState.h"
#include "Student/Exams/TestState.h"
#include "Student/Home/MainNavState.h"
#include "Student/Home/OfflineStorageState.h"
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

    // A catalogue with a few entries, installed as the one for the system's language.
    void aCatalogueChangesItsTextOnScreen()
    {
        QTemporaryDir installed;
        QVERIFY(installCatalogue(installed));

        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("SignIn"));
        QVERIFY(window);
        const QStringList texts = TestQml::texts(window);
        QVERIFY2(texts.contains(QStringLiteral("Bei Kestrune anmelden")),
            qPrintable(texts.join(QLatin1Char('|'))));
        // Texts the catalogue does not hold stay as written.
        QVERIFY(texts.contains(QStringLiteral("SIGN IN")));
    }

    // Texts built in C++ come from it too: through tr(), from a table marked for it, and
    // with the plural form of a count.
    void aCatalogueChangesTextsBuiltInCpp()
    {
        QTemporaryDir installed;
        QVERIFY(installCatalogue(installed));
        QCOMPARE(SignInState::emptyPasswordText(), QStringLiteral("Bitte gib dein Passwort ein."));
        QCOMPARE(MainNavState().labels().constFirst(), QStringLiteral("Fächer"));
        QCOMPARE(MainNavState().labels().constLast(), QStringLiteral("Report"));
        QCOMPARE(TestState().remainingText(), QStringLiteral("0 verbleibende"));
    }

    // Qt's own texts (the buttons of its dialogs) follow the language too.
    void qtsOwnCataloguesAreLoaded()
    {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QVERIFY(AppTranslations::installQtCatalogues(*qGuiApp));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    // Dates and sizes in the user's locale; in US English they stay as the records' US dates.
    void datesAndSizesFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("size");
        QTest::newRow("US English") << "en_US"
                                    << "March 05, 2024 - 02:30 PM"
                                    << "1.5 MB";
        QTest::newRow("German") << "de_DE"
                                << "März 05, 2024 - 02:30 PM"
                                << "1,5 MB";
    }

    void datesAndSizesFollowTheLocale()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC);
        QTEST(DateText::format(when, QStringLiteral("MMMM dd, yyyy - hh:mm AP")), "date");
        QTEST(OfflineStorageState::sizeText(1536 * 1024), "size");
    }

private:
    // Copies the test catalogue into `installed` as the German one and installs it.
    static bool installCatalogue(const QTemporaryDir &installed)
    {
        if (!QFile::copy(QStringLiteral(KESTRUNE_TEST_CATALOGUE),
                QDir(installed.path()).filePath(QStringLiteral("kestrune-desktop_de.qm"))))
            return false;
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        return AppTranslations::install(*qGuiApp, installed.path());
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_Translations.moc"
