/*
 * Ends a session the app did not choose: it clears the stored credentials and the network session,
 * shows one notice and moves to the sign-in screen. originOf reduces an address to a lower-case
 * scheme, host and port, so two addresses can be compared as a token's origin.
 */
#include "SessionEnd.h"

#include "Console.h"
#include "CredentialStore.h"
#include "Navigator.h"
#include "NetworkAccess.h"
#include "Notices.h"
#include "TokenStore.h"

#include <QCoreApplication>

namespace SessionEnd {

QString message()
{
    return QCoreApplication::translate("SessionEnd", "Your session has ended. Please sign in again.");
}

QCoro::Task<void> signOut()
{
    // Several requests refused at once end one session.
    static bool ending = false;
    // While one sign-out awaits, the flag makes later calls return at once; with no stored token,
    // nobody is signed in.
    if (ending || !(co_await TokenStore::read()))
        co_return;
    ending = true;
    co_await CredentialStore::clear();
    NetworkAccess::resetSession();
    ending = false;
    Notices::error(message());
    if (Navigator::instance()->currentScreen() != QLatin1String("SignIn"))
        Navigator::instance()->replaceAll(QStringLiteral("SignIn"));
}

QString originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded).toLower() + u':'
        + QString::number(port);
}

} // namespace SessionEnd
