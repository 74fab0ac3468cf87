#pragma once
#include <QCoroTask>
#include <QString>
#include <QUrl>

// The end of a session the app did not choose: the school refused the token (401), or the
// stored token was issued by another school address than the one configured now. The user
// is signed out (the cached answers stay, as at any sign-out), told so once, and taken to
// the sign-in screen.
namespace SessionEnd {

// What the user reads.
QString message();
// Signs out, tells the user and shows the sign-in screen; once however many requests are
// refused together, and not at all when nobody is signed in.
QCoro::Task<void> signOut();

// The origin (scheme, host and port) of an address, as a token is tied to it.
QString originOf(const QUrl &url);

} // namespace SessionEnd
