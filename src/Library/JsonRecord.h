#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A record as the school sent it (a decoded JSON object), handed from screen to screen.
// QML keeps it as a value of this type, never as a JavaScript object, whose numbers are
// all doubles: an id of 42 stays the integer 42 (and is sent as "42"), 25.0 stays 25.0.
class JsonRecord {
    Q_GADGET
    QML_VALUE_TYPE(jsonRecord)
public:
    JsonRecord() = default;
    explicit JsonRecord(QVariantMap fields) : m_fields(std::move(fields)) { }

    QVariantMap fields() const { return m_fields; }
    QVariant value(const QString &key) const { return m_fields.value(key); }
    bool isEmpty() const { return m_fields.isEmpty(); }

    bool operator==(const JsonRecord &) const = default;

private:
    QVariantMap m_fields;
};
