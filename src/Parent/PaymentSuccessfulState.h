#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The confirmation after an enrolment with nothing left to pay. Its one way on is a new
// dashboard, which fetches the subscriptions afresh and so shows the new one.
class PaymentSuccessfulState : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;

    // Replaces the confirmation by a new ParentDashboard (once).
    Q_INVOKABLE void redirectToDashboard();

private:
    bool m_left = false;
};
