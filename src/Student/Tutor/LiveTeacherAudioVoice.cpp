/*
 * Drives the tutor's voice input and output. listen() toggles a recognition session, and the
 * recogniser's result, status and error signals reach the handlers below only when they carry the
 * current m_session, so signals from a stopped or cancelled session are dropped. A final result is
 * passed to ask(). speak() reads an answer aloud through a speech engine created on first use,
 * whose started, finished and failed signals drive the speaking flag. leaveScreen() undoes all of
 * it, and each setter emits its change signal only when the value really changes.
 */
#include "LiveTeacherAudioState.h"

#include "Library/Console.h"
#include "Library/Detach.h"
#include "SpokenText.h"

// The spoken half of the tutor: listening for a question and reading answers aloud.

SpeechRecognizer *LiveTeacherAudioState::recognizer()
{
    // A recogniser held in m_recognizer wins; otherwise the shared one, which may be null, as
    // listen() checks.
    return m_recognizer ? m_recognizer.data() : SpeechRecognizer::shared();
}

void LiveTeacherAudioState::listen()
{
    SpeechRecognizer *speech = recognizer();
    // A call while listening acts as a toggle: it stops the running session instead of starting
    // another.
    if (m_listening) {
        setListening(false);
        if (speech)
            speech->stop(m_session);
        return;
    }
    // The error is routed with the current m_session so that it passes the session check there,
    // clears the state and shows the snack bar.
    if (!speech || !speech->available()) {
        onRecognitionError(m_session, tr(noMicrophone));
        return;
    }
    connectRecognizer(speech);
    setListening(true);
    // A microphone that fails at once reports it after this returns, for this session.
    m_session = speech->listen(pauseFor);
}

void LiveTeacherAudioState::connectRecognizer(SpeechRecognizer *speech)
{
    // Each connect() adds another connection, so connecting the same recogniser again would
    // deliver every signal twice; switching recognisers first drops all of the old one's
    // connections to this object.
    if (m_connectedRecognizer == speech)
        return;
    if (m_connectedRecognizer)
        m_connectedRecognizer->disconnect(this);
    m_connectedRecognizer = speech;
    connect(speech, &SpeechRecognizer::result, this, &LiveTeacherAudioState::onRecognitionResult);
    connect(speech, &SpeechRecognizer::statusChanged, this, &LiveTeacherAudioState::onRecognitionStatus);
    connect(speech, &SpeechRecognizer::errorOccurred, this, &LiveTeacherAudioState::onRecognitionError);
}

void LiveTeacherAudioState::onRecognitionResult(int session, const QString &words, bool final)
{
    // Signals from an earlier session, one stopped or cancelled, are ignored.
    if (session != m_session)
        return;
    setRecognisedText(words);
    if (!final)
        return;
    // A final result is read from the text just shown; an empty one asks nothing, and the text is
    // cleared either way.
    const QString text = m_recognisedText;
    if (!text.isEmpty())
        ask(text);
    setRecognisedText(QString());
}

void LiveTeacherAudioState::onRecognitionStatus(int session, const QString &status)
{
    if (session != m_session)
        return;
    // m_listening is still true here, so listen() takes its toggle branch: it clears the flag and
    // stops the session again, and a recogniser that stops by itself ends listening.
    if (status == QLatin1String(SpeechRecognizer::statusNotListening) && m_listening) {
        if (SpeechRecognizer *speech = recognizer())
            speech->stop(m_session);
        listen();
    }
}

// The recogniser's errors are said in words a student understands ("The microphone was
// disconnected."): they are shown as they come.
void LiveTeacherAudioState::onRecognitionError(int session, const QString &error)
{
    if (session != m_session)
        return;
    Console::line(QStringLiteral("onError: ") + error);
    setListening(false);
    setRecognisedText(QString());
    emit snackBar(error, snackBarMs);
}

void LiveTeacherAudioState::setListening(bool listening)
{
    if (m_listening == listening)
        return;
    m_listening = listening;
    emit listeningChanged();
}

void LiveTeacherAudioState::setRecognisedText(const QString &text)
{
    if (m_recognisedText == text)
        return;
    m_recognisedText = text;
    emit recognisedTextChanged();
}

void LiveTeacherAudioState::setSpeaking(bool speaking)
{
    if (m_speaking == speaking)
        return;
    m_speaking = speaking;
    emit speakingChanged();
}

void LiveTeacherAudioState::setSpeechEngine(std::unique_ptr<SpeechEngine> engine)
{
    // The old engine is stopped before the unique_ptr destroys it. A null engine leaves none, and
    // speak() later creates a fresh one.
    if (m_speech)
        m_speech->stop();
    m_speech = std::move(engine);
    if (!m_speech)
        return;
    // The lambdas use this as their context, so they are dropped if this object is destroyed
    // first.
    connect(m_speech.get(), &SpeechEngine::started, this, [this] { setSpeaking(true); });
    connect(m_speech.get(), &SpeechEngine::finished, this, [this] { setSpeaking(false); });
    connect(m_speech.get(), &SpeechEngine::failed, this, [this](const QString &error) {
        Console::line(QStringLiteral("Speech failed: ") + error);
        setSpeaking(false);
    });
}

void LiveTeacherAudioState::speak(const QString &text)
{
    if (!m_speech)
        setSpeechEngine(std::make_unique<QtSpeechEngine>());
    // The words a listener should hear: no markup, the math said in words. A new answer
    // while one is read simply replaces it.
    m_speech->speak(SpokenText::of(text), QString::fromLatin1(speechLanguage), speechPitch);
}

void LiveTeacherAudioState::stopSpeaking()
{
    if (m_speech)
        m_speech->stop();
    // The flag is cleared here even when there is no engine to report finished.
    setSpeaking(false);
}

void LiveTeacherAudioState::leaveScreen()
{
    // Disconnecting first keeps the cancellation below from calling back into this object.
    if (m_connectedRecognizer) {
        m_connectedRecognizer->disconnect(this);
        m_connectedRecognizer = nullptr;
    }
    if (m_listening) {
        setListening(false);
        if (SpeechRecognizer *speech = recognizer())
            speech->cancel(m_session);
    }
    // No later signal carrying the old session number matches after this.
    m_session = -1;
    setRecognisedText(QString());
    if (m_speech) {
        m_speech->stop();
        m_speech.reset();
    }
    setSpeaking(false);
    // Formulas still queued for this screen's messages are given up.
    m_messages.cancelFormulas();
}
