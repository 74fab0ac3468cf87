// kestrune-math: the app's math worker. Reads formulas on its standard input and writes
// their pictures on its standard output (MathProtocol), one at a time. It runs apart from
// the app so that a formula that takes too long, too much memory or crashes the script
// engine costs only this process: the app kills it at its time limit and starts another
// for the next formula. Without work for its idle time it exits, and its memory goes with it.
//   kestrune-math [--memory-mb N] [--idle-ms N]
#include "Library/SanitizerBuild.h"
#include "MathEngine.h"
#include "MathPicture.h"
#include "Student/Tutor/MathProtocol.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr long defaultMemoryMb = 512;
constexpr long defaultIdleMs = 120'000;
// MathJax draws in currentColor; the bubble's text colour.
const QByteArray textColour = QByteArrayLiteral("#202124");

long option(int argc, char **argv, const char *name, long fallback, long low, long high)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) {
            char *end = nullptr;
            const long value = std::strtol(argv[i + 1], &end, 10);
            if (end && *end == '\0' && value >= low && value <= high)
                return value;
        }
    return fallback;
}

bool writeAll(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

MathProtocol::Reply answer(MathEngine &engine, const MathProtocol::Request &request)
{
    MathProtocol::Reply reply;
    reply.id = request.id;
    const MathEngine::Svg svg = engine.render(request.tex, request.display);
    if (!svg.error.isEmpty()) {
        reply.error = svg.error.left(500);
        return reply;
    }
    const MathPicture picture = MathPicture::draw(svg.svg, request.scale, textColour);
    reply.error = picture.error;
    reply.width = picture.width;
    reply.height = picture.height;
    reply.depth = picture.depth;
    reply.png = picture.png;
    return reply;
}

} // namespace

int main(int argc, char **argv)
{
    // Both before anything else runs, while this is the only thread: the script engine reads
    // the interpreter switch once, when the first engine is made (the interpreter has never
    // crashed on MathJax; the JIT has), and the memory ceiling holds for all that follows.
    ::setenv("QV4_FORCE_INTERPRETER", "1", 1);
    const rlim_t ceiling = rlim_t(option(argc, argv, "--memory-mb", defaultMemoryMb, 16, 1 << 20)) << 20;
    const rlimit memory { ceiling, ceiling };
    if (!addressSanitizerBuild)
        ::setrlimit(RLIMIT_DATA, &memory);
    const int idleMs = int(option(argc, argv, "--idle-ms", defaultIdleMs, 1, 24 * 3600 * 1000));

    QCoreApplication app(argc, argv);
    MathEngine engine;
    QString failure;
    if (!engine.load(failure)) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    if (!writeAll(MathProtocol::readyFrame()))
        return 0;

    MathProtocol::Reader reader(MathProtocol::maxRequestBody);
    char chunk[16 * 1024];
    for (;;) {
        pollfd input { STDIN_FILENO, POLLIN, 0 };
        const int ready = ::poll(&input, 1, idleMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return 0; // idle for long enough
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0; // the app has gone
        reader.feed(QByteArrayView(chunk, got));
        while (const std::optional<MathProtocol::Frame> frame = reader.next()) {
            const std::optional<MathProtocol::Request> request = MathProtocol::request(*frame);
            if (!request)
                return 2;
            if (!writeAll(MathProtocol::encode(answer(engine, *request))))
                return 0;
        }
        if (reader.broken())
            return 2;
    }
}
