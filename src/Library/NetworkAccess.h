#pragma once
#include <chrono>

class QNetworkAccessManager;
class QUrl;

namespace NetworkAccess {
// A transfer that receives or sends nothing for this long is aborted, so a server that
// stops answering ends in the caller's error path instead of a wait without end.
constexpr std::chrono::milliseconds defaultTransferTimeout { 30'000 };

// The calling thread's network access manager. One per thread, shared by every request
// made on it, so that connections to a host stay open and are reused.
QNetworkAccessManager &manager();

// The calling thread's manager for the chat service (the tutor's answers and speech-to-text):
// no proxy, and no cookies or connections shared with the school's API client.
QNetworkAccessManager &chatServiceManager();

// Both managers follow a redirect within the origin (scheme, host, port) of the request.
// A redirect to another origin is followed only by a plain fetch (a GET or HEAD with no
// Authorization header and no body, as for media and document addresses) and never from
// https to http; any other is refused with a console line and the request fails like a
// transport error, so no credential and no body ever reach another origin. A write's body
// goes out once: a 307 or 308, which asks for it again, fails the write wherever it points.
bool isSameOrigin(const QUrl &a, const QUrl &b);

// Forgets the school manager's cookies and open connections, so that nothing of one
// account rides along with the next (sign-out).
void resetSession();

// The inactivity limit for transfers started from now on, on every thread's manager
// (tests make it short).
void setTransferTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds transferTimeout();
} // namespace NetworkAccess
