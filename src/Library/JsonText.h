#pragma once
#include <QString>
#include <QVariant>

// The text form of a decoded JSON value, as shown on screen and sent in form fields:
// absent or null -> "null"; a string is itself; true/false; an integer as plain digits;
// a number that came with a fraction or exponent keeps it (72.5, and 25.0 stays 25.0);
// lists and maps as [a, b] and {k: v}.
//
// Values come from decode(), which keeps integers as qlonglong and numbers written with a
// fraction or exponent as double; that is how the two are told apart. (QJsonDocument alone
// cannot: its containers store 1.0 as the integer 1.)
namespace JsonText {
QString of(const QVariant &value);

// True for a JSON number sent without fraction or exponent; the text "3" is not one.
bool isInteger(const QVariant &value);

// Decodes UTF-8 JSON text (an object or a list at the top, as QJsonDocument accepts),
// keeping each number's form; on failure returns false and sets `error`.
bool decode(const QByteArray &text, QVariant &value, QString &error);
} // namespace JsonText
