#pragma once
#include "Student/Exams/ExamRecords.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The outcome of a finished exam. The school's verdict alone (`exam_status` exactly
// "Pass") picks every colour (in the screen), icon, animation and text; the percentage of right answers
// only fills the ring.
class ExamCompleteState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ExamResult result READ result WRITE setResult NOTIFY resultChanged)
    Q_PROPERTY(bool passed READ passed NOTIFY resultChanged)
    Q_PROPERTY(qreal percentage READ percentage NOTIFY resultChanged)
    Q_PROPERTY(qreal ringFraction READ ringFraction NOTIFY resultChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY resultChanged)
    Q_PROPERTY(QString badgeIcon READ badgeIcon NOTIFY resultChanged)
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY resultChanged)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY resultChanged)
    Q_PROPERTY(QString ringLabel READ ringLabel NOTIFY resultChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY resultChanged)
    Q_PROPERTY(QString correctText READ correctText NOTIFY resultChanged)
    Q_PROPERTY(QString wrongText READ wrongText NOTIFY resultChanged)
    Q_PROPERTY(QString animationSource READ animationSource NOTIFY resultChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY resultChanged)
    Q_PROPERTY(QString message READ message NOTIFY resultChanged)
    Q_PROPERTY(QVariantList mistakes READ mistakes WRITE setMistakes NOTIFY mistakesChanged)
public:
    using QObject::QObject;

    ExamResult result() const { return m_result; }
    void setResult(const ExamResult &result);

    bool passed() const;
    // Right answers of all questions, in percent; 0 when the total is not a number above 0.
    qreal percentage() const;
    // The ring's fill, 0 to 1.
    qreal ringFraction() const;
    // The percentage rounded (halves away from zero) and "%".
    QString percentText() const;
    // Material icon names.
    QString badgeIcon() const;
    QString bannerTitle() const;
    QString bannerText() const;
    QString ringLabel() const;
    QString totalText() const;
    QString correctText() const;
    QString wrongText() const;
    QString animationSource() const;
    QString heading() const;
    QString message() const;

    // The Material icon of a statistic, chosen by its label in English (the screen passes the
    // untranslated label, so a catalogue does not change the icons).
    Q_INVOKABLE static QString statIcon(const QString &label);

    // The wrong answers, each {question, chosen, right} as ExamMistake::toRecord gives them.
    QVariantList mistakes() const { return m_mistakes; }
    void setMistakes(const QVariantList &mistakes);
    // The question the tutor gets about the wrong answer at `index`.
    Q_INVOKABLE QString tutorQuestion(int index) const;
    // "Ask Lumeno why": the tutor opens over this screen with that question in its box,
    // not sent; its back control returns here, so that each wrong answer can be asked about.
    Q_INVOKABLE void askTutor(int index);

    // "CONTINUE YOUR STUDY": closes this screen, the exam and its set-up, back to the
    // tutorial or episode. Only the first call counts, so that a second quick press does
    // not close the screen under them too.
    Q_INVOKABLE void continueStudy();

signals:
    void resultChanged();
    void mistakesChanged();

private:
    ExamResult m_result;
    QVariantList m_mistakes;
    bool m_left = false;
};
