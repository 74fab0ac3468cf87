/*
 * Keeps the player controls' visibility and volume. A tap toggles visibility and schedules a hide
 * through Clock, show cancels it, and setVolume clamps and signals only real changes.
 */
#include "VideoControls.h"

#include "Library/DurationText.h"

#include <algorithm>

void VideoControls::setVolume(qreal volume)
{
    volume = std::clamp(volume, 0.0, 1.0);
    // Adding 1 to both sides keeps the fuzzy comparison meaningful when either volume is 0.
    if (qFuzzyCompare(volume + 1.0, m_volume + 1.0))
        return;
    m_volume = volume;
    emit volumeChanged();
}

QString VideoControls::volumeIcon() const
{
    if (m_volume > 0.5)
        return QStringLiteral("volume_up");
    if (m_volume > 0)
        return QStringLiteral("volume_down");
    return QStringLiteral("volume_off");
}

void VideoControls::tapPicture()
{
    setVisible(!m_visible);
    // Any pending hide is cancelled first, so a second tap cannot be undone by the earlier timer.
    m_hide.reset();
    m_hidePending = m_visible;
    if (m_visible) {
        // Owned by this object: a closed screen takes its timer with it.
        m_hide = Clock::current().after(hideAfter, this, [this] {
            m_hidePending = false;
            setVisible(false);
        });
    }
}

void VideoControls::show()
{
    m_hide.reset();
    m_hidePending = false;
    setVisible(true);
}

void VideoControls::toggleMute()
{
    setVolume(m_volume > 0 ? 0.0 : 1.0);
}

QString VideoControls::formatDuration(qreal milliseconds)
{
    // Fractions of a millisecond are cut off.
    return DurationText::clock(qint64(milliseconds));
}

void VideoControls::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit controlsVisibleChanged();
}
