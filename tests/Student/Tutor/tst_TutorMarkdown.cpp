/*
 * Tests TutorMarkdown's handling of chat answers. extractMath pulls TeX spans out behind a
 * placeholder token, toHtml renders with and without a formula renderer, parseImageName reads a
 * formula back out of a picture's source, and sourceOf rebuilds the Markdown of a selection.
 * Helpers turn HTML into plain text through QTextDocument, list the src of every img tag, load the
 * shared fixture answer and draw formulas synchronously. Most checks look at the plain text or the
 * image list of the HTML, not at its exact markup.
 */
#include "Student/Tutor/MathRenderer.h"
#include "Student/Tutor/TutorMarkdown.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <QtTest>

namespace {

QString plainOf(const QString &html)
{
    // This is the text as QTextDocument lays it out, where each image becomes one object
    // replacement character.
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// Formulas drawn by the real engine, waiting for each.
std::optional<MathRenderer::Formula> drawn(const QString &tex, bool display)
{
    return MathRenderer::instance()->renderNow(tex, display);
}

QString fixture()
{
    QFile file(QFINDTESTDATA("fixtures/tutor_answer.md"));
    // A missing or unreadable fixture gives an empty string instead of failing here.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList imageSources(const QString &html)
{
    QStringList sources;
    // The pattern is static so it is compiled once; it captures the double-quoted src of each img
    // tag in document order.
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
        QTest::addColumn<QStringList>("math"); // "$"-prefixed for display math

        QTest::newRow("inline") << "a $x^2$ b" << QStringList { "x^2" };
        QTest::newRow("display") << "$$\\frac{1}{2}$$" << QStringList { "$\\frac{1}{2}" };
        QTest::newRow("both") << "$a$ and $$b_1 + c_2$$" << QStringList { "a", "$b_1 + c_2" };
        // No formula is taken from this row or the ones below it: prices, an escaped dollar, a
        // span across a blank line, a blank-padded span or an empty display.
        QTest::newRow("prices stay text") << "costs $5 and $6 today" << QStringList {};
        QTest::newRow("escaped dollar") << "\\$x$ is money" << QStringList {};
        // Dollars inside a code span stay literal, so only the y outside it is taken.
        QTest::newRow("code span") << "`$x$` and $y$" << QStringList { "y" };
        QTest::newRow("not across paragraphs") << "$a\n\nb$" << QStringList {};
        QTest::newRow("blank inside") << "$ a $" << QStringList {};
        QTest::newRow("empty display") << "$$ $$" << QStringList {};
    }

    void extractsMath()
    {
        QFETCH(QString, markdown);
        QFETCH(QStringList, math);
        QList<TutorMarkdown::Math> found;
        const QString out = TutorMarkdown::extractMath(markdown, QStringLiteral("TOKEN"), found);
        QStringList got;
        for (const TutorMarkdown::Math &m : found)
            got << (m.display ? QStringLiteral("$") : QString()) + m.tex;
        QCOMPARE(got, math);
        // Each formula leaves exactly one token in the output, so for "$a$ and $$b_1 + c_2$$" the
        // token count is 2.
        QCOMPARE(out.count(QStringLiteral("TOKEN")), math.size());
    }

    void fixtureAnswer()
    {
        QFile file(QFINDTESTDATA("fixtures/tutor_answer.md"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Without a renderer the math stays as TeX text, so the plain text can be searched for it.
        const QString html = TutorMarkdown::toHtml(QString::fromUtf8(file.readAll()));
        const QString plain = plainOf(html);
        // Heading, math as its TeX (selectable and copied as TeX), code kept, prices as text.
        QVERIFY2(plain.startsWith(QStringLiteral("Solving for x\n")), qPrintable(plain));
        QVERIFY(plain.contains(QStringLiteral("x = \\frac{10}{2} = 5")));
        QVERIFY(plain.contains(
            QStringLiteral("2*5 gives 2 \\cdot 5 = 10, and a price of $5 and $6 stays text.")));
        QVERIFY(!plain.contains(QStringLiteral("kmath")));
        QVERIFY(html.contains(QStringLiteral("color:#1a73e8")));
        QVERIFY(html.contains(QStringLiteral("background-color:#f5f5f5")));
        // Without a renderer there are no pictures at all.
        QCOMPARE(imageSources(html), QStringList {});
    }

    // With the engine: each formula a picture of ours, aligned to the middle of the line
    // and padded so that its baseline meets the text's.
    void fixtureAnswerWithMath()
    {
        bool waiting = true;
        // waiting starts true so that the check below proves toHtml cleared it once every formula
        // was drawn.
        const QString html = TutorMarkdown::toHtml(fixture(), drawn, &waiting);
        QVERIFY(!waiting);
        const QStringList sources = imageSources(html);
        QStringList tex;
        for (const QString &source : sources) {
            const auto image = TutorMarkdown::parseImageName(source);
            QVERIFY2(image, qPrintable(source));
            tex << (image->math.display ? QStringLiteral("$$") : QStringLiteral("$")) + image->math.tex;
        }
        // There are four pictures in source order, with display math marked by $$; the $5 and $6
        // prices yield none.
        QCOMPARE(tex, (QStringList { "$x", "$2", "$$x = \\frac{10}{2} = 5", "$2 \\cdot 5 = 10" }));
        QCOMPARE(html.count(QStringLiteral("vertical-align: middle")), 4);
        const QString plain = plainOf(html);
        QVERIFY(!plain.contains(QStringLiteral("frac")));
        QVERIFY(plain.contains(QStringLiteral("a price of $5 and $6 stays text.")));

        // Every picture holds its formula whole, the baseline in line with the text's.
        for (const QString &source : sources) {
            const auto image = TutorMarkdown::parseImageName(source);
            const auto formula = drawn(image->math.tex, image->math.display);
            QVERIFY(image->top >= -0.01);
            // top is the padding above the formula inside the picture: it must be non-negative and
            // leave room for the formula's full height, within 0.01 for rounding.
            QVERIFY(image->top + formula->height <= image->height + 0.01);
        }
    }

    // Display math on a line of its own is centred, drawn or not.
    void displayMathAloneIsCentred()
    {
        const QString drawnHtml
            = TutorMarkdown::toHtml(QStringLiteral("Then\n\n$$a^2 + b^2$$\n\nend"), drawn);
        QVERIFY2(drawnHtml.contains(QStringLiteral("align=\"center\"")), qPrintable(drawnHtml));
        const QString codeHtml = TutorMarkdown::toHtml(QStringLiteral("Then\n\n$$a^2 + b^2$$\n\nend"));
        // Without a renderer the display formula shows as code, still centred.
        QVERIFY(codeHtml.contains(QStringLiteral("align=\"center\"")));
    }

    void texErrorShownAsCode()
    {
        bool waiting = true;
        const QString html
            = TutorMarkdown::toHtml(QStringLiteral("Broken: $\\frac{1}{$ and fine: $y$"), drawn, &waiting);
        QVERIFY(!waiting);
        // The broken formula cannot be drawn and falls back to its TeX in monospace. Only $y$
        // becomes a picture, which shows in plain text as one object replacement character.
        QCOMPARE(imageSources(html).size(), 1);
        QCOMPARE(plainOf(html),
            QString(
                QStringLiteral("Broken: \\frac{1}{ and fine: ") + QChar(QChar::ObjectReplacementCharacter)));
        QVERIFY(html.contains(QStringLiteral("font-family:'monospace'")));
    }

    // Before the engine has a formula, it shows as code and the caller hears of the wait.
    void notYetDrawnShownAsCode()
    {
        // waiting starts false so that the check below proves toHtml set it.
        bool waiting = false;
        // This renderer never has a result, as when the engine has not yet drawn the formula.
        const auto never = [](const QString &, bool) { return std::optional<MathRenderer::Formula>(); };
        const QString html = TutorMarkdown::toHtml(QStringLiteral("$z^3$"), never, &waiting);
        QVERIFY(waiting);
        QCOMPARE(imageSources(html), QStringList {});
        QCOMPARE(plainOf(html), QStringLiteral("z^3"));
    }

    // A copy of a selection gives formulas back as TeX between dollars.
    void copyGivesTex_data()
    {
        QTest::addColumn<int>("from"); // characters left out at the start
        QTest::addColumn<int>("cut"); // characters left out at the end
        QTest::addColumn<QString>("copied");
        const QString all = "Solving for $x$\n"
                            "Divide both sides by $2$: $$x = \\frac{10}{2} = 5$$\n"
                            "Check: 2*5 gives $2 \\cdot 5 = 10$, and a price of $5 and $6 stays text.";
        QTest::newRow("whole answer") << 0 << 0 << all;
        // "Solving for " is 12 characters and each picture is one character in the document, so
        // skipping 12 starts the copy at $x$.
        QTest::newRow("from the heading's formula") << 12 << 0 << all.mid(12);
        // Skipping 14 passes the heading's 12 letters, its picture and the block break. The 57 cut
        // is the last line's 56 characters, its formula counting as one, plus the break before
        // that line.
        QTest::newRow("one line") << 14 << 57 << "Divide both sides by $2$: $$x = \\frac{10}{2} = 5$$";
    }

    void copyGivesTex()
    {
        QFETCH(int, from);
        QFETCH(int, cut);
        QFETCH(QString, copied);
        QTextDocument document;
        document.setHtml(TutorMarkdown::toHtml(fixture(), drawn));
        // characterCount includes the document's final paragraph separator, hence the minus one.
        const int end = document.characterCount() - 1;
        QCOMPARE(TutorMarkdown::sourceOf(document, from, end - cut), copied);
    }

    void outsideMarkupIsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        QTest::newRow("img tag") << "<img src=http://evil.test/x.png>"
                                 << "<img src=http://evil.test/x.png>";
        QTest::newRow("bold tag") << "<b>bold</b> text"
                                  << "<b>bold</b> text";
        QTest::newRow("html block") << "<div>\n<img src=\"http://evil.test/y.png\">\n</div>"
                                    << "<div> <img src=\"http://evil.test/y.png\"> </div>";
        QTest::newRow("markdown picture") << "see ![x](http://evil.test/z.png)"
                                          << "see [image: http://evil.test/z.png]";
        QTest::newRow("math with markup") << "$a<b>c$"
                                          << "a<b>c";
        QTest::newRow("forged token") << "kmath0e kmathxyzn0e"
                                      << "kmath0e kmathxyzn0e";
        // Even a Markdown picture whose address is shaped like a formula picture's source is shown
        // as text and not loaded.
        QTest::newRow("forged formula picture") << "![x](image://math/i/20/0.00/eA)"
                                                << "[image: image://math/i/20/0.00/eA]";
    }

    void outsideMarkupIsText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const QString html = TutorMarkdown::toHtml(typed, drawn);
        const QStringList sources = imageSources(html);
        // This is the one row whose math is real: its TeX holds markup characters.
        if (QTest::currentDataTag() == QLatin1String("math with markup")) {
            // The TeX travels inside the picture's name, encoded: never as markup.
            QCOMPARE(sources.size(), 1);
            const auto image = TutorMarkdown::parseImageName(sources.at(0));
            QVERIFY(image);
            QCOMPARE(image->math.tex, QStringLiteral("a<b>c"));
            // The raw a<b>c must not appear anywhere in the HTML, only in its encoded form inside
            // the picture name.
            QVERIFY(!html.contains(QStringLiteral("a<b>c")));
            return;
        }
        QCOMPARE(sources, QStringList {});
        QVERIFY2(!html.contains(QStringLiteral("<b>")), qPrintable(html));
        // simplified folds the line breaks of the HTML block into single spaces, matching the
        // expected strings.
        QCOMPARE(plainOf(html).simplified(), shown);
    }
};

QTEST_MAIN(TestTutorMarkdown)
#include "tst_TutorMarkdown.moc"
