#pragma once
#include "SoundInput.h"
#include "SpeechRecognizer.h"
#include "SpeechTranscriber.h"

#include <QCoroTask>
#include <QThread>
#include <QTimer>

#include <memory>

class SphinxDecoder;

// The application's recogniser: PocketSphinx with the English model, fed from a sound
// input. Decoding runs on a thread of its own so the window never waits for it; the end
// of an utterance is measured in recorded sound (so recorded audio fed faster than real
// time behaves like the microphone). With a transcriber, the finished utterance goes to
// it too and its text, when it answers, is the final result.
class PocketSphinxRecognizer : public SpeechRecognizer {
    Q_OBJECT
public:
    // Where Debian's package puts the model.
    static constexpr const char *modelFolder = "/usr/share/pocketsphinx/model/en-us";
    // With no speech at all, a session ends after this much sound.
    static constexpr std::chrono::milliseconds noSpeechLimit { 8000 };
    // An input that sends no sound for this long while listening has failed (a device
    // that went away without saying so).
    static constexpr std::chrono::milliseconds silentInputLimit { 3000 };
    // The student's words for the failures the recogniser finds itself.
    static constexpr const char *inputSilent = "The microphone stopped sending sound.";

    explicit PocketSphinxRecognizer(std::unique_ptr<SoundInput> input, QObject *parent = nullptr);
    ~PocketSphinxRecognizer() override;

    void setTranscriber(std::shared_ptr<SpeechTranscriber> transcriber)
    {
        m_transcriber = std::move(transcriber);
    }
    // Tests shorten the wait for a silent input.
    void setSilentInputLimit(std::chrono::milliseconds limit) { m_inputWatch.setInterval(limit); }

    bool available() override;
    int listen(std::chrono::milliseconds pauseFor) override;
    void stop(int session) override;
    void cancel(int session) override;

    static bool modelInstalled();
    // The application's: the default microphone, and the transcriber of the
    // transcriptionUrl setting when it is filled in.
    static std::unique_ptr<PocketSphinxRecognizer> forApplication();

private:
    void endSession(int session);
    void stopInput();
    void onPartial(int session, const QString &words);
    void onUtteranceEnded(int session, const QString &words, const QByteArray &pcm, bool heardSpeech);
    void onFailed(int session, const QString &error);
    void onInputFailed(const QString &error);
    QCoro::Task<> finish(int session, QString words, QByteArray pcm, bool heardSpeech);

    std::unique_ptr<SoundInput> m_input;
    std::shared_ptr<SpeechTranscriber> m_transcriber;
    QThread m_thread;
    // Runs while the session takes sound; every piece of sound starts it again.
    QTimer m_inputWatch;
    SphinxDecoder *m_decoder;
    int m_session = 0;
    bool m_active = false; // the current session takes sound
    bool m_ending = false; // its final result is being made
};
