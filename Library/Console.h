#pragma once
#include <QString>

// Plain single-line diagnostics on standard output: no levels, no time stamps,
// flushed at once so that a test or a person reading the terminal sees them in order.
namespace Console {
void line(const QString &text);
}
