#include "Console.h"

#include <cstdio>

namespace Console {
namespace {
std::function<void(const QString &)> &observer()
{
    static std::function<void(const QString &)> current;
    return current;
}

QString capped(const QString &text)
{
    if (text.size() <= maxLineLength)
        return text;
    qsizetype cut = maxLineLength;
    if (text.at(cut - 1).isHighSurrogate())
        --cut; // never half a character
    return text.left(cut) + QChar(0x2026);
}
} // namespace

void setObserver(std::function<void(const QString &)> callback)
{
    observer() = std::move(callback);
}

void line(const QString &whole)
{
    const QString text = capped(whole);
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (observer())
        observer()(text);
}
} // namespace Console
