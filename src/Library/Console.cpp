#include "Console.h"

#include <cstdio>

namespace Console {
namespace {
std::function<void(const QString &)> &observer()
{
    static std::function<void(const QString &)> current;
    return current;
}

// C0 and C1 controls and DEL: a line break would split the line, an escape sequence from a
// server's text would drive the reader's terminal.
bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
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

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (isControl(c.unicode()))
            out += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void setObserver(std::function<void(const QString &)> callback)
{
    observer() = std::move(callback);
}

void line(const QString &whole)
{
    // Escaping only lengthens a text: what lies past the cap is never looked at.
    const QString text = capped(escaped(whole.left(maxLineLength + 1)));
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (observer())
        observer()(text);
}
} // namespace Console
