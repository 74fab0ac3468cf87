#pragma once
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>

// Compact JSON text (no whitespace) for requests whose objects must keep their members in
// the order they were built, and whose values must go out as they came in: an integer
// stays 17, a number that came with a fraction keeps it (1.0 stays 1.0), a text stays a
// text ("17" stays "17"). QJsonObject sorts its keys, so it cannot be used for these.
//
// Values are decoded JSON as JsonText describes them (QJsonDocument::toVariant), plus
// OrderedJson::Object for objects whose order matters. A QVariantMap is written in its
// own (sorted) order. Values of no JSON type are written as their text form, as a text.
namespace OrderedJson {

// A JSON object whose members keep the order of insertion.
class Object {
public:
    Object() = default;
    Object(std::initializer_list<QPair<QString, QVariant>> members)
    {
        for (const auto &member : members)
            insert(member.first, member.second);
    }

    // Adds a member at the end; a name already present gets the new value where it stands.
    void insert(const QString &name, const QVariant &value);
    QVariant value(const QString &name) const;
    bool contains(const QString &name) const;
    QStringList keys() const;
    const QList<QPair<QString, QVariant>> &members() const { return m_members; }
    bool isEmpty() const { return m_members.isEmpty(); }

    bool operator==(const Object &) const = default;

private:
    QList<QPair<QString, QVariant>> m_members;
};

// The value as compact JSON text.
QString write(const QVariant &value);

// A list of objects as compact JSON text, in the list's order.
QString write(const QList<Object> &objects);

} // namespace OrderedJson

Q_DECLARE_METATYPE(OrderedJson::Object)
