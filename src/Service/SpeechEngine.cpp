#include "SpeechEngine.h"

#include <QAudioDevice>
#include <QLocale>
#include <QMediaDevices>
#include <QTextToSpeech>

#include <algorithm>

namespace {
// One voice for the whole run, made on first use and never deleted: Qt 6.4's flite voice
// can crash when it is destroyed soon after speaking (its audio output is torn down on its
// own thread while the destructor waits), and a tutor screen is made and destroyed on every
// visit of its tab. A screen stops the voice when it goes instead.
//
// That voice keeps the sound output it opened first: when the output goes away (speakers
// unplugged, the sound server restarted) it fails or stays silent for every text from
// then on. So once the outputs change, or the voice fails before saying a word, it is set
// aside, still never deleted, and the next text, when an output is there, gets a new
// voice. A run makes a handful at most.
struct Voices {
    static constexpr int most = 8;
    QTextToSpeech *current = nullptr;
    QMediaDevices *outputs = nullptr; // watched while there is a voice
    int made = 0;
    bool lost = false; // the current voice's output may be gone
};

Voices &voices()
{
    static Voices all;
    return all;
}

void watchOutputs(Voices &all)
{
    if (all.outputs)
        return;
    // Never deleted either: it lives as long as the voices it watches for.
    all.outputs = new QMediaDevices;
    QObject::connect(all.outputs, &QMediaDevices::audioOutputsChanged, [] { voices().lost = true; });
}

QTextToSpeech *sharedVoice(const QString &engine)
{
    Voices &all = voices();
    if (all.lost && all.made < Voices::most && !QMediaDevices::audioOutputs().isEmpty()) {
        all.current->stop();
        all.current = nullptr; // set aside, see above
    }
    if (!all.current) {
        all.current = new QTextToSpeech(engine);
        all.lost = false;
        ++all.made;
        watchOutputs(all);
    }
    return all.current;
}
} // namespace

QtSpeechEngine::QtSpeechEngine(QObject *parent) : SpeechEngine(parent)
{
}

QtSpeechEngine::~QtSpeechEngine()
{
    if (m_speech)
        m_speech->stop();
}

QString QtSpeechEngine::engineName()
{
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.contains(QStringLiteral("flite")))
        return QStringLiteral("flite");
    return engines.isEmpty() ? QString() : engines.first();
}

double QtSpeechEngine::qtPitch(double pitch)
{
    const double mapped = pitch < 1.0 ? (pitch - 1.0) / 0.5 : (pitch - 1.0) / 1.0;
    return std::clamp(mapped, -1.0, 1.0);
}

void QtSpeechEngine::speak(const QString &text, const QString &language, double pitch)
{
    const QString engine = engineName();
    if (engine.isEmpty()) {
        emit failed(QStringLiteral("No text-to-speech engine is installed"));
        return;
    }
    // Made on first use, so a run that never reads aloud opens no audio output.
    QTextToSpeech *voice = sharedVoice(engine);
    if (voice != m_speech) {
        if (m_speech)
            m_speech->disconnect(this);
        m_speech = voice;
        m_speaking = false;
        connect(m_speech, &QTextToSpeech::stateChanged, this, &QtSpeechEngine::onStateChanged);
    }
    m_speech->setLocale(QLocale(QString(language).replace(u'-', u'_')));
    m_speech->setPitch(qtPitch(pitch));
    m_speech->say(text);
}

void QtSpeechEngine::onStateChanged(QTextToSpeech::State state)
{
    if (state == QTextToSpeech::Speaking) {
        if (!m_speaking) {
            m_speaking = true;
            emit started();
        }
    } else if (state == QTextToSpeech::Ready) {
        if (m_speaking) {
            m_speaking = false;
            emit finished();
        }
    } else if (state == QTextToSpeech::Error) {
        // Qt 6.4's flite voice on PulseAudio ends a text it has played in the error state
        // (its sink reports running short as a playback error): once speaking, the error
        // state is the end of the speech. An error before any word is a failure, and the
        // voice's output is taken as lost.
        if (m_speaking) {
            m_speaking = false;
            emit finished();
        } else {
            voices().lost = true;
            const QString reason = m_speech->errorString();
            emit failed(reason.isEmpty() ? QStringLiteral("speech error") : reason);
        }
    }
}

void QtSpeechEngine::stop()
{
    if (m_speech)
        m_speech->stop();
}
