#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>

// A question of a finished exam that the student got wrong, in the words shown on screen:
// each choice as its letter and text ("B) x = 4"). Texts from the school are cut to a
// length a screen and a tutor question can hold.
struct ExamMistake {
    QString question;
    QString chosen;
    // Empty when the exam did not say which choice was right.
    QString right;

    QVariantMap toRecord() const;
    static ExamMistake fromRecord(const QVariantMap &record);
    bool operator==(const ExamMistake &) const = default;
};

namespace ExamMistakes {

// The most characters kept of a question's text, and of a choice's.
constexpr qsizetype maxQuestionLength = 1000;
constexpr qsizetype maxChoiceLength = 300;

// The wrong answers among `chosen` (a choice 1 to 5 per answered question, in the order of
// `questions`). A question's `answer` names its right choice either as "option3" or as the
// text of that choice; a question whose right choice cannot be told that way is not
// counted as wrong, since nothing here can say it was.
QList<ExamMistake> find(const QList<QVariantMap> &questions, const QList<int> &chosen);

// The question put to the tutor about one mistake: plain text, translated.
QString tutorQuestion(const ExamMistake &mistake);

} // namespace ExamMistakes
