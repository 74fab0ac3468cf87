/*
 * Compares each chosen answer with the right choice that its question names, and turns each
 * mismatch into an ExamMistake of screen-ready texts. tutorQuestion then writes one mistake out as
 * a plain-text question for the tutor. Texts are collapsed to one line and cut at the maximum
 * lengths. toRecord and fromRecord carry a mistake as a map with the keys "question", "chosen" and
 * "right".
 */
#include "ExamMistakes.h"

#include "Library/JsonText.h"

#include <QCoreApplication>

QVariantMap ExamMistake::toRecord() const
{
    return { { QStringLiteral("question"), question }, { QStringLiteral("chosen"), chosen },
        { QStringLiteral("right"), right } };
}

ExamMistake ExamMistake::fromRecord(const QVariantMap &record)
{
    return { record.value(QStringLiteral("question")).toString(),
        record.value(QStringLiteral("chosen")).toString(), record.value(QStringLiteral("right")).toString() };
}

namespace ExamMistakes {
namespace {

// Indexed by choice - 1, so choice 1 is "A" and choice 5 is "E".
const QString letters = QStringLiteral("ABCDE");

// Server text on one line of its own, cut to `limit` characters.
QString bounded(const QString &text, qsizetype limit)
{
    // simplified() trims the ends and turns each run of whitespace, line breaks included, into one
    // space.
    const QString simple = text.simplified();
    if (simple.size() <= limit)
        return simple;
    // With limit 300, a 400-character text keeps 299 characters plus the ellipsis, exactly 300.
    return simple.left(limit - 1) + QChar(0x2026);
}

// A choice's text form; empty when the question does not show it.
QString choiceText(const QVariantMap &question, int choice)
{
    const QString text = JsonText::of(question.value(QStringLiteral("option") + QString::number(choice)));
    // A value whose text form is "null" counts as absent, so the choice shows only its letter.
    return text == QLatin1String("null") ? QString() : text.trimmed();
}

// The right choice (1 to 5) as the question's `answer` names it; 0 when it does not.
int rightChoice(const QVariantMap &question)
{
    const QString answer = JsonText::of(question.value(QStringLiteral("answer"))).trimmed();
    if (answer.isEmpty() || answer == QLatin1String("null"))
        return 0;
    // The "optionN" form is tried before any choice's text, so it wins even if a choice's text
    // equals another choice's key.
    for (int choice = 1; choice <= 5; ++choice)
        if (answer == QStringLiteral("option") + QString::number(choice))
            return choice;
    // When two choices have the same text, the lower number is taken as right.
    for (int choice = 1; choice <= 5; ++choice)
        if (answer == choiceText(question, choice))
            return choice;
    return 0;
}

QString labelled(const QVariantMap &question, int choice)
{
    const QString text = bounded(choiceText(question, choice), maxChoiceLength);
    const QString letter = letters.at(choice - 1);
    // An absent choice text leaves just the letter, for example "C".
    return text.isEmpty() ? letter : QString(letter + QStringLiteral(") ") + text);
}

} // namespace

QList<ExamMistake> find(const QList<QVariantMap> &questions, const QList<int> &chosen)
{
    QList<ExamMistake> mistakes;
    // Only the questions with an answer are compared; extra questions or extra choices are
    // ignored.
    for (qsizetype i = 0; i < qMin(questions.size(), chosen.size()); ++i) {
        const QVariantMap &question = questions.at(i);
        const int choice = chosen.at(i);
        const int right = rightChoice(question);
        // Skips a right answer, an out-of-range choice, and a question whose right choice is
        // unknown.
        if (right == 0 || choice < 1 || choice > 5 || choice == right)
            continue;
        mistakes.append(
            { bounded(JsonText::of(question.value(QStringLiteral("question"))), maxQuestionLength),
                labelled(question, choice), labelled(question, right) });
    }
    return mistakes;
}

QString tutorQuestion(const ExamMistake &mistake)
{
    // The texts are cut again here because fromRecord may bring in a mistake whose texts were
    // never cut.
    QStringList lines {
        QCoreApplication::translate("ExamMistakes", "I got this exam question wrong. Can you explain why?"),
        QString(),
        QCoreApplication::translate("ExamMistakes", "Question: %1")
            .arg(bounded(mistake.question, maxQuestionLength)),
    };
    // An empty chosen or right text gets its own sentence rather than an empty answer.
    lines << (mistake.chosen.isEmpty()
            ? QCoreApplication::translate("ExamMistakes", "My answer was not recorded.")
            : QCoreApplication::translate("ExamMistakes", "My answer: %1")
                  .arg(bounded(mistake.chosen, maxChoiceLength)));
    lines << (mistake.right.isEmpty()
            ? QCoreApplication::translate("ExamMistakes", "I was not told the right answer.")
            : QCoreApplication::translate("ExamMistakes", "The right answer: %1")
                  .arg(bounded(mistake.right, maxChoiceLength)));
    return lines.join(u'\n');
}

} // namespace ExamMistakes
