/*
 * Derives every value of the exam completion screen from two inputs, the result map and the
 * mistakes list. Each getter recomputes on read, so one resultChanged refreshes all result
 * properties. passed() chooses each pair of texts, icons and animations. percentage(), from
 * number_of_questions and right_answers, feeds only ringFraction and percentText. askTutor and
 * continueStudy navigate, and m_left stops both once the screen is leaving.
 */
#include "ExamCompleteState.h"

#include "Library/JsonText.h"
#include "Library/Navigator.h"
#include "Student/Exams/ExamMistakes.h"
#include "Student/Tutor/TutorDraft.h"

#include <algorithm>
#include <cmath>

namespace {

bool isAbsent(const QVariant &value)
{
    // A missing key gives an invalid value and JSON null gives a null one; both count as absent.
    return !value.isValid() || value.isNull();
}

// A JSON number as a double; nullopt for anything else (a text "3" is not a number).
std::optional<double> number(const QVariant &value)
{
    // Texts and booleans are refused, and NaN and infinities are refused after conversion.
    if (JsonText::isInteger(value) || value.typeId() == QMetaType::Double
        || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        if (std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

// A count shown as its text form, 0 when absent.
QString countText(const QVariant &value)
{
    return isAbsent(value) ? QStringLiteral("0") : JsonText::of(value);
}

} // namespace

void ExamCompleteState::setResult(const ExamResult &result)
{
    // Emits even when the result is unchanged.
    m_result = result;
    emit resultChanged();
}

bool ExamCompleteState::passed() const
{
    const QVariant status = m_result.value(QStringLiteral("exam_status"));
    // A status that is not text, or "pass" in another case, counts as not passed.
    return status.typeId() == QMetaType::QString && status.toString() == QLatin1String("Pass");
}

qreal ExamCompleteState::percentage() const
{
    const std::optional<double> total = number(m_result.value(QStringLiteral("number_of_questions")));
    // A missing, textual, zero or negative total gives 0 rather than dividing.
    if (!total || *total <= 0)
        return 0;
    const std::optional<double> right = number(m_result.value(QStringLiteral("right_answers")));
    // 7 right of 10 gives 70, a missing right count gives 0, and 12 of 10 gives 120.
    return right.value_or(0) / *total * 100.0;
}

qreal ExamCompleteState::ringFraction() const
{
    // The 120 above fills the ring once, as 1.0, while the text still says 120%.
    return std::clamp(percentage() / 100.0, 0.0, 1.0);
}

QString ExamCompleteState::percentText() const
{
    // 2 of 3 is 66.67 and shows "67%"; 62.5 shows "63%".
    return QString::number(qint64(std::round(percentage()))) + u'%';
}

QString ExamCompleteState::badgeIcon() const
{
    return passed() ? QStringLiteral("check_circle") : QStringLiteral("star");
}

QString ExamCompleteState::bannerTitle() const
{
    return passed() ? tr("Congratulations!") : tr("Good Effort!");
}

QString ExamCompleteState::bannerText() const
{
    return passed() ? tr("You've successfully passed the exam.")
                    : tr("Keep practicing to improve your score.");
}

QString ExamCompleteState::ringLabel() const
{
    return passed() ? tr("Passed") : tr("Try Again");
}

QString ExamCompleteState::totalText() const
{
    // Unlike the correct and wrong counts, the total has no "0" fallback.
    return JsonText::of(m_result.value(QStringLiteral("number_of_questions")));
}

QString ExamCompleteState::correctText() const
{
    return countText(m_result.value(QStringLiteral("right_answers")));
}

QString ExamCompleteState::wrongText() const
{
    return countText(m_result.value(QStringLiteral("wrong_answers")));
}

QString ExamCompleteState::animationSource() const
{
    return passed() ? QStringLiteral("qrc:/assets/Data/gold-medal-lottie.json")
                    : QStringLiteral("qrc:/assets/Data/exam.json");
}

QString ExamCompleteState::heading() const
{
    return passed() ? tr("Excellent work!") : tr("You can do better next time!");
}

QString ExamCompleteState::message() const
{
    return passed() ? tr("Keep up the great work and continue your learning journey.")
                    : tr("Review the material again and try to improve your understanding.");
}

QString ExamCompleteState::statIcon(const QString &label)
{
    // Case-sensitive and checked in order, so a label holding both words takes the Total icon.
    // Every other label, wrong answers included, gets highlight_off.
    if (label.contains(QLatin1String("Total")))
        return QStringLiteral("assignment");
    if (label.contains(QLatin1String("Correct")))
        return QStringLiteral("check_circle_outline");
    return QStringLiteral("highlight_off");
}

void ExamCompleteState::setMistakes(const QVariantList &mistakes)
{
    m_mistakes = mistakes;
    emit mistakesChanged();
}

QString ExamCompleteState::tutorQuestion(int index) const
{
    if (index < 0 || index >= m_mistakes.size())
        return QString();
    return ExamMistakes::tutorQuestion(ExamMistake::fromRecord(m_mistakes.at(index).toMap()));
}

void ExamCompleteState::askTutor(int index)
{
    // askTutor pushes, leaving this screen under the tutor; once continueStudy has run, it does
    // nothing.
    if (m_left || index < 0 || index >= m_mistakes.size())
        return;
    TutorDraft::put(tutorQuestion(index));
    Navigator::instance()->push(QStringLiteral("LiveTeacherAudio"));
}

void ExamCompleteState::continueStudy()
{
    if (m_left)
        return;
    // Set before popping, so a second call returns at the check above.
    m_left = true;
    Navigator::instance()->pop(3);
}
