#pragma once
#include <QObject>
#include <QSet>
#include <QString>

// Tells the student what finished while they were in another window: a desktop
// notification (org.freedesktop.Notifications on the session bus) when the app's window is
// not the active one. Clicking it raises the window. Without a bus or a notification
// service nothing is shown (one console line per run).
class DesktopNotices : public QObject {
    Q_OBJECT
public:
    // The app's, belonging to the application object.
    static DesktopNotices *instance();
    explicit DesktopNotices(QObject *parent = nullptr);

    // `summary` over `body`, unless the app's window is active (the student sees it there).
    void tellWhileAway(const QString &summary, const QString &body);

signals:
    // The desktop showed a notification (for tests), and one was clicked.
    void shown(uint id);
    void clicked();

private slots:
    void onActionInvoked(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    bool m_listening = false;
    // The notifications shown and not closed yet: clicks on others are not ours.
    QSet<uint> m_shown;
};
