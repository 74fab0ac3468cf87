#include "Navigator.h"

#include "Console.h"
#include "LoaderOverlay.h"
#include "MemoryTrim.h"
#include "Routes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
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
        if (depth < m_depth)
            MemoryTrim::afterScreenClosed(m_window);
        m_depth = depth;
        emit depthChanged();
    }
}

bool Navigator::back()
{
    if (m_depth <= 1)
        return false;
    // Counted now, so that a second press before the shell answers does not pop twice over
    // the root.
    reportStack(m_currentScreen, m_depth - 1);
    pop(1);
    return true;
}

void Navigator::takeBackKeysOf(QObject *window)
{
    m_quickWindow = qobject_cast<QQuickWindow *>(window);
    m_window = m_quickWindow;
    // On the application, so that it sees the window's events before any filter of the
    // window itself can take them.
    if (m_window)
        qApp->installEventFilter(this);
}

// Popups (sheets, dialogs, menus) have an item in the window while they are open.
bool Navigator::mayGoBack(QQuickWindow *window) const
{
    if (LoaderOverlay::instance()->isShown() || window->property("screenTakesBack").toBool())
        return false;
    // An open popup's item is shown somewhere in the window's tree (its overlay layer).
    QQuickItem *root = window->contentItem();
    while (root && root->parentItem())
        root = root->parentItem();
    QList<QQuickItem *> pending;
    if (root)
        pending << root;
    while (!pending.isEmpty()) {
        const QQuickItem *item = pending.takeLast();
        if (!item->isVisible())
            continue;
        if (item->inherits("QQuickPopupItem"))
            return false;
        pending << item->childItems();
    }
    return true;
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    // Compared, never cast: the window also sees events while it is being destroyed.
    if (!m_window || watched != m_window)
        return false;
    QQuickWindow *window = m_quickWindow;
    bool wanted = false;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (m_moving
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space))
            return true;
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        wanted = key->matches(QKeySequence::Back) || key->key() == Qt::Key_Back
            || (key->key() == Qt::Key_Left && modifiers == Qt::AltModifier)
            || (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier);
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        wanted = static_cast<QMouseEvent *>(event)->button() == Qt::BackButton;
    }
    if (!wanted || !mayGoBack(window))
        return false;
    // Consumed only when it went back; at the root the event goes on as usual.
    return back();
}
