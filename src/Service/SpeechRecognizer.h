#pragma once
#include <QObject>
#include <QString>

#include <chrono>

// Speech to text, one for the whole application. A listener starts a session with listen()
// and gets that session's number; every event carries the number of the session it
// belongs to, so a screen acts only on its own session and never on the events of one it
// did not start (a closed screen's, or one started before it came back).
//
// A session runs: status "listening", partial results while the student speaks, one final
// result when the utterance ends (after `pauseFor` without speech, or on stop()), then
// status "notListening". cancel() ends it with no result. Errors end it too.
class SpeechRecognizer : public QObject {
    Q_OBJECT
public:
    static constexpr const char *statusListening = "listening";
    static constexpr const char *statusNotListening = "notListening";

    // The newest living recogniser becomes the application's shared one.
    explicit SpeechRecognizer(QObject *parent = nullptr);
    ~SpeechRecognizer() override;

    // The shared recogniser; nullptr when none was made (then speech input is unavailable).
    static SpeechRecognizer *shared();

    // Whether speech can be taken now: an input device and a model are there.
    virtual bool available() = 0;
    // Starts a new session, ending any earlier one first (its listener hears "notListening").
    virtual int listen(std::chrono::milliseconds pauseFor) = 0;
    // Ends the utterance of `session` now: its final result, then "notListening".
    // Nothing when that session is over already.
    virtual void stop(int session) = 0;
    // Ends `session` without a result.
    virtual void cancel(int session) = 0;

signals:
    void result(int session, const QString &words, bool final);
    void statusChanged(int session, const QString &status);
    void errorOccurred(int session, const QString &error);

private:
    SpeechRecognizer *m_previous;
};
