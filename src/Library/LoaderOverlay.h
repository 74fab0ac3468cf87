#pragma once
#include "SharedSingleton.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// State of the root loader overlay that covers the whole window during long server
// calls. Shown and hidden at once; the overlay item in the shell binds to `shown`.
class LoaderOverlay : public QObject, public SharedSingleton<LoaderOverlay> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
public:
    using SharedSingleton::create;
    using SharedSingleton::instance;

    bool isShown() const { return m_shown; }
    Q_INVOKABLE void show() { setShown(true); }
    Q_INVOKABLE void hide() { setShown(false); }

signals:
    void shownChanged();

private:
    friend SharedSingleton<LoaderOverlay>;
    LoaderOverlay() = default;
    void setShown(bool shown);
    bool m_shown = false;
};

// Shows the overlay for the life of a scope, so that every path out of a flow
// (return, failure, exception) hides it again.
class LoaderOverlayScope {
public:
    LoaderOverlayScope() { LoaderOverlay::instance()->show(); }
    ~LoaderOverlayScope() { LoaderOverlay::instance()->hide(); }
    LoaderOverlayScope(const LoaderOverlayScope &) = delete;
    LoaderOverlayScope &operator=(const LoaderOverlayScope &) = delete;
};
