/*
 * Turns the command line into Options. It starts from defaults: port 0, a devserver-data folder
 * under the current directory, and the built-in seed path. Each recognised flag then overwrites
 * one field, so a repeated flag takes its last value.
 */
#include "Options.h"

#include <QDir>
#include <cstdio>
#include <cstring>

namespace {

void printUsage(const char *program)
{
    std::fprintf(stderr,
        "usage: %s [--port N] [--data DIR] [--seed FILE]\n"
        "  --port N     port on 127.0.0.1; 0 (default) picks a free one\n"
        "  --data DIR   folder for the database, media and uploads (default ./devserver-data)\n"
        "  --seed FILE  sample data read when the database is first created\n",
        program);
}

} // namespace

std::optional<Options> parseOptions(int argc, char **argv)
{
    Options options;
    options.dataDir = QDir::current().filePath(QStringLiteral("devserver-data"));
    options.seedFile = QStringLiteral(KESTRUNE_DEVSERVER_SEED);

    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        // A flag that is the last argument has no value, so it falls to the usage branch, as does
        // any unknown argument.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--port") == 0 && hasValue) {
            bool ok = false;
            options.port = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
            // toInt fails on text such as "80a", which gives the usage; 0 passes and means a free
            // port.
            if (!ok || options.port < 0 || options.port > 65535) {
                printUsage(argv[0]);
                return std::nullopt;
            }
        } else if (std::strcmp(arg, "--data") == 0 && hasValue) {
            options.dataDir = QDir(QString::fromLocal8Bit(argv[++i])).absolutePath();
        } else if (std::strcmp(arg, "--seed") == 0 && hasValue) {
            options.seedFile = QString::fromLocal8Bit(argv[++i]);
        } else {
            printUsage(argv[0]);
            return std::nullopt;
        }
    }
    return options;
}
