#include "Navigator.h"

#include "Console.h"
#include "Routes.h"

#include <QUrl>

namespace {
const QString modulePrefix = QStringLiteral("qrc:/qt/qml/Kestrune/");
}

QUrl Navigator::screenUrl(const QString &screen)
{
    const QString file = Routes::fileOf(screen);
    if (file.isEmpty()) {
        Console::line(QStringLiteral("No screen is called ") + screen);
        return {};
    }
    return QUrl(modulePrefix + file);
}

QString Navigator::screenName(const QUrl &url)
{
    const QString text = url.toString();
    return text.startsWith(modulePrefix) ? Routes::routeOf(text.mid(modulePrefix.size())) : QString();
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
    const QUrl url = screenUrl(screen);
    if (url.isEmpty())
        return;
    later([this, url, properties] { emit pushRequested(url, properties); });
}

void Navigator::replace(const QString &screen, const QVariantMap &properties)
{
    const QUrl url = screenUrl(screen);
    if (url.isEmpty())
        return;
    later([this, url, properties] { emit replaceRequested(url, properties); });
}

void Navigator::replaceAll(const QString &screen, const QVariantMap &properties)
{
    const QUrl url = screenUrl(screen);
    if (url.isEmpty())
        return;
    later([this, url, properties] { emit replaceAllRequested(url, properties); });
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
