/*
 * Connects one tutorial player at a time to the desktop's media controls. The constructor wires
 * the desktop's play, pause and seek requests to whichever player is followed and mirrors the
 * screen's volume and rate. follow pushes the player's track, state and position to the desktop
 * and keeps them updated. released marks the desktop as not playing.
 */
#include "TutorialOnDesktop.h"

#include "VideoControls.h"

#include "Library/RecordAddress.h"
#include "Media/DesktopMediaControls.h"
#include "Media/PlaybackSpeed.h"
#include "Student/Tutorials/TutorialApi.h"

TutorialOnDesktop::TutorialOnDesktop(VideoControls *controls, PlaybackSpeed *speed, QObject *parent)
    : QObject(parent), m_desktop(new DesktopMediaControls(this))
{
    m_desktop->holdScreenSaverWhilePlaying();
    // Wraps a request so that the desktop's play, pause or seek does nothing while no player is
    // followed or after it has been destroyed.
    const auto whenPlayer = [this](auto request) {
        return [this, request](auto... position) {
            if (m_player)
                request(*m_player, position...);
        };
    };
    m_desktop->driveWith(this,
        { whenPlayer([](TutorialPlayer &player) { player.play(); }),
            whenPlayer([](TutorialPlayer &player) { player.pause(); }),
            whenPlayer([](TutorialPlayer &player, qint64 ms) { player.seek(qreal(ms)); }) });
    // m_desktop is the context, so these connections end with the desktop controls.
    connect(controls, &VideoControls::volumeChanged, m_desktop,
        [this, controls] { m_desktop->setVolume(controls->volume()); });
    connect(
        speed, &PlaybackSpeed::rateChanged, m_desktop, [this, speed] { m_desktop->setRate(speed->rate()); });
    // The signals fire only on change, so the current values are pushed once here.
    m_desktop->setVolume(controls->volume());
    m_desktop->setRate(speed->rate());
}

void TutorialOnDesktop::follow(TutorialPlayer *player, const QVariantMap &record, const QString &subject)
{
    m_player = player;
    // The track is rebuilt on each duration change, since the duration may still be unknown when
    // follow runs.
    const auto track = [record, player, subject] {
        return DesktopMediaControls::Track { TutorialApi::text(record, QStringLiteral("title")), subject,
            player->duration(), RecordAddress::web(record.value(QStringLiteral("video_cover_image"))) };
    };
    m_desktop->setTrack(track());
    m_desktop->setPlaying(player->isPlaying());
    // The new video starts from position 0 on the desktop until the player reports otherwise.
    m_desktop->setPosition(0);
    connect(
        player, &TutorialPlayer::durationChanged, m_desktop, [this, track] { m_desktop->setTrack(track()); });
    connect(player, &TutorialPlayer::playingChanged, m_desktop,
        [this, player] { m_desktop->setPlaying(player->isPlaying()); });
    connect(player, &TutorialPlayer::positionChanged, m_desktop,
        [this, player] { m_desktop->setPosition(player->position()); });
    connect(player, &TutorialPlayer::seeked, m_desktop, &DesktopMediaControls::jumped);
}

void TutorialOnDesktop::released()
{
    m_desktop->setPlaying(false);
}
