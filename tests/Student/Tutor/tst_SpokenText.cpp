/*
 * Checks, row by row, that SpokenText::of turns a tutor answer written in Markdown with
 * dollar-delimited TeX into the sentence read aloud. The data function lists pairs of source and
 * expected speech, and the test function fetches each pair and compares the result exactly, so any
 * change to the wording, punctuation or spacing of the spoken form breaks a row.
 */
#include "Student/Tutor/SpokenText.h"

#include <QtTest>

// What a student hears of the tutor's Markdown-with-math answers.
class TestSpokenText : public QObject {
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("spoken");

        // Inline and display math in one answer: the blank line before the display formula becomes
        // a full stop, and a fraction is read as its numerator, a comma, then "over" and its
        // denominator.
        QTest::newRow("fraction and power")
            << "For $ax^2 + bx + c = 0$ the roots are\n\n$$x = \\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}$$"
            << "For a x squared plus b x plus c equals 0 the roots are. x equals the fraction minus b plus "
               "or minus the square root of b squared minus 4 a c, over 2 a.";
        QTest::newRow("greek letters and relations")
            << "If $\\Delta > 0$ there are two roots; $\\theta \\leq \\pi$ and $\\alpha \\neq \\beta$."
            << "If delta is greater than 0 there are two roots; theta is less than or equal to pi and alpha "
               "is not equal to beta.";
        QTest::newRow("powers and roots")
            << "$x^3$, $y^{n-1}$, $2^{10}$ and $\\sqrt[3]{27} = 3$, also $45^\\circ$."
            << "x cubed, y to the power of n minus 1, 2 to the power of 10 and the cube root of 27, equals "
               "3, also 45 degrees.";
        // Markup is dropped, not read: the heading, bullets, emphasis and backticks vanish, each
        // block ends in a full stop, a numbered item keeps its number, and a link keeps only its
        // text.
        QTest::newRow("markdown list and emphasis")
            << "# Steps\n\n- Write down what is **given**\n- Pick the *rule*\n1. Check `x`\n\nSee [the "
               "notes](https://x.test)."
            << "Steps. Write down what is given. Pick the rule. 1. Check x. See the notes.";
        // A fenced code block is replaced by a fixed phrase instead of being read out.
        QTest::newRow("code block") << "Run this:\n\n```python\nprint(x ** 2)\n```\n\nThen compare."
                                    << "Run this: Code block omitted. Then compare.";
        QTest::newRow("display math over lines") << "Area:\n$$\nA = \\pi r^2\n$$\nDone"
                                                 << "Area: A equals pi r squared. Done.";
        QTest::newRow("units and text")
            << "A force of $10\\,\\text{N}$ gives $a = 5\\,\\text{m/s}^2$ and $\\frac12$."
            << "A force of 10 N gives a equals 5 m/s squared and 1 over 2.";
        QTest::newRow("accents, sums and dots")
            << "The average $\\bar{x} = \\frac{1}{n}\\sum x_i$ of $x_1 + \\dots + x_n$ and $\\vec{v}$."
            << "The average x bar equals 1 over n, the sum of x sub i of x sub 1 plus dot dot dot plus x sub "
               "n and vector v.";
        // Text with no math or markup that already ends in punctuation comes back unchanged, with
        // no extra full stop.
        QTest::newRow("plain text untouched") << "Hello! How can I help you today?"
                                              << "Hello! How can I help you today?";
        QTest::newRow("prices are not math") << "It costs 5 dollars."
                                             << "It costs 5 dollars.";
    }

    void answers()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, spoken);
        QCOMPARE(SpokenText::of(markdown), spoken);
    }
};

QTEST_GUILESS_MAIN(TestSpokenText)
#include "tst_SpokenText.moc"
