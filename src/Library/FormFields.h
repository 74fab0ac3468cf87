#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The text fields of a multipart form, in the order they are sent.
// Setting a name that is already present replaces its value where it stands.
class FormFields {
public:
    FormFields() = default;
    FormFields(std::initializer_list<QPair<QString, QString>> fields)
    {
        for (const auto &field : fields)
            set(field.first, field.second);
    }

    void set(const QString &name, const QString &value)
    {
        for (auto &field : m_fields) {
            if (field.first == name) {
                field.second = value;
                return;
            }
        }
        m_fields.append({ name, value });
    }

    QString value(const QString &name) const
    {
        for (const auto &field : m_fields)
            if (field.first == name)
                return field.second;
        return {};
    }

    const QList<QPair<QString, QString>> &items() const { return m_fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }

private:
    QList<QPair<QString, QString>> m_fields;
};
