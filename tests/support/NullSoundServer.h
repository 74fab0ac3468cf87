#pragma once
#include <QProcess>
#include <QString>

// A sound output for tests on machines without sound: a PulseAudio server with one null
// sink, in a private folder, for as long as this object lives. When PULSE_SERVER already
// names a running server (the test command starts one), that one is used instead.
// ready() is false with a reason when neither works.
class NullSoundServer {
public:
    NullSoundServer();
    ~NullSoundServer();
    NullSoundServer(const NullSoundServer &) = delete;
    NullSoundServer &operator=(const NullSoundServer &) = delete;

    bool ready() const { return m_ready; }
    QString problem() const { return m_problem; }

private:
    QProcess m_server;
    QString m_folder;
    bool m_ready = false;
    QString m_problem;
};
