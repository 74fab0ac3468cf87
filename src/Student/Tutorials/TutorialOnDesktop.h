#pragma once
#include "Media/TutorialPlayer.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

class DesktopMediaControls;
class PlaybackSpeed;
class VideoControls;

// The subject screen's video as the desktop sees it: its media controls follow the player
// of the current tutorial and drive it, and the screen saver is held off while it plays.
// Made with the screen's first player; the controls leave the desktop with the screen.
class TutorialOnDesktop : public QObject {
    Q_OBJECT
public:
    // Follows the volume of `controls` and the rate of `speed`.
    TutorialOnDesktop(VideoControls *controls, PlaybackSpeed *speed, QObject *parent);

    // The player of `record`, a tutorial of `subject`, is the one that plays from now on.
    void follow(TutorialPlayer *player, const QVariantMap &record, const QString &subject);
    // The player is gone: nothing plays.
    void released();

    DesktopMediaControls *controls() const { return m_desktop; }

private:
    DesktopMediaControls *m_desktop;
    QPointer<TutorialPlayer> m_player;
};
