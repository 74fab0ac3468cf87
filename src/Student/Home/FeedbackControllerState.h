#pragma once
#include "Library/JsonRecord.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The feedback form on one tutorial or podcast episode. `record` is the opening screen's
// record of it, as the school sent it (only its "id" is sent; empty when the screen was
// opened without one); `feedback` is the text as typed.
class FeedbackControllerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(JsonRecord record READ record WRITE setRecord NOTIFY recordChanged)
    Q_PROPERTY(QString feedback READ feedback WRITE setFeedback NOTIFY feedbackChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(QString unavailableText READ unavailableText NOTIFY recordChanged)
public:
    using QObject::QObject;

    JsonRecord record() const { return m_record; }
    void setRecord(const JsonRecord &record);
    QString feedback() const { return m_feedback; }
    void setFeedback(const QString &feedback);
    // A feedback is on its way: the button does nothing until its answer is in.
    bool sending() const { return m_sending; }
    // Why nothing can be sent from this screen (no tutorial or episode to name); empty
    // when feedback can be sent.
    QString unavailableText() const;

    // The send button's action, started from QML.
    Q_INVOKABLE void submitFeedback();

    // Sends the feedback and closes the screen once the school has accepted it. A refusal
    // shows the school's message and keeps the form and its text, as does an answer that
    // never came (told as not confirmed, and not sent again). Empty feedback or a missing
    // record send nothing. A second send while one runs, or once the screen is closing,
    // does nothing. Completes with whether the school accepted it.
    QCoro::Task<bool> send();

signals:
    void recordChanged();
    void feedbackChanged();
    void sendingChanged();

private:
    void setSending(bool sending);

    JsonRecord m_record;
    QString m_feedback;
    bool m_sending = false;
    bool m_closing = false;
};
