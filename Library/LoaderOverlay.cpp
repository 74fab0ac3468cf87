/*
 * Keeps a single process-wide overlay object that is never deleted; create() gives QML that same
 * object under C++ ownership, and setShown() signals only on real changes.
 */
#include "LoaderOverlay.h"

#include <QJSEngine>

LoaderOverlay *LoaderOverlay::instance()
{
    static LoaderOverlay *overlay = new LoaderOverlay;
    return overlay;
}

LoaderOverlay *LoaderOverlay::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void LoaderOverlay::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
}
