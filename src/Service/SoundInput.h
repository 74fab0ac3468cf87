#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

class QAudioSource;
class QIODevice;
class QMediaDevices;

// Where the recogniser's sound comes from: 16 kHz mono signed 16-bit samples, in pieces
// as they are recorded. The microphone in the app; recorded audio in tests. failed() says
// in the student's words why the sound stopped or never started; after it, nothing more
// comes until the next start().
class SoundInput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool available() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void audio(const QByteArray &pcm);
    void failed(const QString &error);
};

// The default microphone through Qt Multimedia. The sound server's monitor sources (the
// sound going to the speakers) are not microphones.
class MicrophoneInput : public SoundInput {
    Q_OBJECT
public:
    // Shown to the student through tr().
    static constexpr const char *noMicrophone = QT_TR_NOOP("No microphone found.");
    static constexpr const char *disconnected = QT_TR_NOOP("The microphone was disconnected.");
    static constexpr const char *unsupported = QT_TR_NOOP("The microphone cannot record 16 kHz mono sound.");

    using SoundInput::SoundInput;
    ~MicrophoneInput() override;
    bool available() override;
    void start() override;
    void stop() override;

private:
    void fail(const QString &reason);
    void checkDeviceStillThere();

    QAudioSource *m_source = nullptr;
    QIODevice *m_device = nullptr;
    QByteArray m_deviceId;
    QMediaDevices *m_devices = nullptr;
};
