/*
 * Backs the sign-in screen. The setters store form fields and signal only when a value changes.
 * login() and navigateToDashboardIfLoggedIn() start coroutines without waiting for them. signIn()
 * checks the fields, posts the credentials, stores the returned user, logs an analytics event, and
 * then either replaces the whole navigation stack with the role's home screen or emits
 * showErrorMessage. Both coroutines guard `this` with a QPointer because the state object can be
 * destroyed while they are suspended.
 */
#include "SignInState.h"

#include "Library/JsonText.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"
#include "Service/Analytics.h"

#include <QPointer>

void SignInState::setEmail(const QString &email)
{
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
    // Only the exact text "student" leads to the student screens; any other role, including an
    // empty one, opens the parent dashboard.
    return role == QLatin1String("student") ? QStringLiteral("Student/MainNav")
                                            : QStringLiteral("Parent/ParentDashboard");
}

QString SignInState::refusalText(const QString &data)
{
    // The match runs on lower-cased text, so "Invalid Username Password" also gets the fixed
    // wording; any other server text is shown unchanged.
    if (data.toLower().contains(QLatin1String("invalid username password")))
        return incorrectCredentialsText;
    return data;
}

QColor SignInState::hexToColor(const QString &hex)
{
    QColor color(hex);
    // The alpha is always forced to opaque, so "#80ff0000" comes out as fully opaque red.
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
    // The returned task is dropped; the check carries on by itself after this returns.
    routeIfSignedIn();
}

void SignInState::login()
{
    signIn();
}

QCoro::Task<void> SignInState::routeIfSignedIn()
{
    QPointer<SignInState> self(this);
    const std::optional<QString> token = co_await RestClient::getCurrentToken();
    const std::optional<QString> role = co_await RestClient::getRole();
    // A token with no stored role still navigates, with an empty role, which opens the parent
    // dashboard.
    if (self && token)
        self->navigateToDashboard(role.value_or(QString()));
}

QCoro::Task<void> SignInState::signIn()
{
    // Both checks run before the overlay is created, so an empty field shows its message without
    // the loader appearing.
    if (m_email.isEmpty()) {
        emit showErrorMessage(emptyEmailText);
        co_return;
    }
    if (m_password.isEmpty()) {
        emit showErrorMessage(emptyPasswordText);
        co_return;
    }

    QPointer<SignInState> self(this);
    // Hidden again on every way out of this coroutine.
    LoaderOverlayScope overlay;
    const FormFields request { { QStringLiteral("email"), m_email },
        { QStringLiteral("password"), m_password }, { QStringLiteral("env"), QStringLiteral("android") },
        { QStringLiteral("device_id"), QStringLiteral("unknown") } };
    // The message stays empty only on the path that sets `role`, which is the only path that skips
    // showErrorMessage.
    QString message;
    std::optional<QString> role;
    try {
        // Named objects rather than temporaries around co_await: GCC 12 mishandles the latter.
        const RestClient client;
        const QVariant answer = co_await client.guestPost(request);
        // Anything but a 200 JSON object leaves no envelope to read: a connection problem.
        if (answer.typeId() != QMetaType::QVariantMap)
            throw RestError(QStringLiteral("no answer to read"));
        const QVariantMap envelope = answer.toMap();
        const QVariant status = envelope.value(QStringLiteral("status"));
        // Only the text "success" counts as success; any other status value, of any type, sends
        // the `data` text through refusalText().
        if (status.typeId() == QMetaType::QString && status.toString() == QLatin1String("success")) {
            const QVariant data = envelope.value(QStringLiteral("data"));
            if (data.typeId() != QMetaType::QVariantMap)
                throw RestError(QStringLiteral("sign-in answer without user data"));
            const QVariantMap user = data.toMap();
            const QString signedInRole = JsonText::of(user.value(QStringLiteral("role")));
            const QString email = JsonText::of(user.value(QStringLiteral("email")));
            const QString userId = JsonText::of(user.value(QStringLiteral("user_id")));
            const QString token = JsonText::of(user.value(QStringLiteral("api_token")));
            // The user is stored before the analytics call, so an exception from either one ends
            // in the catch below and shows the connection text.
            co_await RestClient::storeUser(email, userId, token, signedInRole);
            Analytics analytics;
            co_await analytics.logEvent(QStringLiteral("login"));
            role = signedInRole;
        } else {
            message = refusalText(JsonText::of(envelope.value(QStringLiteral("data"))));
        }
    } catch (const std::exception &) {
        // Every std::exception, including the RestErrors thrown above, ends in this one message.
        message = connectionProblemText;
    }
    if (!self)
        co_return;
    // Navigation or the error signal happens only after all awaits have finished, and only while
    // the object is still alive.
    if (role)
        self->navigateToDashboard(*role);
    else
        emit self->showErrorMessage(message);
}
