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

// PulseAudio lists the sound of each output as an input named "<sink>.monitor".
bool isMicrophone(const QAudioDevice &device)
{
    return !device.isNull() && !device.id().endsWith(".monitor");
}

// The default input when it is a microphone, else the first microphone; null when none.
QAudioDevice microphone()
{
    const QAudioDevice preferred = QMediaDevices::defaultAudioInput();
    if (isMicrophone(preferred))
        return preferred;
    for (const QAudioDevice &device : QMediaDevices::audioInputs())
        if (isMicrophone(device))
            return device;
    return {};
}

} // namespace

MicrophoneInput::~MicrophoneInput()
{
    stop();
}

bool MicrophoneInput::available()
{
    return !microphone().isNull();
}

void MicrophoneInput::fail(const QString &reason)
{
    // Stopped first: a source whose device is gone keeps polling it for nothing.
    stop();
    emit failed(reason);
}

void MicrophoneInput::checkDeviceStillThere()
{
    if (!m_source)
        return;
    for (const QAudioDevice &device : QMediaDevices::audioInputs())
        if (device.id() == m_deviceId)
            return;
    fail(tr(disconnected));
}

void MicrophoneInput::start()
{
    stop();
    const QAudioDevice device = microphone();
    if (device.isNull()) {
        emit failed(tr(noMicrophone));
        return;
    }
    if (!device.isFormatSupported(speechFormat())) {
        emit failed(tr(unsupported));
        return;
    }
    if (!m_devices) {
        m_devices = new QMediaDevices(this);
        connect(m_devices, &QMediaDevices::audioInputsChanged, this, &MicrophoneInput::checkDeviceStillThere);
    }
    m_deviceId = device.id();
    m_source = new QAudioSource(device, speechFormat(), this);
    // Pieces of about 100 ms keep partial results coming without flooding the decoder.
    m_source->setBufferSize(16000 * 2 / 10 * 2);
    connect(m_source, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && m_source && m_source->error() != QAudio::NoError)
            fail(tr(disconnected));
    });
    m_device = m_source->start();
    if (!m_device) {
        fail(tr(disconnected));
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
