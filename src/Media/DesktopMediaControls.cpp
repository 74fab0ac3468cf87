/*
 * Puts the app on the session bus as an MPRIS 2 player. The constructor makes the two adaptors,
 * exports them at objectPath and takes a bus name. The screen's state then pushes what plays
 * through setTrack, setPlaying, setVolume and setRate: each skips an unchanged value and otherwise
 * sends PropertiesChanged for that one property. The desktop's requests come back as signals,
 * which driveWith connects to a player's callbacks. Nothing is sent while no bus name is held.
 */
#include "DesktopMediaControls.h"

#include "MprisAdaptors.h"
#include "ScreenSaverHold.h"
#include "SessionBus.h"

#include "Library/Console.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>

const QString DesktopMediaControls::serviceName = QStringLiteral("org.mpris.MediaPlayer2.kestrune");
const QString DesktopMediaControls::objectPath = QStringLiteral("/org/mpris/MediaPlayer2");

namespace {

const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

} // namespace

DesktopMediaControls::DesktopMediaControls(QObject *parent) : QObject(parent)
{
    // Made with this object as parent and before registration, so that ExportAdaptors finds them;
    // they exist even when there is no bus.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    std::optional<QDBusConnection> bus = SessionBus::connection();
    if (!bus)
        return;
    if (!bus->registerObject(objectPath, this, QDBusConnection::ExportAdaptors)) {
        Console::line(QStringLiteral("The media controls could not be offered to the desktop: ")
            + bus->lastError().message().left(200));
        return;
    }
    // A second instance of the app (another account) takes a name of its own, as the
    // protocol suggests.
    for (const QString &name : { serviceName,
             serviceName + QStringLiteral(".instance")
                 + QString::number(QCoreApplication::applicationPid()) }) {
        // registerService fails while another process holds the name, so the first name that
        // succeeds is kept; for process 4321 the second is the service name followed by
        // ".instance4321".
        if (bus->registerService(name)) {
            m_busName = name;
            return;
        }
    }
    Console::line(QStringLiteral("The media controls found no name on the session bus: ")
        + bus->lastError().message().left(200));
    // With no name the object is withdrawn and m_busName stays empty, so the destructor and
    // tellChanged do nothing.
    bus->unregisterObject(objectPath);
}

DesktopMediaControls::~DesktopMediaControls()
{
    if (m_busName.isEmpty())
        return;
    if (std::optional<QDBusConnection> bus = SessionBus::connection()) {
        bus->unregisterObject(objectPath);
        bus->unregisterService(m_busName);
    }
}

void DesktopMediaControls::driveWith(QObject *context, const Driver &driver)
{
    connect(this, &DesktopMediaControls::playRequested, context, driver.play);
    connect(this, &DesktopMediaControls::pauseRequested, context, driver.pause);
    connect(this, &DesktopMediaControls::seekRequested, context, driver.seek);
    // Stop has no callback of its own: the driver's pause runs first, then a seek to 0, both with
    // `context`.
    connect(this, &DesktopMediaControls::stopRequested, context, [driver] {
        driver.pause();
        driver.seek(0);
    });
}

void DesktopMediaControls::holdScreenSaverWhilePlaying()
{
    if (!m_screenSaver)
        m_screenSaver = new ScreenSaverHold(this);
    // Takes the current state at once, since setPlaying only updates a hold that already exists.
    m_screenSaver->setHeld(m_playing);
}

void DesktopMediaControls::setTrack(const Track &track)
{
    if (track == m_track)
        return;
    // A change only in subject or length keeps the track number, so the trackid stays the same; a
    // length learnt later (0 to 300000) resends Metadata under the old trackid.
    const bool sameMedia = track.title == m_track.title && track.cover == m_track.cover;
    m_track = track;
    // A length learnt later is the same track; another title is a new one.
    if (!sameMedia)
        ++m_trackNumber;
    tellChanged({ { QStringLiteral("Metadata"), metadata() } });
}

void DesktopMediaControls::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    if (m_screenSaver)
        m_screenSaver->setHeld(playing);
    tellChanged({ { QStringLiteral("PlaybackStatus"), playbackStatus() } });
}

void DesktopMediaControls::setVolume(double volume)
{
    // Both sides are shifted by 1.0 because qFuzzyCompare never treats a value as near 0.0, so a
    // volume near zero would otherwise never count as unchanged.
    if (qFuzzyCompare(volume + 1.0, m_volume + 1.0))
        return;
    m_volume = volume;
    tellChanged({ { QStringLiteral("Volume"), volume } });
}

void DesktopMediaControls::setRate(double rate)
{
    if (qFuzzyCompare(rate, m_rate))
        return;
    m_rate = rate;
    tellChanged({ { QStringLiteral("Rate"), rate } });
}

void DesktopMediaControls::jumped(qint64 positionMs)
{
    m_positionMs = positionMs;
    // MPRIS positions are in microseconds: 1500 ms goes out as 1500000.
    emit seeked(qlonglong(positionMs) * 1000);
}

QString DesktopMediaControls::playbackStatus() const
{
    return m_playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QDBusObjectPath DesktopMediaControls::trackId() const
{
    // Track number 3 gives /org/kestrune/track/3.
    return QDBusObjectPath(QStringLiteral("/org/kestrune/track/%1").arg(m_trackNumber));
}

QVariantMap DesktopMediaControls::metadata() const
{
    QVariantMap map { { QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId()) },
        { QStringLiteral("xesam:title"), m_track.title } };
    if (!m_track.subject.isEmpty())
        map.insert(QStringLiteral("xesam:album"), m_track.subject);
    if (m_track.lengthMs > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(m_track.lengthMs) * 1000);
    if (m_track.cover.isValid())
        map.insert(QStringLiteral("mpris:artUrl"), m_track.cover.toString());
    return map;
}

void DesktopMediaControls::tellChanged(const QVariantMap &properties)
{
    if (m_busName.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        objectPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The interface name, the changed values, and an empty list of invalidated properties.
    signal << playerInterface << properties << QStringList();
    if (std::optional<QDBusConnection> bus = SessionBus::connection())
        bus->send(signal);
}
