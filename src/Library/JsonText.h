#pragma once
#include <QString>
#include <QVariant>

// The text form of a decoded JSON value, as shown on screen and sent in form fields:
// absent or null -> "null"; a string is itself; true/false; an integer as plain digits;
// a number that came with a fraction or exponent keeps it (72.5, and 25.0 stays 25.0);
// lists and maps as [a, b] and {k: v}.
//
// Values come from QJsonDocument::toVariant(), which keeps integers as qlonglong and
// numbers written with a fraction or exponent as double; that is how the two are told apart.
namespace JsonText {
QString of(const QVariant &value);

// True for a JSON number sent without fraction or exponent; the text "3" is not one.
bool isInteger(const QVariant &value);

// Decodes UTF-8 JSON text holding exactly one JSON value of any kind (object, array,
// string, number, true, false or null); on failure returns false and sets `error`.
// A decoded null is a null QVariant.
bool decode(const QByteArray &text, QVariant &value, QString &error);

// True when the text starts the way a JSON value does (an HTML error page does not).
bool looksLikeJson(const QByteArray &text);
} // namespace JsonText
