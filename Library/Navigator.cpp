#include "Navigator.h"

#include <QUrl>

QUrl Navigator::screenUrl(const QString &screen)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Kestrune/") + screen + QStringLiteral(".qml"));
}

QString Navigator::screenName(const QUrl &url)
{
    QString path = url.path();
    path.remove(0, path.indexOf(QStringLiteral("/Kestrune/")) + 10);
    path.chop(4); // ".qml"
    return path;
}

// Requests reach the shell from the event loop, never in the middle of a change of the
// stack (a screen asking to move on while it is still being created, say), and in the
// order they were made.
void Navigator::later(std::function<void()> request)
{
    QMetaObject::invokeMethod(this, std::move(request), Qt::QueuedConnection);
}

void Navigator::push(const QString &screen, const QVariantMap &properties)
{
    later([this, url = screenUrl(screen), properties] { emit pushRequested(url, properties); });
}

void Navigator::replace(const QString &screen, const QVariantMap &properties)
{
    later([this, url = screenUrl(screen), properties] { emit replaceRequested(url, properties); });
}

void Navigator::replaceAll(const QString &screen, const QVariantMap &properties)
{
    later([this, url = screenUrl(screen), properties] { emit replaceAllRequested(url, properties); });
}

void Navigator::pop(int count)
{
    later([this, count] { emit popRequested(count); });
}

void Navigator::reportStack(const QString &currentScreen, int depth)
{
    if (m_currentScreen != currentScreen) {
        m_currentScreen = currentScreen;
        emit currentScreenChanged();
    }
    if (m_depth != depth) {
        m_depth = depth;
        emit depthChanged();
    }
}
