#pragma once
#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What every fuzz target shares: the input as bytes or text, the check that turns a broken
// property into a crash libFuzzer keeps (with the input), and the Qt application that text
// layout needs.
namespace FuzzInput {

inline QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input read as UTF-8; invalid sequences become replacement characters, as they do
// when an answer from outside is read.
inline QString text(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(bytes(data, size));
}

// Stops the run when a property does not hold: libFuzzer reports the abort as a crash and
// saves the input.
inline void require(bool holds, const char *property, const QString &detail = {})
{
    if (holds)
        return;
    const QByteArray shown = detail.toUtf8();
    std::fprintf(stderr, "Property broken: %s\n", property);
    std::fwrite(shown.constData(), 1, std::size_t(shown.size()), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

// A GUI application on the offscreen platform, for targets that lay out text (fonts need
// one). Made once, kept for the life of the process.
inline void startGuiApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = { name, nullptr };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

} // namespace FuzzInput
