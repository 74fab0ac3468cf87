#include "SoundInput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

namespace {

QAudioFormat speechFormat()
{
    QAudioFormat format;
    format.setSampleRate(16000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

} // namespace

MicrophoneInput::~MicrophoneInput()
{
    stop();
}

bool MicrophoneInput::available()
{
    return !QMediaDevices::audioInputs().isEmpty();
}

void MicrophoneInput::start()
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        emit failed(QStringLiteral("No microphone was found"));
        return;
    }
    if (!device.isFormatSupported(speechFormat())) {
        emit failed(QStringLiteral("The microphone cannot record 16 kHz mono sound"));
        return;
    }
    m_source = new QAudioSource(device, speechFormat(), this);
    // Pieces of about 100 ms keep partial results coming without flooding the decoder.
    m_source->setBufferSize(16000 * 2 / 10 * 2);
    connect(m_source, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && m_source && m_source->error() != QAudio::NoError)
            emit failed(QStringLiteral("The microphone stopped (error %1)").arg(int(m_source->error())));
    });
    m_device = m_source->start();
    if (!m_device) {
        emit failed(QStringLiteral("The microphone could not be opened"));
        return;
    }
    connect(m_device, &QIODevice::readyRead, this, [this] {
        if (m_device) {
            const QByteArray pcm = m_device->readAll();
            if (!pcm.isEmpty())
                emit audio(pcm);
        }
    });
}

void MicrophoneInput::stop()
{
    if (!m_source)
        return;
    QAudioSource *source = m_source;
    m_source = nullptr;
    m_device = nullptr;
    source->disconnect(this);
    source->stop();
    source->deleteLater();
}
