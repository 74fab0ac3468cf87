#include "Console.h"

#include <cstdio>

namespace Console {
namespace {
std::function<void(const QString &)> &observer()
{
    static std::function<void(const QString &)> current;
    return current;
}
} // namespace

void setObserver(std::function<void(const QString &)> callback)
{
    observer() = std::move(callback);
}

void line(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (observer())
        observer()(text);
}
} // namespace Console
