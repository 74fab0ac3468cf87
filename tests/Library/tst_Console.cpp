/*
 * Checks that Console::line prints a line whole when it fits in 2000 UTF-16 units, and otherwise
 * keeps the first 2000 and adds an ellipsis without splitting a surrogate pair.
 */
#include "ConsoleCapture.h"
#include "Library/Console.h"

#include <QtTest>

// Console lines are printed whole up to a length, then cut with "…".
class TestConsole : public QObject {
    Q_OBJECT
private slots:
    void longLinesAreCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");

        const QString ellipsis(QChar(0x2026));
        const QString full(2000, u'x');
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
        QTest::newRow("short") << QStringLiteral("API Response: {}") << QStringLiteral("API Response: {}");
        QTest::newRow("at the limit") << full << full;
        QTest::newRow("one over") << full + u'y' << full + ellipsis;
        // The 14-character prefix plus 1986 letters make exactly the 2000 kept units, and the rest
        // of the 100000 is dropped.
        QTest::newRow("a whole answer") << QStringLiteral("API Response: ") + QString(100000, u'a')
                                        << QStringLiteral("API Response: ") + QString(1986, u'a') + ellipsis;
        // 1999 letters plus the two-unit emoji reach 2001 units. Keeping 2000 would split the
        // pair, so the emoji is dropped and only the 1999 letters stay.
        QTest::newRow("never half a character")
            << QString(1999, u'x') + emoji + u'z' << QString(1999, u'x') + ellipsis;
    }

    void longLinesAreCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        ConsoleCapture lines;
        Console::line(text);
        QCOMPARE(lines.lines(), QStringList { printed });
    }
};

QTEST_MAIN(TestConsole)
#include "tst_Console.moc"
