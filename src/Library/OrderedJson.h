#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// A JSON value written exactly as built: object keys keep their order, numbers are written
// as the text they were given ("1.0" stays 1.0, "0.3" stays 0.3), and the text form is
// compact (no blanks between tokens). Strings are written in UTF-8, escaping only the quote,
// the backslash and control characters.
class OrderedJson {
public:
    using Member = QPair<QString, OrderedJson>;

    OrderedJson(); // null
    OrderedJson(bool value);
    OrderedJson(int value);
    OrderedJson(const QString &text);
    OrderedJson(const char *text);

    // A number written as `literal` (which must be a valid JSON number).
    static OrderedJson number(const QByteArray &literal);
    static OrderedJson array(const QList<OrderedJson> &items);
    static OrderedJson object(const QList<Member> &members);

    QByteArray toCompact() const;

private:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    void write(QByteArray &out) const;

    Kind m_kind = Kind::Null;
    bool m_bool = false;
    QByteArray m_literal; // numbers
    QString m_text; // strings
    std::shared_ptr<const QList<OrderedJson>> m_items;
    std::shared_ptr<const QList<Member>> m_members;
};
