#pragma once
#include "Service/SoundInput.h"

#include <QTimer>

// A microphone that goes wrong in one of the ways real ones do: it fails inside start()
// (no device, format refused), fails after some sound (unplugged mid-listen), or is
// opened but never sends a byte.
class FailingSoundInput : public SoundInput {
public:
    enum class Fault { AtStart, MidListen, Silent };

    FailingSoundInput(Fault fault, QString reason) : m_fault(fault), m_reason(std::move(reason))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { feed(); });
    }

    bool available() override { return true; }
    void start() override
    {
        ++starts;
        pieces = 0;
        if (m_fault == Fault::AtStart) {
            emit failed(m_reason);
            return;
        }
        if (m_fault == Fault::MidListen)
            m_timer.start();
    }
    void stop() override { m_timer.stop(); }
    bool running() const { return m_timer.isActive(); }

    int starts = 0;
    int pieces = 0;

private:
    // Quiet sound in pieces of 100 ms; after five of them the device goes away.
    void feed()
    {
        if (++pieces > 5) {
            m_timer.stop();
            emit failed(m_reason);
            return;
        }
        emit audio(QByteArray(3200, '\0'));
    }

    Fault m_fault;
    QString m_reason;
    QTimer m_timer;
};
