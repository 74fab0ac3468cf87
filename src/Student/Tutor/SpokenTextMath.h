#pragma once
#include <QString>

// The math of the spoken form: TeX read as words, and the math spans of a text found.
namespace SpokenTextMath {
// How deep groups and command arguments are read as math; deeper, the rest of the formula is
// read as plain text. A reader that follows every brace of an answer would run out of stack.
constexpr int maxDepth = 64;

// The text with each math span ($$ $$, \[ \], \( \) or $ $) read as words. One pass.
QString speakMath(const QString &text);
// Spaces collapsed and doubled punctuation dropped.
QString tidy(QString words);
} // namespace SpokenTextMath
