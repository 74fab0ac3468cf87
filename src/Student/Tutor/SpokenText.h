#pragma once
#include <QString>

// What the tutor's answers sound like. The answers are Markdown with LaTeX math; read as
// they stand, a student would hear "dollar dollar backslash frac". The spoken form drops
// the Markdown markup, reads the math as words ("x squared plus 1 over 2") and announces
// a code block instead of spelling it out. The text on screen is not touched.
namespace SpokenText {
// The whole answer as it is read aloud.
QString of(const QString &markdown);
// One LaTeX expression (without its dollar signs) as words.
QString mathWords(const QString &latex);
} // namespace SpokenText
