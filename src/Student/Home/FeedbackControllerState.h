#pragma once
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The feedback form on one tutorial or podcast episode. `record` is the opening screen's
// record of it (only its "id" is sent; empty when the screen was opened without one);
// `feedback` is the text as typed.
class FeedbackControllerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap record READ record WRITE setRecord NOTIFY recordChanged)
    Q_PROPERTY(QString feedback READ feedback WRITE setFeedback NOTIFY feedbackChanged)
public:
    using QObject::QObject;

    QVariantMap record() const { return m_record; }
    void setRecord(const QVariantMap &record);
    QString feedback() const { return m_feedback; }
    void setFeedback(const QString &feedback);

    // The send button's action, started from QML.
    Q_INVOKABLE void submitFeedback();

    // Sends the feedback and closes the screen once the server has answered, whatever the
    // answer. Empty feedback, a missing record or a transport failure leave the screen open
    // with the text kept. Once one answer has closed the screen, later sends do nothing.
    // Completes with whether the server answered.
    QCoro::Task<bool> send();

signals:
    void recordChanged();
    void feedbackChanged();

private:
    QVariantMap m_record;
    QString m_feedback;
    bool m_closing = false;
};
