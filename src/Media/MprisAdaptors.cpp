/*
 * Puts the application's media controls on the session D-Bus as the two MPRIS 2 interfaces. The
 * root adaptor answers fixed questions and raises the window. The player adaptor reads every
 * property from its DesktopMediaControls parent and turns each incoming call into one of that
 * object's request signals, so playback itself is driven elsewhere. Positions are kept in
 * milliseconds inside and converted at each crossing of the bus.
 */
#include "MprisAdaptors.h"

#include "DesktopMediaControls.h"
#include "SessionBus.h"

#include "Media/MediaSeek.h"
#include "Media/PlaybackSpeed.h"

#include <QGuiApplication>

MprisRootAdaptor::MprisRootAdaptor(DesktopMediaControls *controls) : QDBusAbstractAdaptor(controls)
{
}

QString MprisRootAdaptor::identity() const
{
    return QStringLiteral("Kestrune");
}

QString MprisRootAdaptor::desktopEntry() const
{
    return QGuiApplication::desktopFileName();
}

void MprisRootAdaptor::Raise()
{
    SessionBus::raiseWindow();
}

MprisPlayerAdaptor::MprisPlayerAdaptor(DesktopMediaControls *controls)
    : QDBusAbstractAdaptor(controls), m_controls(controls)
{
    // The controls' seeked signal is relayed as the bus's Seeked signal, so clients hear of every
    // jump the controls report.
    connect(controls, &DesktopMediaControls::seeked, this, &MprisPlayerAdaptor::Seeked);
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_controls->playbackStatus();
}

double MprisPlayerAdaptor::rate() const
{
    return m_controls->rate();
}

double MprisPlayerAdaptor::minimumRate() const
{
    // The steps are listed in ascending order, so the first is the lowest (0.75) and the last the
    // highest (2.0).
    return PlaybackSpeed::steps().constFirst();
}

double MprisPlayerAdaptor::maximumRate() const
{
    return PlaybackSpeed::steps().constLast();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_controls->metadata();
}

double MprisPlayerAdaptor::volume() const
{
    return m_controls->volume();
}

qlonglong MprisPlayerAdaptor::position() const
{
    // Milliseconds to microseconds: 3 200 ms goes out as 3 200 000.
    return m_controls->positionMs() * 1000;
}

void MprisPlayerAdaptor::Pause()
{
    emit m_controls->pauseRequested();
}

void MprisPlayerAdaptor::PlayPause()
{
    // One call toggles from the current state: it asks for a pause while playing and for play
    // otherwise.
    if (m_controls->isPlaying())
        emit m_controls->pauseRequested();
    else
        emit m_controls->playRequested();
}

void MprisPlayerAdaptor::Stop()
{
    emit m_controls->stopRequested();
}

void MprisPlayerAdaptor::Play()
{
    emit m_controls->playRequested();
}

void MprisPlayerAdaptor::Seek(qlonglong Offset)
{
    // Offset is relative and in microseconds. Integer division truncates toward zero, so -1 500 µs
    // moves 1 ms back. The target is passed through MediaSeek::within with the track length.
    emit m_controls->seekRequested(
        MediaSeek::within(m_controls->positionMs() + Offset / 1000, m_controls->track().lengthMs));
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &TrackId, qlonglong Position)
{
    // Only for the track that is loaded, and only within it, as the protocol says.
    const qint64 ms = Position / 1000;
    const qint64 length = m_controls->track().lengthMs;
    // A length of 0 or less counts as unknown and skips the upper bound. For example, Position 90
    // 000 000 µs is 90 000 ms, which is dropped when the length is 60 000.
    if (TrackId != m_controls->trackId() || ms < 0 || (length > 0 && ms > length))
        return;
    emit m_controls->seekRequested(ms);
}
