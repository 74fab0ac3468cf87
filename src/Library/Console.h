#pragma once
#include <QString>

#include <functional>

// Plain single-line diagnostics on standard output: no levels, no time stamps,
// flushed at once so that a test or a person reading the terminal sees them in order.
namespace Console {
// A line longer than this many characters is cut there and ends in "…": whole server
// answers are printed as they come, and one of them must not flood the terminal.
constexpr qsizetype maxLineLength = 2000;

// Prints `text` with its control characters escaped ("\x0a", "\x1b"), so that text from
// outside can neither break the line nor send escape sequences to a terminal, and cut at
// maxLineLength.
void line(const QString &text);
QString escaped(const QString &text);
// Lets tests see every line as it is printed; the line still goes to standard output.
// An empty function stops observing.
void setObserver(std::function<void(const QString &)> observer);
} // namespace Console
