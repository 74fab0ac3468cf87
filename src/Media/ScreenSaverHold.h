#pragma once
#include <QObject>

#include <optional>

// Holds the desktop's screen saver off while a video plays, through the session bus's
// org.freedesktop.ScreenSaver (Inhibit / UnInhibit). Let go when the video pauses or ends,
// and when this object goes (with its player screen). A desktop without that service, or
// without a bus, is told of once per run on the console; playback is not affected.
class ScreenSaverHold : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ScreenSaverHold() override;

    void setHeld(bool held);
    // Whether the desktop has granted the hold (for tests).
    bool isGranted() const { return m_cookie.has_value(); }

signals:
    // The desktop granted or the app let go of the hold.
    void grantedChanged();

private:
    // Brings the desktop in line with what is wanted, one call at a time.
    void update();
    void release();

    bool m_wanted = false;
    bool m_asking = false;
    std::optional<uint> m_cookie;
};
