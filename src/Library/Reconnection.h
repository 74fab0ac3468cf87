#pragma once
#include "Clock.h"

#include <QObject>

#include <chrono>
#include <memory>

// Tells the screens when the school can be reached again while they show stored answers,
// so that they read again in the background and the age line goes by itself. It learns it
// from every probe that answers and every live answer of the school. While a stored answer
// is on screen it also probes now and then by itself (10 s after the stored answer came,
// then twice as long each time up to a minute), since nothing else would ask.
class Reconnection : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds firstRetry { 10000 };
    static constexpr std::chrono::milliseconds lastRetry { 60000 };

    // The app's one, belonging to the application object.
    static Reconnection *instance();

    // Whether it probes by itself while a stored answer is shown; the app turns it on at
    // start, tests where they look at it.
    void setRetrying(bool retrying);

    // A probe answered: `online` is what it said.
    void probeAnswered(bool online);
    // A live answer of the school arrived.
    void schoolAnswered();

signals:
    // A probe answered, or the school did (online).
    void reachabilityKnown(bool online);
    // The school answers again, or the probe does, while a stored answer is on screen.
    void cameBack();

private:
    explicit Reconnection(QObject *parent);
    void followStoredAnswers();
    void planRetry();
    void retry();

    bool m_retrying = false;
    bool m_probing = false;
    std::chrono::milliseconds m_nextRetry = firstRetry;
    std::unique_ptr<PendingCall> m_retry;
};
