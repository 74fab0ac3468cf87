#pragma once
#include "Library/Clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

// The player controls shared by the windowed view and the full-screen page: whether
// they are shown, their auto-hide 3 s after a tap shows them, and the volume with its
// mute toggle. Timers come from Clock, so tests move time by hand.
class VideoControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the subject screen")
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(qreal volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(QString volumeIcon READ volumeIcon NOTIFY volumeChanged)
public:
    static constexpr std::chrono::milliseconds hideAfter { 3000 };

    using QObject::QObject;

    bool controlsVisible() const { return m_visible; }
    qreal volume() const { return m_volume; }
    void setVolume(qreal volume);
    // "volume_up" above 0.5, "volume_down" above 0, else "volume_off".
    QString volumeIcon() const;
    bool hideTimerRunning() const { return m_hide && m_hidePending; }

    // A tap on the picture: shows or hides the controls; shown, they hide again after
    // hideAfter. A second tap in that time hides them at once and cancels the timer.
    Q_INVOKABLE void tapPicture();
    // Muted gives full volume, anything else mutes. The level before is not remembered.
    Q_INVOKABLE void toggleMute();
    // The volume keys: `by` up or down, kept within 0 and 1.
    Q_INVOKABLE void stepVolume(qreal by) { setVolume(m_volume + by); }
    // The keyboard enters the controls: they show, with no timer to hide them under it.
    Q_INVOKABLE void show();

    // "mm:ss" below an hour, "h:mm:ss" from one hour on.
    Q_INVOKABLE static QString formatDuration(qreal milliseconds);

signals:
    void controlsVisibleChanged();
    void volumeChanged();

private:
    void setVisible(bool visible);

    bool m_visible = true;
    qreal m_volume = 1.0;
    std::unique_ptr<PendingCall> m_hide;
    bool m_hidePending = false;
};
