#pragma once
#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The sign-in screen: routes at once when credentials are stored, otherwise signs the
// user in, stores the credentials, posts the "login" event and routes by role.
class SignInState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool rememberMe READ rememberMe WRITE setRememberMe NOTIFY rememberMeChanged)
public:
    using QObject::QObject;

    static QString emptyEmailText() { return tr("Please enter your email address or student ID."); }
    static QString emptyPasswordText() { return tr("Please enter your password."); }
    static QString incorrectCredentialsText()
    {
        return tr("The email/ID or password you entered is incorrect. Please try again.");
    }
    static QString connectionProblemText()
    {
        return tr(
            "We encountered an issue while signing you in. Please check your internet connection and try "
            "again.");
    }

    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool rememberMe() const { return m_rememberMe; }
    void setRememberMe(bool rememberMe);

    // Run once when the screen is created.
    Q_INVOKABLE void navigateToDashboardIfLoggedIn();
    // The action of "SIGN IN".
    Q_INVOKABLE void login();
    Q_INVOKABLE static QColor hexToColor(const QString &hex);

    // The coroutines behind the two invokables, for callers that wait for them.
    QCoro::Task<void> routeIfSignedIn();
    QCoro::Task<void> signIn();

    // The screen that replaces sign-in for a role: only the exact "student" gets the shell.
    static QString homeScreenFor(const QString &role);
    // What a refusal shows, from the text form of the answer's data.
    static QString refusalText(const QString &data);

signals:
    void emailChanged();
    void passwordChanged();
    void rememberMeChanged();
    // The error dialog should show this message.
    void showErrorMessage(const QString &message);

private:
    void navigateToDashboard(const QString &role);

    QString m_email;
    QString m_password;
    bool m_rememberMe = false;
};
