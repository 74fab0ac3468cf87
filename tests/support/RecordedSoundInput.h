#pragma once
#include "Service/SoundInput.h"

#include <QFile>
#include <QTimer>

// Plays recorded 16 kHz mono 16-bit sound into a recogniser, as a microphone would, but
// faster than real time: a piece of 100 ms every `interval`. After the recording comes
// quiet room noise for as long as the input runs. `fedMs` says how much sound went out.
class RecordedSoundInput : public SoundInput {
public:
    explicit RecordedSoundInput(
        const QString &rawFile, std::chrono::milliseconds interval = std::chrono::milliseconds(10))
    {
        QFile file(rawFile);
        if (file.open(QIODevice::ReadOnly))
            m_recording = file.readAll();
        m_timer.setInterval(interval);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { feed(); });
    }

    bool available() override { return isAvailable; }
    void start() override
    {
        ++starts;
        m_position = 0;
        fedMs = 0;
        m_timer.start();
    }
    void stop() override { m_timer.stop(); }
    bool running() const { return m_timer.isActive(); }
    bool hasRecording() const { return !m_recording.isEmpty(); }
    qint64 recordingMs() const { return m_recording.size() / 32; }

    bool isAvailable = true;
    int starts = 0;
    qint64 fedMs = 0;

private:
    static constexpr qsizetype pieceBytes = 3200; // 100 ms
    QByteArray m_recording;
    qsizetype m_position = 0;
    QTimer m_timer;
    quint32 m_noise = 12345;

    void feed()
    {
        QByteArray piece = m_recording.mid(m_position, pieceBytes);
        m_position += piece.size();
        // Room noise of a few units: a real microphone never gives digital silence.
        while (piece.size() < pieceBytes) {
            m_noise = m_noise * 1103515245u + 12345u;
            const qint16 sample = qint16(int((m_noise >> 16) % 7) - 3);
            piece.append(char(sample & 0xff)).append(char((sample >> 8) & 0xff));
        }
        fedMs += 100;
        emit audio(piece);
    }
};
