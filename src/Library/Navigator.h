#pragma once
#include "SharedSingleton.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQuickWindow;

// The one way screens move: C++ state and QML ask the navigator, and the window
// shell carries it out on its StackView. Screens are named by their route (Routes.h),
// e.g. "MainNav" or "SignIn"; an unknown name is printed and goes nowhere.
class Navigator : public QObject, public SharedSingleton<Navigator> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentScreen READ currentScreen NOTIFY currentScreenChanged)
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
public:
    using SharedSingleton::create;
    using SharedSingleton::instance;

    // The qrc URL of a screen's QML file; empty for an unknown route.
    Q_INVOKABLE static QUrl screenUrl(const QString &screen);
    // The route of a URL made by screenUrl.
    Q_INVOKABLE static QString screenName(const QUrl &url);

    Q_INVOKABLE void push(const QString &screen, const QVariantMap &properties = {});
    Q_INVOKABLE void replace(const QString &screen, const QVariantMap &properties = {});
    // Empties the stack and shows the screen alone: nothing below it stays alive.
    Q_INVOKABLE void replaceAll(const QString &screen, const QVariantMap &properties = {});
    Q_INVOKABLE void pop(int count = 1);
    // Pops the top screen when one lies above the root; false at the root.
    Q_INVOKABLE bool back();
    // The shell's window: Alt+Left (the platform's Back key), the mouse's back button and
    // Esc go back() while no sheet, dialog or other popup is open (an open one takes its
    // own Esc), the loader overlay does not cover the window and the current screen does not
    // take the back keys itself (its `takesBack`).
    Q_INVOKABLE void takeBackKeysOf(QObject *window);

    QString currentScreen() const { return m_currentScreen; }
    int depth() const { return m_depth; }

    // Called by the shell after each change of its stack.
    Q_INVOKABLE void reportStack(const QString &currentScreen, int depth);
    // Called by the shell while screens slide out to show the one below. Meanwhile Enter
    // and Space are dropped: a second quick press meant for the screen that is leaving
    // must not act on the one coming back into view.
    Q_INVOKABLE void reportMoving(bool moving) { m_moving = moving; }

signals:
    void pushRequested(const QUrl &url, const QVariantMap &properties);
    void replaceRequested(const QUrl &url, const QVariantMap &properties);
    void replaceAllRequested(const QUrl &url, const QVariantMap &properties);
    void popRequested(int count);
    void currentScreenChanged();
    void depthChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend SharedSingleton<Navigator>;
    Navigator() = default;
    void later(std::function<void()> request);
    bool mayGoBack(QQuickWindow *window) const;

    QString m_currentScreen;
    int m_depth = 0;
    bool m_moving = false;
    QPointer<QObject> m_window; // the shell's window; null once it is gone
    QQuickWindow *m_quickWindow = nullptr; // the same window, used only while m_window lives
};
