#pragma once
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class ScreenSaverHold;

// The desktop's media controls for the media a player screen has loaded: while this object
// lives, the app is an MPRIS 2 player on the session bus (org.mpris.MediaPlayer2.kestrune),
// so media keys, the panel's player and the lock screen show and drive it. Mechanism only:
// what the desktop asks comes out as signals, and the screen's state decides; the state tells
// this object what plays. Without a session bus nothing is registered (one console line).
class DesktopMediaControls : public QObject {
    Q_OBJECT
public:
    static const QString serviceName;
    static const QString objectPath;

    struct Track {
        QString title;
        // The subject, shown as the album.
        QString subject;
        qint64 lengthMs = 0;
        QUrl cover;
        friend bool operator==(const Track &, const Track &) = default;
    };

    explicit DesktopMediaControls(QObject *parent = nullptr);
    // The player leaves the bus.
    ~DesktopMediaControls() override;

    // The name held on the bus ("...kestrune", or one with this process's id when another
    // instance holds that); empty without a bus.
    QString busName() const { return m_busName; }

    // How the desktop's requests reach a player: Play, Pause and a seek to a position
    // (Stop is a pause at the start). Each runs with `context`, and not once it has gone.
    struct Driver {
        std::function<void()> play;
        std::function<void()> pause;
        std::function<void(qint64 positionMs)> seek;
    };
    void driveWith(QObject *context, const Driver &driver);

    // Videos: the screen saver is held off while the media plays.
    void holdScreenSaverWhilePlaying();

    void setTrack(const Track &track);
    void setPlaying(bool playing);
    // Followed as it goes; the desktop reads it when it wants it.
    void setPosition(qint64 positionMs) { m_positionMs = positionMs; }
    void setVolume(double volume);
    void setRate(double rate);
    // The position jumped (a seek, a resume point): the desktop hears Seeked.
    void jumped(qint64 positionMs);

    // What the bus adaptors read.
    const Track &track() const { return m_track; }
    bool isPlaying() const { return m_playing; }
    QString playbackStatus() const;
    QVariantMap metadata() const;
    qint64 positionMs() const { return m_positionMs; }
    double volume() const { return m_volume; }
    double rate() const { return m_rate; }
    QDBusObjectPath trackId() const;

signals:
    void playRequested();
    void pauseRequested();
    void stopRequested();
    // Where the desktop asks the player to go, within the media.
    void seekRequested(qint64 positionMs);
    // For the adaptor: the desktop hears Seeked with microseconds.
    void seeked(qlonglong positionUs);

private:
    void tellChanged(const QVariantMap &properties);

    QString m_busName;
    Track m_track;
    int m_trackNumber = 0;
    bool m_playing = false;
    qint64 m_positionMs = 0;
    double m_volume = 1.0;
    double m_rate = 1.0;
    ScreenSaverHold *m_screenSaver = nullptr;
};
