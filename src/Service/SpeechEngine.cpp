#include "SpeechEngine.h"

#include <QLocale>
#include <QTextToSpeech>

#include <algorithm>

namespace {
// One voice for the whole run, made on first use and never deleted: Qt 6.4's flite voice
// can crash when it is destroyed soon after speaking (its audio output is torn down on its
// own thread while the destructor waits), and a tutor screen is made and destroyed on every
// visit of its tab. A screen stops the voice when it goes instead.
QTextToSpeech *sharedVoice(const QString &engine)
{
    static QTextToSpeech *voice = new QTextToSpeech(engine);
    return voice;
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
    if (!m_speech) {
        const QString engine = engineName();
        if (engine.isEmpty()) {
            emit failed(QStringLiteral("No text-to-speech engine is installed"));
            return;
        }
        // Made on first use, so a run that never reads aloud opens no audio output.
        m_speech = sharedVoice(engine);
        connect(m_speech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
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
                // Qt 6.4's flite voice on PulseAudio ends a text it has played in the error
                // state (its sink reports running short as a playback error): once speaking,
                // the error state is the end of the speech. An error before any word is a
                // failure.
                if (m_speaking) {
                    m_speaking = false;
                    emit finished();
                } else {
                    const QString reason = m_speech->errorString();
                    emit failed(reason.isEmpty() ? QStringLiteral("speech error") : reason);
                }
            }
        });
    }
    m_speech->setLocale(QLocale(QString(language).replace(u'-', u'_')));
    m_speech->setPitch(qtPitch(pitch));
    m_speech->say(text);
}

void QtSpeechEngine::stop()
{
    if (m_speech)
        m_speech->stop();
}
