#pragma once
#include <QString>

#include <chrono>

// Where authenticated reads are kept for offline use: entries of the file cache.
namespace ResponseCache {

// An entry is good for 30 days from the moment it was last stored.
constexpr std::chrono::seconds validity { 30 * 24 * 3600 };

// The file-cache key of baseUrl + endpoint for the signed-in account.
//
// The URL alone would let a second account on this computer read the first one's answers
// offline (profile, exam history). So the key also carries a marker of the account: a hash
// of its stored user id and e-mail, which keeps them out of the cache index. It is a URL
// fragment, which is never sent, so the file cache can still download the key as a URL.
// The same account signed in again finds its entries; another account never does.
QString keyFor(const QString &baseUrl, const QString &endpoint);

// The marker of the signed-in account as it stands now (empty with nobody signed in).
// A read takes it when it starts: its answer belongs to that account, whoever is signed
// in when the answer arrives.
QString currentAccount();

// The key of baseUrl + endpoint for the account with this marker.
QString keyFor(const QString &baseUrl, const QString &endpoint, const QString &account);

// Whether the file-cache entry under `key` is an answer of the API at `baseUrl` (of any
// account) rather than a file such as an offline video.
bool isAnswerKey(const QString &key, const QString &baseUrl);

} // namespace ResponseCache
