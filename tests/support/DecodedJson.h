#pragma once
#include "Library/JsonRecord.h"
#include "Library/JsonText.h"

#include <QByteArray>
#include <QVariant>
#include <QVariantMap>
#include <QtGlobal>

// Test records as the school sends them: JSON text decoded the way the app decodes answers,
// so that integers stay integers and 25.0 stays 25.0. A fixture that is no JSON ends the test.
namespace DecodedJson {
inline QVariant value(const QByteArray &json)
{
    QVariant decoded;
    QString error;
    if (!JsonText::decode(json, decoded, error))
        qFatal("Bad test fixture: %s", qPrintable(error));
    return decoded;
}

inline QVariantMap map(const QByteArray &json)
{
    return value(json).toMap();
}

// A record as screens hand it over; none for the empty text.
inline JsonRecord record(const QByteArray &json)
{
    return json.isEmpty() ? JsonRecord() : JsonRecord(map(json));
}
} // namespace DecodedJson
