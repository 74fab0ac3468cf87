#pragma once
#include "SharedSingleton.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// State of the root loader overlay that covers the whole window during long server
// calls. Shown and hidden at once; the overlay item in the shell binds to `shown`.
// Requests are counted: the overlay stays while any show() has no hide() yet, so one
// call that ends early does not uncover the window while another still runs.
class LoaderOverlay : public QObject, public SharedSingleton<LoaderOverlay> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
public:
    using SharedSingleton::create;
    using SharedSingleton::instance;

    bool isShown() const { return m_count > 0; }
    Q_INVOKABLE void show();
    // Ends one show(); more hides than shows are ignored.
    Q_INVOKABLE void hide();

signals:
    void shownChanged();

private:
    friend SharedSingleton<LoaderOverlay>;
    LoaderOverlay() = default;
    int m_count = 0;
};

// Shows the overlay for the life of a scope, so that every path out of a flow
// (return, failure, exception) hides it again; scopes may overlap.
class LoaderOverlayScope {
public:
    LoaderOverlayScope() { LoaderOverlay::instance()->show(); }
    ~LoaderOverlayScope() { LoaderOverlay::instance()->hide(); }
    LoaderOverlayScope(const LoaderOverlayScope &) = delete;
    LoaderOverlayScope &operator=(const LoaderOverlayScope &) = delete;
};
