#pragma once

#include "Database.h"

#include <QString>
#include <atomic>

// What every request handler shares: the database, the data folder, the server's
// own address (for the absolute URLs that records carry) and the offline switch.
struct Context {
    Database db;
    QString dataDir;
    // "http://127.0.0.1:PORT"; set once the port is bound, before the first request.
    QString origin;
    // When on, the connectivity probe answers 503 so the client's offline path shows.
    std::atomic_bool offline { false };

    QString mediaDir() const { return dataDir + QStringLiteral("/media"); }
    QString uploadsDir() const { return dataDir + QStringLiteral("/uploads"); }
    QString mediaUrl() const { return origin + QStringLiteral("/media/"); }
    QString uploadsUrl() const { return origin + QStringLiteral("/uploads/"); }
    // The same media files, sent slowly, so that a long download can be watched.
    QString throttledUrl() const { return origin + QStringLiteral("/throttled/"); }
};
