#pragma once
#include <QObject>
#include <QString>
#include <QTextToSpeech>

// Reads text aloud. started() when the voice begins, finished() when it has said all,
// failed() when it cannot speak; a new speak() while speaking replaces the text.
class SpeechEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // `language` as "en-US"; `pitch` on the usual speech scale where 1.0 is the voice's
    // normal pitch, 0.5 the lowest and 2.0 the highest.
    virtual void speak(const QString &text, const QString &language, double pitch) = 0;
    virtual void stop() = 0;

signals:
    void started();
    void finished();
    void failed(const QString &error);
};

// Qt TextToSpeech, with the flite voice where it is installed. A voice whose sound output
// went away is replaced on the next text once an output is back.
class QtSpeechEngine : public SpeechEngine {
    Q_OBJECT
public:
    explicit QtSpeechEngine(QObject *parent = nullptr);
    ~QtSpeechEngine() override;

    void speak(const QString &text, const QString &language, double pitch) override;
    void stop() override;

    // The engine used: "flite" when present, else Qt's default; empty when there is none.
    static QString engineName();
    // Qt's pitch runs from -1 to 1 with 0 as normal: 1.0 -> 0, 0.5 -> -1, 2.0 -> 1.
    static double qtPitch(double pitch);

private:
    void onStateChanged(QTextToSpeech::State state);

    QTextToSpeech *m_speech = nullptr; // the shared voice, never owned here
    bool m_speaking = false;
};
