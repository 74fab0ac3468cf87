/*
 * Backs the sign-in screen. The setters store a field and emit its change signal only when the
 * value differs. The two invokables start coroutines through detach and return at once.
 * routeIfSignedIn routes when a stored token exists. signIn checks both fields, calls
 * AccountApi::signIn, stores the user and logs "login", then either routes by role or emits
 * showErrorMessage. Both coroutines hold a QPointer and use this object after waiting only while
 * it still exists.
 */
#include "SignInState.h"

#include "SchoolSettingsState.h"

#include "Library/Detach.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"
#include "Service/AccountApi.h"
#include "Service/Analytics.h"

#include <QPointer>

void SignInState::setEmail(const QString &email)
{
    // An equal value returns before the signal, so writing the same text back from QML does not
    // notify again.
    if (m_email == email)
        return;
    m_email = email;
    emit emailChanged();
}

void SignInState::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    emit passwordChanged();
}

void SignInState::setRememberMe(bool rememberMe)
{
    if (m_rememberMe == rememberMe)
        return;
    m_rememberMe = rememberMe;
    emit rememberMeChanged();
}

QString SignInState::homeScreenFor(const QString &role)
{
    // Any other role goes to the dashboard: "teacher", "Student" and the empty text all give
    // "ParentDashboard".
    return role == QLatin1String("student") ? QStringLiteral("MainNav") : QStringLiteral("ParentDashboard");
}

QString SignInState::refusalText(const QString &data)
{
    // Only the answer is lowered, so "Invalid Username Password" matches too; any other refusal is
    // shown as the server worded it.
    if (data.toLower().contains(QLatin1String("invalid username password")))
        return incorrectCredentialsText();
    return data;
}

QColor SignInState::hexToColor(const QString &hex)
{
    QColor color(hex);
    // Any alpha in the text is dropped: "#80FF0000" becomes opaque red.
    color.setAlpha(255);
    return color;
}

void SignInState::navigateToDashboard(const QString &role)
{
    // Replacing the whole stack leaves no way back to the sign-in form.
    Navigator::instance()->replaceAll(homeScreenFor(role));
}

void SignInState::navigateToDashboardIfLoggedIn()
{
    // Without a school to sign in to, the form that names it comes first.
    if (SchoolSettingsState::schoolAddressMissing()) {
        Navigator::instance()->replaceAll(QStringLiteral("SchoolSettings"));
        return;
    }
    detach(routeIfSignedIn(), QStringLiteral("Routing"));
}

void SignInState::login()
{
    detach(signIn(), QStringLiteral("Sign-in"));
}

QCoro::Task<void> SignInState::routeIfSignedIn()
{
    QPointer<SignInState> self(this);
    const std::optional<QString> token = co_await RestClient::getCurrentToken();
    const std::optional<QString> role = co_await RestClient::getRole();
    // With a token but no stored role, the empty role routes to "ParentDashboard"; without a token
    // the screen stays.
    if (self && token)
        self->navigateToDashboard(role.value_or(QString()));
}

QCoro::Task<void> SignInState::signIn()
{
    // The email is checked first, so with both fields empty only its message shows.
    if (m_email.isEmpty()) {
        emit showErrorMessage(emptyEmailText());
        co_return;
    }
    if (m_password.isEmpty()) {
        emit showErrorMessage(emptyPasswordText());
        co_return;
    }

    QPointer<SignInState> self(this);
    // Hidden again on every way out of this coroutine.
    LoaderOverlayScope overlay;
    QString message;
    std::optional<QString> role;
    try {
        // Named objects rather than temporaries around co_await: GCC 12 mishandles the latter.
        const QString email = m_email;
        const QString password = m_password;
        const ApiResult<SignedInUser> result = co_await AccountApi::signIn(email, password);
        if (result.ok()) {
            const SignedInUser &user = result.value();
            // Storing and logging come before role is set, so an exception from either lands in
            // the catch and shows the connection text instead of routing.
            co_await RestClient::storeUser(user.email, user.userId, user.token, user.role);
            Analytics analytics;
            co_await analytics.logEvent(QStringLiteral("login"));
            role = user.role;
        } else if (result.refused()) {
            message = refusalText(result.error());
        } else {
            message = connectionProblemText();
        }
    } catch (const std::exception &) {
        message = connectionProblemText();
    }
    // If this object is gone, nothing is shown and nowhere is routed; the overlay is still hidden
    // on return.
    if (!self)
        co_return;
    if (role)
        self->navigateToDashboard(*role);
    else
        emit self->showErrorMessage(message);
}
