#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

class QAudioSource;
class QIODevice;

// Where the recogniser's sound comes from: 16 kHz mono signed 16-bit samples, in pieces
// as they are recorded. The microphone in the app; recorded audio in tests.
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

// The default microphone through Qt Multimedia.
class MicrophoneInput : public SoundInput {
    Q_OBJECT
public:
    using SoundInput::SoundInput;
    ~MicrophoneInput() override;
    bool available() override;
    void start() override;
    void stop() override;

private:
    QAudioSource *m_source = nullptr;
    QIODevice *m_device = nullptr;
};
