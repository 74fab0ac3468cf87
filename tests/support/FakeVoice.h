#pragma once
#include "Service/SpeechEngine.h"
#include "Service/SpeechRecognizer.h"

#include <QList>

// A recogniser the test drives by hand: it records what it was asked and sends the
// events the test chooses, tagged with the session it handed out.
class ScriptedRecognizer : public SpeechRecognizer {
public:
    bool isAvailable = true;
    int session = 0;
    QStringList calls;

    bool available() override { return isAvailable; }
    int listen(std::chrono::milliseconds pauseFor) override
    {
        calls << QStringLiteral("listen %1").arg(pauseFor.count());
        ++session;
        emit statusChanged(session, QString::fromLatin1(statusListening));
        return session;
    }
    void stop(int of) override { calls << QStringLiteral("stop %1").arg(of); }
    void cancel(int of) override { calls << QStringLiteral("cancel %1").arg(of); }

    void partial(const QString &words, int of = -1) { emit result(of < 0 ? session : of, words, false); }
    void final(const QString &words, int of = -1) { emit result(of < 0 ? session : of, words, true); }
    void status(const QString &text, int of = -1) { emit statusChanged(of < 0 ? session : of, text); }
    void error(const QString &text, int of = -1) { emit errorOccurred(of < 0 ? session : of, text); }
};

// A speech engine that records what it is told to say; the test plays its events.
class ScriptedSpeechEngine : public SpeechEngine {
public:
    struct Spoken {
        QString text;
        QString language;
        double pitch;
    };
    QList<Spoken> *spoken;
    int *stops;

    ScriptedSpeechEngine(QList<Spoken> *spokenLog, int *stopCount) : spoken(spokenLog), stops(stopCount) { }
    void speak(const QString &text, const QString &language, double pitch) override
    {
        spoken->append({ text, language, pitch });
        emit started();
    }
    void stop() override { ++*stops; }
    void finish() { emit finished(); }
};
