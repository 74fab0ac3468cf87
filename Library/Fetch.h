#pragma once
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A screen's data fetch as QML sees it: pending (spinner), failed (error text) or
// finished (the value). A newer start() supersedes an older one, so an answer that
// arrives after a fresh fetch began is dropped instead of overwriting newer content.
class Fetch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Fetch objects belong to a screen's state")
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QVariant value READ value NOTIFY changed)
public:
    enum Status { Idle, Pending, Failed, Finished };
    Q_ENUM(Status)

    using QObject::QObject;

    Status status() const { return m_status; }
    bool pending() const { return m_status == Pending; }
    QString error() const { return m_error; }
    QVariant value() const { return m_value; }

    // Marks a new fetch as running and returns its ticket.
    int start();
    // Completes the fetch of `ticket`; ignored when a newer fetch has started since.
    void finish(int ticket, const QVariant &value);
    void fail(int ticket, const QString &error);

signals:
    void changed();

private:
    Status m_status = Idle;
    QString m_error;
    QVariant m_value;
    int m_ticket = 0;
};
