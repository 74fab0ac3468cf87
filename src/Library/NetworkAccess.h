#pragma once
#include <chrono>

class QNetworkAccessManager;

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

// The inactivity limit for transfers started from now on, on every thread's manager
// (tests make it short).
void setTransferTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds transferTimeout();
} // namespace NetworkAccess
