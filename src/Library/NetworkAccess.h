#pragma once

class QNetworkAccessManager;

namespace NetworkAccess {
// The calling thread's network access manager. One per thread, shared by every request
// made on it, so that connections to a host stay open and are reused.
QNetworkAccessManager &manager();
} // namespace NetworkAccess
