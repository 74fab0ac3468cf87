/*
 * Speech recognition on a PocketSphinx decoder that runs on its own thread. The recogniser, on the
 * GUI thread, numbers each listen() as a session, forwards microphone sound to the decoder by
 * queued calls tagged with that session, and drops any partial, end or failure that comes back for
 * a session no longer current. An utterance ends by the decoder's own pause detection or by
 * stop(); its sound may then go to a transcriber, whose text replaces the decoder's, before the
 * final result and the not-listening status. m_active and m_ending track whether a session runs
 * and whether its end has begun.
 */
#include "PocketSphinxRecognizer.h"

#include "Library/AppSettings.h"
#include "Library/Detach.h"

#include <QFileInfo>
#include <QPointer>

#include <pocketsphinx.h>

// The decoder itself, living on the recogniser's thread. One utterance at a time, tagged
// with its session; pieces of sound for another session are dropped.
class SphinxDecoder : public QObject {
    Q_OBJECT
public:
    ~SphinxDecoder() override
    {
        if (m_decoder) {
            if (m_inUtterance)
                ps_end_utt(m_decoder);
            ps_free(m_decoder);
        }
    }

    void start(int session, qint64 pauseSamples, qint64 noSpeechSamples)
    {
        // The model is loaded on the first start only; a failed load leaves m_decoder null, so the
        // next start tries again.
        if (!ensureDecoder()) {
            emit failed(session, QStringLiteral("The speech model could not be loaded"));
            return;
        }
        if (m_inUtterance)
            ps_end_utt(m_decoder);
        if (ps_start_utt(m_decoder) < 0) {
            m_inUtterance = false;
            emit failed(session, QStringLiteral("The speech decoder could not start"));
            return;
        }
        m_inUtterance = true;
        m_session = session;
        m_pauseSamples = pauseSamples;
        m_noSpeechSamples = noSpeechSamples;
        m_samples = 0;
        m_lastSpeech = 0;
        m_heardSpeech = false;
        m_pcm.clear();
        m_partial.clear();
    }

    void process(int session, const QByteArray &pcm)
    {
        // Sound from an earlier session, queued before listen() moved on, is dropped here.
        if (session != m_session || !m_inUtterance)
            return;
        const qsizetype count = pcm.size() / 2;
        if (count == 0)
            return;
        ps_process_raw(
            m_decoder, reinterpret_cast<const int16 *>(pcm.constData()), size_t(count), FALSE, FALSE);
        m_samples += count;
        // The bound is checked before appending, so the kept sound may pass it by one piece; later
        // pieces are no longer kept, though decoding goes on.
        if (m_pcm.size() < maxKeptBytes)
            m_pcm.append(pcm.left(2 * count));
        if (ps_get_in_speech(m_decoder)) {
            m_heardSpeech = true;
            m_lastSpeech = m_samples;
        }
        const QString words = hypothesis();
        if (!words.isEmpty() && words != m_partial) {
            m_partial = words;
            emit partial(session, words);
        }
        // Counts are in samples at 16 per millisecond: with pauseFor of 800 ms, pauseSamples is
        // 12800, so speech last heard at sample 32000 ends the utterance once 44800 samples have
        // come.
        const bool paused = m_heardSpeech && m_samples - m_lastSpeech >= m_pauseSamples;
        const bool nothingSaid = !m_heardSpeech && m_samples >= m_noSpeechSamples;
        if (paused || nothingSaid)
            finish(session);
    }

    void finish(int session)
    {
        if (session != m_session || !m_inUtterance)
            return;
        ps_end_utt(m_decoder);
        // Clearing m_inUtterance here makes any later process, finish or cancel for the same
        // session do nothing.
        m_inUtterance = false;
        const QString words = hypothesis();
        emit utteranceEnded(session, words, m_heardSpeech ? m_pcm : QByteArray(), m_heardSpeech);
        m_pcm.clear();
    }

    void cancel(int session)
    {
        // Unlike finish, nothing is emitted: the recogniser has already ended the session or
        // reported the failure.
        if (session != m_session || !m_inUtterance)
            return;
        ps_end_utt(m_decoder);
        m_inUtterance = false;
        m_pcm.clear();
    }

signals:
    void partial(int session, const QString &words);
    void utteranceEnded(int session, const QString &words, const QByteArray &pcm, bool heardSpeech);
    void failed(int session, const QString &error);

private:
    // At most a minute of sound is kept for the transcriber.
    static constexpr qsizetype maxKeptBytes = 16000 * 2 * 60;

    ps_decoder_t *m_decoder = nullptr;
    bool m_inUtterance = false;
    int m_session = 0;
    qint64 m_pauseSamples = 0;
    qint64 m_noSpeechSamples = 0;
    qint64 m_samples = 0;
    qint64 m_lastSpeech = 0;
    bool m_heardSpeech = false;
    QByteArray m_pcm;
    QString m_partial;

    QString hypothesis()
    {
        const char *text = ps_get_hyp(m_decoder, nullptr);
        return text ? QString::fromUtf8(text).simplified() : QString();
    }

    bool ensureDecoder()
    {
        if (m_decoder)
            return true;
        const QByteArray folder(PocketSphinxRecognizer::modelFolder);
        const QByteArray hmm = folder + "/en-us";
        const QByteArray lm = folder + "/en-us.lm.bin";
        const QByteArray dict = folder + "/cmudict-en-us.dict";
        // The decoder's own log is long and says nothing a user needs.
        cmd_ln_t *config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm",
            lm.constData(), "-dict", dict.constData(), "-logfn", "/dev/null", nullptr);
        if (!config)
            return false;
        m_decoder = ps_init(config);
        cmd_ln_free_r(config);
        return m_decoder != nullptr;
    }
};

PocketSphinxRecognizer::PocketSphinxRecognizer(std::unique_ptr<SoundInput> input, QObject *parent)
    : SpeechRecognizer(parent), m_input(std::move(input)), m_decoder(new SphinxDecoder)
{
    m_thread.setObjectName(QStringLiteral("speech decoder"));
    // The decoder is made without a parent, which moveToThread requires, and is deleted by hand in
    // the destructor.
    m_decoder->moveToThread(&m_thread);
    // These connections cross threads, so the slots run queued on this object's thread.
    connect(m_decoder, &SphinxDecoder::partial, this, &PocketSphinxRecognizer::onPartial);
    connect(m_decoder, &SphinxDecoder::utteranceEnded, this, &PocketSphinxRecognizer::onUtteranceEnded);
    connect(m_decoder, &SphinxDecoder::failed, this, &PocketSphinxRecognizer::onFailed);
    m_inputWatch.setSingleShot(true);
    m_inputWatch.setInterval(silentInputLimit);
    // Single-shot and restarted by each piece of sound, the watch fires only when the input has
    // been quiet for silentInputLimit.
    connect(&m_inputWatch, &QTimer::timeout, this,
        [this] { onFailed(m_session, QString::fromLatin1(inputSilent)); });
    connect(m_input.get(), &SoundInput::audio, this, [this](const QByteArray &pcm) {
        if (!m_active || m_ending)
            return;
        m_inputWatch.start();
        // The session is taken when the sound arrives, so pieces queued for an old session are
        // recognised as such by the decoder.
        const int session = m_session;
        QMetaObject::invokeMethod(
            m_decoder, [decoder = m_decoder, session, pcm] { decoder->process(session, pcm); });
    });
    connect(m_input.get(), &SoundInput::failed, this, &PocketSphinxRecognizer::onInputFailed);
    m_thread.start();
}

PocketSphinxRecognizer::~PocketSphinxRecognizer()
{
    // The input is stopped and the thread joined first, so no queued call runs on the decoder
    // while it is deleted.
    stopInput();
    m_thread.quit();
    m_thread.wait();
    delete m_decoder; // its thread has ended: nothing else touches it now
}

std::unique_ptr<PocketSphinxRecognizer> PocketSphinxRecognizer::forApplication()
{
    auto recognizer = std::make_unique<PocketSphinxRecognizer>(std::make_unique<MicrophoneInput>());
    const AppSettings &settings = AppSettings::instance();
    if (!settings.transcriptionUrl.isEmpty())
        recognizer->setTranscriber(
            std::make_shared<HttpTranscriber>(settings.transcriptionUrl, settings.chatApiKey));
    return recognizer;
}

bool PocketSphinxRecognizer::modelInstalled()
{
    const QString folder = QString::fromLatin1(modelFolder);
    return QFileInfo::exists(folder + QStringLiteral("/en-us/mdef"))
        && QFileInfo::exists(folder + QStringLiteral("/en-us.lm.bin"))
        && QFileInfo::exists(folder + QStringLiteral("/cmudict-en-us.dict"));
}

bool PocketSphinxRecognizer::available()
{
    return modelInstalled() && m_input->available();
}

int PocketSphinxRecognizer::listen(std::chrono::milliseconds pauseFor)
{
    // A session still running is cancelled first, with its not-listening status, before the new
    // one starts.
    if (m_active)
        cancel(m_session);
    const int session = ++m_session;
    m_active = true;
    m_ending = false;
    emit statusChanged(session, QString::fromLatin1(statusListening));
    const qint64 pauseSamples = pauseFor.count() * 16;
    const qint64 noSpeechSamples = noSpeechLimit.count() * 16;
    QMetaObject::invokeMethod(m_decoder, [decoder = m_decoder, session, pauseSamples, noSpeechSamples] {
        decoder->start(session, pauseSamples, noSpeechSamples);
    });
    // The watch starts before the input, so an input that never delivers sound also ends in a
    // failure.
    m_inputWatch.start();
    m_input->start();
    return session;
}

void PocketSphinxRecognizer::stop(int session)
{
    if (session != m_session || !m_active || m_ending)
        return;
    // m_ending makes later stop calls and new partials do nothing; the session stays active until
    // the decoder's end comes back through onUtteranceEnded.
    m_ending = true;
    stopInput();
    QMetaObject::invokeMethod(m_decoder, [decoder = m_decoder, session] { decoder->finish(session); });
}

void PocketSphinxRecognizer::cancel(int session)
{
    if (session != m_session || !m_active)
        return;
    stopInput();
    QMetaObject::invokeMethod(m_decoder, [decoder = m_decoder, session] { decoder->cancel(session); });
    endSession(session);
}

void PocketSphinxRecognizer::endSession(int session)
{
    m_active = false;
    m_ending = false;
    emit statusChanged(session, QString::fromLatin1(statusNotListening));
}

void PocketSphinxRecognizer::onPartial(int session, const QString &words)
{
    if (session == m_session && m_active && !m_ending)
        emit result(session, words, false);
}

void PocketSphinxRecognizer::onUtteranceEnded(
    int session, const QString &words, const QByteArray &pcm, bool heardSpeech)
{
    // m_ending is not checked: after stop() this is how the ending session gets its result.
    if (session != m_session || !m_active)
        return;
    m_ending = true;
    stopInput();
    detach(finish(session, words, pcm, heardSpeech), "speech recognition");
}

QCoro::Task<> PocketSphinxRecognizer::finish(int session, QString words, QByteArray pcm, bool heardSpeech)
{
    QPointer<PocketSphinxRecognizer> self(this);
    // A copy of the shared pointer keeps the transcriber alive across the await even if it is
    // replaced meanwhile.
    const std::shared_ptr<SpeechTranscriber> transcriber = m_transcriber;
    if (transcriber && heardSpeech) {
        const QByteArray wav = Wav::fromPcm16kMono(pcm);
        const std::optional<QString> text = co_await transcriber->transcribe(wav);
        // A new listen() or a cancel during transcription drops this result.
        if (!self || session != m_session || !m_active)
            co_return;
        if (text)
            words = *text;
    }
    emit result(session, words, true);
    // A listener of result may have started a new session already; the check keeps endSession from
    // ending that one.
    if (session == m_session && m_active)
        endSession(session);
}

void PocketSphinxRecognizer::stopInput()
{
    m_inputWatch.stop();
    m_input->stop();
}

void PocketSphinxRecognizer::onInputFailed(const QString &error)
{
    // A lost or failed input is the end of listening. The failure is told after listen()
    // has returned, even when the input fails inside it, so that the listener knows the
    // session it belongs to.
    const int session = m_session;
    stopInput();
    QMetaObject::invokeMethod(
        this, [this, session, error] { onFailed(session, error); }, Qt::QueuedConnection);
}

void PocketSphinxRecognizer::onFailed(int session, const QString &error)
{
    if (session != m_session || !m_active)
        return;
    stopInput();
    QMetaObject::invokeMethod(m_decoder, [decoder = m_decoder, session] { decoder->cancel(session); });
    m_active = false;
    m_ending = false;
    // The error comes before the not-listening status, and no result is emitted for the session.
    emit errorOccurred(session, error);
    emit statusChanged(session, QString::fromLatin1(statusNotListening));
}

#include "PocketSphinxRecognizer.moc"
