/*
 * Tests TutorMarkdown on tutor chat text. extractMath is checked on its own: it pulls out inline
 * and display TeX and leaves one marker token for each. toHtml is checked on a fixture answer and
 * on hostile input. HTML output is judged through QTextDocument's plain text, which is what a
 * rich-text view shows and copies. A regex collects every double-quoted img source to prove that
 * no image source reaches the output.
 */
#include "Student/TutorMarkdown.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <QtTest>

namespace {

// Parsing through QTextDocument drops the tags and decodes entities, leaving only the text a user
// would see.
QString plainOf(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

QStringList imageSources(const QString &html)
{
    QStringList sources;
    // Static, so the pattern is compiled once; capture 1 is the value between the quotes.
    static const QRegularExpression img(QStringLiteral("<img[^>]*src=\"([^\"]*)\""));
    for (auto it = img.globalMatch(html); it.hasNext();)
        sources << it.next().captured(1);
    return sources;
}

} // namespace

// Chat messages as rich text: Markdown, math kept intact, and nothing from outside loaded.
class TestTutorMarkdown : public QObject {
    Q_OBJECT
private slots:
    void extractsMath_data()
    {
        QTest::addColumn<QString>("markdown");
        // Example: "$a$ and $$b_1 + c_2$$" is expected as { "a", "$b_1 + c_2" }, with the second
        // entry marked as display math.
        QTest::addColumn<QStringList>("math"); // "$"-prefixed for display math

        QTest::newRow("inline") << "a $x^2$ b" << QStringList { "x^2" };
        QTest::newRow("display") << "$$\\frac{1}{2}$$" << QStringList { "$\\frac{1}{2}" };
        QTest::newRow("both") << "$a$ and $$b_1 + c_2$$" << QStringList { "a", "$b_1 + c_2" };
        // A dollar amount followed by text does not open inline math, so no math is found here.
        QTest::newRow("prices stay text") << "costs $5 and $6 today" << QStringList {};
        QTest::newRow("escaped dollar") << "\\$x$ is money" << QStringList {};
        QTest::newRow("code span") << "`$x$` and $y$" << QStringList { "y" };
        QTest::newRow("not across paragraphs") << "$a\n\nb$" << QStringList {};
        // Blanks next to the delimiters, or a display pair holding only a blank, produce no math.
        QTest::newRow("blank inside") << "$ a $" << QStringList {};
        QTest::newRow("empty display") << "$$ $$" << QStringList {};
    }

    void extractsMath()
    {
        QFETCH(QString, markdown);
        QFETCH(QStringList, math);
        QList<TutorMarkdown::Math> found;
        // The `found` list is filled by reference, and the returned text holds the token in place
        // of each piece of math.
        const QString out = TutorMarkdown::extractMath(markdown, QStringLiteral("TOKEN"), found);
        QStringList got;
        for (const TutorMarkdown::Math &m : found)
            got << (m.display ? QStringLiteral("$") : QString()) + m.tex;
        QCOMPARE(got, math);
        // One token per extracted piece: "a $x^2$ b" has one token, and "costs $5 and $6 today"
        // has none.
        QCOMPARE(out.count(QStringLiteral("TOKEN")), math.size());
    }

    void fixtureAnswer()
    {
        // QFINDTESTDATA finds the fixture relative to the test's source or build directory.
        QFile file(QFINDTESTDATA("fixtures/tutor_answer.md"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = TutorMarkdown::toHtml(QString::fromUtf8(file.readAll()));
        const QString plain = plainOf(html);
        // Heading, math as its TeX (selectable and copied as TeX), code kept, prices as text.
        QVERIFY2(plain.startsWith(QStringLiteral("Solving for x\n")), qPrintable(plain));
        // Math comes out as its TeX source, so the plain text keeps the backslash commands as
        // typed.
        QVERIFY(plain.contains(QStringLiteral("x = \\frac{10}{2} = 5")));
        QVERIFY(plain.contains(
            QStringLiteral("2*5 gives 2 \\cdot 5 = 10, and a price of $5 and $6 stays text.")));
        // No "kmath" text may remain in the output; the forged-token row below checks that such
        // text typed by a user still shows unchanged.
        QVERIFY(!plain.contains(QStringLiteral("kmath")));
        // The HTML has to carry these inline colour styles.
        QVERIFY(html.contains(QStringLiteral("color:#1a73e8")));
        QVERIFY(html.contains(QStringLiteral("background-color:#f5f5f5")));
        QCOMPARE(imageSources(html), QStringList {});
    }

    void outsideMarkupIsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        // Each row gives what was typed and the simplified plain text expected; raw tags must come
        // out as visible text, not markup.
        QTest::newRow("img tag") << "<img src=http://evil.test/x.png>"
                                 << "<img src=http://evil.test/x.png>";
        QTest::newRow("bold tag") << "<b>bold</b> text"
                                  << "<b>bold</b> text";
        QTest::newRow("html block") << "<div>\n<img src=\"http://evil.test/y.png\">\n</div>"
                                    << "<div> <img src=\"http://evil.test/y.png\"> </div>";
        // Markdown image syntax becomes the literal text "[image: <url>]" instead of an img
        // element.
        QTest::newRow("markdown picture") << "see ![x](http://evil.test/z.png)"
                                          << "see [image: http://evil.test/z.png]";
        QTest::newRow("math with markup") << "$a<b>c$"
                                          << "a<b>c";
        QTest::newRow("forged token") << "kmath0e kmathxyzn0e"
                                      << "kmath0e kmathxyzn0e";
    }

    void outsideMarkupIsText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const QString html = TutorMarkdown::toHtml(typed);
        QCOMPARE(imageSources(html), QStringList {});
        // No literal <b> in the HTML means the typed tag was escaped and not passed through.
        QVERIFY2(!html.contains(QStringLiteral("<b>")), qPrintable(html));
        // simplified() collapses newlines and runs of spaces, so the html-block row compares as a
        // single line.
        QCOMPARE(plainOf(html).simplified(), shown);
    }
};

QTEST_MAIN(TestTutorMarkdown)
#include "tst_TutorMarkdown.moc"
