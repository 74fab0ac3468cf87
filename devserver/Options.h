#pragma once

#include <QString>
#include <optional>

// What the command line asks of the server.
struct Options {
    int port = 0; // 0 lets the system pick a free port
    QString dataDir; // SQLite file, generated media and uploads live here
    QString seedFile; // read once, when the database is created
};

// Parses argv; on a bad command line prints the usage to stderr and returns nothing.
std::optional<Options> parseOptions(int argc, char **argv);
