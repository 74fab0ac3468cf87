#pragma once
#include "Clock.h"
#include "SharedSingleton.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

// State of the root loader overlay that covers the whole window during long server
// calls. Shown and hidden at once; the overlay item in the shell binds to `shown`.
// Requests are counted: the overlay stays while any show() has no hide() yet, so one
// call that ends early does not uncover the window while another still runs.
//
// A school that does not answer must not hold the whole window: once the overlay has been
// up for `escapeAfter`, it offers a way out (`escapable`), and dismiss() uncovers the
// window while the calls go on; their answers are still handled when they come. The next
// show() covers it again.
class LoaderOverlay : public QObject, public SharedSingleton<LoaderOverlay> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_PROPERTY(bool escapable READ isEscapable NOTIFY escapableChanged)
public:
    static constexpr std::chrono::milliseconds escapeAfter { 10000 };

    using SharedSingleton::create;
    using SharedSingleton::instance;

    bool isShown() const { return m_count > 0 && !m_dismissed; }
    bool isEscapable() const { return m_escapable; }
    Q_INVOKABLE void show();
    // Ends one show(); more hides than shows are ignored.
    Q_INVOKABLE void hide();
    // Uncovers the window while the calls run on; ignored until the overlay is escapable.
    Q_INVOKABLE void dismiss();

signals:
    void shownChanged();
    void escapableChanged();

private:
    friend SharedSingleton<LoaderOverlay>;
    LoaderOverlay() = default;
    void setEscapable(bool escapable);

    int m_count = 0;
    bool m_dismissed = false;
    bool m_escapable = false;
    std::unique_ptr<PendingCall> m_escape;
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
