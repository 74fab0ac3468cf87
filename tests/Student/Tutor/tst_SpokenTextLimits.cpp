/*
 * Feeds SpokenText inputs built to exhaust it: deeply nested TeX groups and commands go through
 * SpokenText::mathWords, and unclosed or odd math delimiters and an overlong answer go through
 * SpokenText::of. The depth rows are tied to SpokenTextMath::maxDepth, and the length check is
 * tied to TutorMarkdown::maxAnswerLength and its shortened note.
 */
#include "Student/Tutor/SpokenText.h"
#include "Student/Tutor/SpokenTextMath.h"
#include "Student/Tutor/TutorMarkdown.h"

#include <QtTest>

namespace {
QString nested(int depth, const QString &inside)
{
    // For example, nested(2, "a") gives "{{a}}".
    return QString(depth, u'{') + inside + QString(depth, u'}');
}
} // namespace

// The spoken form of answers built to exhaust it: math read to a fixed depth, the rest as
// plain text; spans of math found as before in one pass; long answers cut with the note.
class TestSpokenTextLimits : public QObject {
    Q_OBJECT
private slots:
    void mathToAFixedDepth_data()
    {
        using SpokenTextMath::maxDepth;
        QTest::addColumn<QString>("latex");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("groups within the limit") << nested(maxDepth - 1, "x^2") << "x squared";
        // At maxDepth groups the content is no longer read as math and comes back as it stands, so
        // x^2+1 is not turned into words.
        QTest::newRow("groups past the limit") << nested(maxDepth, "x^2+1") << "x^2+1";
        QTest::newRow("20,000 groups") << nested(20000, "a") << "a";
        QTest::newRow("20,000 unclosed groups") << QString(20000, u'{') + "b"
                                                << "b";
        QTest::newRow("arguments past the limit")
            << QStringLiteral("\\sqrt").repeated(maxDepth) + QStringLiteral("\\frac{1}{2}")
            << QStringLiteral("the square root of ").repeated(maxDepth) + "frac 1 2";
        QTest::newRow("20,000 fractions") << QStringLiteral("\\frac").repeated(20000) << "";
        QTest::newRow("20,000 powers") << QStringLiteral("x^").repeated(20000) + "2"
                                       << "";
    }

    void mathToAFixedDepth()
    {
        QFETCH(QString, latex);
        QFETCH(QString, spoken);
        const QString words = SpokenText::mathWords(latex);
        // An empty expected string skips the exact comparison, so those rows only need to finish
        // and stay under the length bound.
        if (!spoken.isEmpty())
            QCOMPARE(words, spoken);
        // The bound is linear in the input: each input character may grow into at most 40 spoken
        // ones. For \frac repeated 20,000 times, which is 100,000 characters, at most 4,000,000
        // may come out.
        QVERIFY(words.size() <= 40 * latex.size());
    }

    void mathSpans_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("prices") << "Pay $5 and $6 today"
                                << "Pay $5 and $6 today.";
        // A dollar directly followed by a letter does not close a span, so $x$y stays as text
        // while $z$ is read.
        QTest::newRow("word after the dollar") << "a $x$y and $z$"
                                               << "a $x$y and z.";
        QTest::newRow("brackets") << "so \\(x^2\\) and \\[y\\]"
                                  << "so x squared and y.";
        QTest::newRow("lone $$") << "Start $$ x^2"
                                 << "Start x squared.";
        QTest::newRow("many unclosed")
            << QStringLiteral("\\[ \\( $$ ").repeated(3) << "\\[ \\( [ (. \\[ \\(.";
    }

    void mathSpans()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, spoken);
        QCOMPARE(SpokenText::of(markdown), spoken);
    }

    void longAnswerIsCutWithTheNote()
    {
        // 10,000 copies of a 15-character sentence make 150,000 characters, far over the answer
        // limit.
        const QString answer = QStringLiteral("One more word. ").repeated(10000);
        const QString spoken = SpokenText::of(answer);
        QVERIFY(spoken.endsWith(QStringLiteral(". ") + TutorMarkdown::shortenedNote()));
        // The cut text plus its note must stay within 100 characters of maxAnswerLength.
        QVERIFY(spoken.size() < TutorMarkdown::maxAnswerLength + 100);
        // 990 characters is 66 whole sentences and is under the cut, so the answer comes back only
        // trimmed of its last space, with no note and no doubled full stop.
        QCOMPARE(SpokenText::of(answer.left(990)), answer.left(990).trimmed());
    }
};

QTEST_GUILESS_MAIN(TestSpokenTextLimits)
#include "tst_SpokenTextLimits.moc"
