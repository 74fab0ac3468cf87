#include "PrivateSessionBus.h"

#include "Media/DesktopMediaControls.h"
#include "Media/DesktopNotices.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QSet>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

// The app as the desktop sees it on a session bus of the test's own: an MPRIS 2 player
// while a player screen has media, the screen saver held off while a video plays, and a
// notification for what finished while the window was not active.

// The desktop's screen saver: which holds are granted.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        lastReason = application + QLatin1Char(':') + reason;
        held.insert(++next);
        return next;
    }
    void UnInhibit(uint cookie) { held.remove(cookie); }

public:
    QSet<uint> held;
    uint next = 0;
    QString lastReason;
};

// The desktop's notification server: what it was asked to show.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public slots:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
        const QStringList &actions, const QVariantMap &, int)
    {
        shown << summary + QStringLiteral(" / ") + body;
        this->actions = actions;
        return 40 + uint(shown.size());
    }

signals:
    void ActionInvoked(uint id, const QString &action);

public:
    QStringList shown;
    QStringList actions;
};

// What the desktop hears of the player's jumps.
class SeekListener : public QObject {
    Q_OBJECT
public slots:
    void onSeeked(qlonglong position) { positions << position; }

public:
    QList<qlonglong> positions;
};

class TestDesktopMediaControls : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PrivateSessionBus> m_bus;

private slots:
    void initTestCase()
    {
        QGuiApplication::setDesktopFileName(QStringLiteral("kestrune-desktop"));
        m_bus = std::make_unique<PrivateSessionBus>();
        QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->error()));
    }

    void aPlayerOnTheBusWhileMediaIsLoaded()
    {
        auto controls = std::make_unique<DesktopMediaControls>();
        QCOMPARE(controls->busName(), QStringLiteral("org.mpris.MediaPlayer2.kestrune"));
        QVERIFY(m_bus->hasName(DesktopMediaControls::serviceName));
        const QString root = QStringLiteral("org.mpris.MediaPlayer2");
        QCOMPARE(m_bus->property(controls->busName(), DesktopMediaControls::objectPath, root, "Identity"),
            QVariant(QStringLiteral("Kestrune")));
        QCOMPARE(m_bus->property(controls->busName(), DesktopMediaControls::objectPath, root, "DesktopEntry"),
            QVariant(QStringLiteral("kestrune-desktop")));

        controls->setTrack({ QStringLiteral("Fractions"), QStringLiteral("Maths"), 240'000,
            QUrl(QStringLiteral("http://127.0.0.1/cover.png")) });
        controls->setPosition(61'000);
        QCOMPARE(m_bus->playerProperty("PlaybackStatus"), QVariant(QStringLiteral("Paused")));
        controls->setPlaying(true);
        QCOMPARE(m_bus->playerProperty("PlaybackStatus"), QVariant(QStringLiteral("Playing")));
        QCOMPARE(m_bus->playerProperty("Position").toLongLong(), 61'000'000LL);
        const QVariantMap metadata = qdbus_cast<QVariantMap>(m_bus->playerProperty("Metadata"));
        QCOMPARE(metadata.value("xesam:title"), QVariant(QStringLiteral("Fractions")));
        QCOMPARE(metadata.value("xesam:album"), QVariant(QStringLiteral("Maths")));
        QCOMPARE(metadata.value("mpris:length").toLongLong(), 240'000'000LL);
        QCOMPARE(metadata.value("mpris:artUrl"), QVariant(QStringLiteral("http://127.0.0.1/cover.png")));
        const QDBusObjectPath track = qdbus_cast<QDBusObjectPath>(metadata.value("mpris:trackid"));
        QCOMPARE(track, controls->trackId());

        // The desktop asks; the player's state decides.
        QSignalSpy pause(controls.get(), &DesktopMediaControls::pauseRequested);
        QSignalSpy play(controls.get(), &DesktopMediaControls::playRequested);
        QSignalSpy seek(controls.get(), &DesktopMediaControls::seekRequested);
        QCOMPARE(m_bus->callPlayer("PlayPause").type(), QDBusMessage::ReplyMessage);
        QCOMPARE(pause.size(), 1);
        controls->setPlaying(false);
        m_bus->callPlayer("PlayPause");
        QCOMPARE(play.size(), 1);
        m_bus->callPlayer("Seek", { qlonglong(10'000'000) });
        m_bus->callPlayer("Seek", { qlonglong(-100'000'000) });
        m_bus->callPlayer("SetPosition", { QVariant::fromValue(track), qlonglong(30'000'000) });
        // Another track's position, and one past the end, are not this player's to take.
        m_bus->callPlayer("SetPosition",
            { QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/kestrune/track/999"))),
                qlonglong(0) });
        m_bus->callPlayer("SetPosition", { QVariant::fromValue(track), qlonglong(300'000'000) });
        QCOMPARE(seek.size(), 3);
        QCOMPARE(seek.at(0).at(0).toLongLong(), 71'000);
        QCOMPARE(seek.at(1).at(0).toLongLong(), 0);
        QCOMPARE(seek.at(2).at(0).toLongLong(), 30'000);

        SeekListener listener;
        QVERIFY(m_bus->desktop().connect(controls->busName(), DesktopMediaControls::objectPath,
            QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"), &listener,
            SLOT(onSeeked(qlonglong))));
        controls->jumped(90'000);
        QTRY_COMPARE(listener.positions, QList<qlonglong> { 90'000'000 });

        // The screen closes: the player leaves the bus.
        controls.reset();
        QTRY_VERIFY(!m_bus->hasName(DesktopMediaControls::serviceName));
    }

    void theScreenSaverIsHeldOffWhileAVideoPlays()
    {
        FakeScreenSaver screenSaver;
        QVERIFY(m_bus->desktop().registerObject(
            QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver, QDBusConnection::ExportAllSlots));
        QVERIFY(m_bus->desktop().registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        {
            DesktopMediaControls controls;
            controls.holdScreenSaverWhilePlaying();
            QVERIFY(screenSaver.held.isEmpty());
            controls.setPlaying(true);
            QTRY_COMPARE(screenSaver.held.size(), 1);
            QCOMPARE(screenSaver.lastReason, QStringLiteral("Kestrune:Playing a video"));
            controls.setPlaying(false);
            QTRY_VERIFY(screenSaver.held.isEmpty());
            // Paused before the desktop answered: the hold is let go of once granted.
            controls.setPlaying(true);
            controls.setPlaying(false);
            QTRY_COMPARE(screenSaver.next, 2u);
            QTRY_VERIFY(screenSaver.held.isEmpty());
            controls.setPlaying(true);
            QTRY_COMPARE(screenSaver.held.size(), 1);
        }
        // The screen closed while the video played.
        QTRY_VERIFY(screenSaver.held.isEmpty());
        m_bus->desktop().unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        m_bus->desktop().unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    }

    void aNotificationWhileTheWindowIsNotActive()
    {
        FakeNotifications server;
        QVERIFY(m_bus->desktop().registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(m_bus->desktop().registerService(QStringLiteral("org.freedesktop.Notifications")));
        DesktopNotices notices;
        QSignalSpy shown(&notices, &DesktopNotices::shown);
        QSignalSpy clicked(&notices, &DesktopNotices::clicked);

        QVERIFY(!QGuiApplication::focusWindow());
        notices.tellWhileAway(QStringLiteral("Fractions"), QStringLiteral("Saved for offline"));
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(server.shown, QStringList { "Fractions / Saved for offline" });
        QVERIFY(server.actions.contains(QStringLiteral("default")));

        // A click on someone else's notification is not ours; a click on ours raises the window.
        QWindow window;
        window.show();
        emit server.ActionInvoked(7, QStringLiteral("default"));
        emit server.ActionInvoked(shown.at(0).at(0).toUInt(), QStringLiteral("default"));
        QTRY_COMPARE(clicked.size(), 1);
        QTRY_COMPARE(QGuiApplication::focusWindow(), &window);

        // The student is in the window: they see it there.
        notices.tellWhileAway(QStringLiteral("Decimals"), QStringLiteral("Saved for offline"));
        QTest::qWait(200);
        QCOMPARE(server.shown.size(), 1);
        m_bus->desktop().unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_bus->desktop().unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }
};

QTEST_MAIN(TestDesktopMediaControls)
#include "tst_DesktopMediaControls.moc"
