#pragma once
#include <QStringList>

// Collects the console lines printed while it lives (they still reach standard output).
// One at a time.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture &) = delete;
    ConsoleCapture &operator=(const ConsoleCapture &) = delete;

    QStringList lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    // The lines that start with `prefix`.
    QStringList startingWith(const QString &prefix) const;
    bool has(const QString &prefix) const { return !startingWith(prefix).isEmpty(); }

private:
    QStringList m_lines;
};
