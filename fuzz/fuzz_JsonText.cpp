// JSON text from outside. decode accepts exactly what Qt's reader accepts and reads the
// same values (its numbers keep whether they came with a fraction); the text form of a
// number reads back as that number; OrderedJson writes any decoded value so that it
// decodes to the same value again.
#include "FuzzInput.h"
#include "Library/JsonText.h"
#include "Library/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

enum class Kind { Null, Bool, Integer, Real, Text, List, Map, Other };

Kind kindOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Kind::Null;
    if (JsonText::isInteger(value))
        return Kind::Integer;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::Double:
        return Kind::Real;
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::QVariantList:
        return Kind::List;
    case QMetaType::QVariantMap:
        return Kind::Map;
    default:
        return Kind::Other;
    }
}

bool isNumber(Kind kind)
{
    return kind == Kind::Integer || kind == Kind::Real;
}

// The same JSON value. With `exactNumbers` an integer and a real are told apart; a real
// that JSON cannot write (infinite) matches null, which is what it is written as.
bool sameJson(const QVariant &a, const QVariant &b, bool exactNumbers)
{
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    if (ka == Kind::Real && !std::isfinite(a.toDouble()))
        return kb == Kind::Null || (kb == Kind::Real && a.toDouble() == b.toDouble());
    if (isNumber(ka) && isNumber(kb) && !exactNumbers)
        return a.toDouble() == b.toDouble();
    if (ka != kb)
        return false;
    switch (ka) {
    case Kind::Integer:
        return a.toLongLong() == b.toLongLong();
    case Kind::Real:
        return a.toDouble() == b.toDouble();
    case Kind::List: {
        const QVariantList la = a.toList();
        const QVariantList lb = b.toList();
        if (la.size() != lb.size())
            return false;
        for (qsizetype i = 0; i < la.size(); ++i)
            if (!sameJson(la.at(i), lb.at(i), exactNumbers))
                return false;
        return true;
    }
    case Kind::Map: {
        const QVariantMap ma = a.toMap();
        const QVariantMap mb = b.toMap();
        if (ma.keys() != mb.keys())
            return false;
        for (auto it = ma.begin(); it != ma.end(); ++it)
            if (!sameJson(it.value(), mb.value(it.key()), exactNumbers))
                return false;
        return true;
    }
    default:
        return a == b;
    }
}

void checkNumberTexts(const QVariant &value)
{
    switch (kindOf(value)) {
    case Kind::Real:
        if (std::isfinite(value.toDouble()))
            FuzzInput::require(JsonText::of(value).toDouble() == value.toDouble(), "number text reads back",
                JsonText::of(value));
        return;
    case Kind::List:
        for (const QVariant &item : value.toList())
            checkNumberTexts(item);
        return;
    case Kind::Map:
        for (const QVariant &item : value.toMap())
            checkNumberTexts(item);
        return;
    default:
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text = FuzzInput::bytes(data, size);
    QVariant value;
    QString error;
    const bool decoded = JsonText::decode(text, value, error);

    QJsonParseError qtError;
    const QJsonDocument qt = QJsonDocument::fromJson('[' + text + "\n]", &qtError);
    const bool qtRead = qtError.error == QJsonParseError::NoError && qt.array().size() == 1;
    FuzzInput::require(decoded == qtRead, "decode accepts what Qt's reader accepts", error);
    JsonText::looksLikeJson(text);
    if (!decoded)
        return 0;
    FuzzInput::require(sameJson(value, qt.array().at(0).toVariant(), false), "decode reads Qt's values",
        JsonText::of(value));

    JsonText::of(value);
    checkNumberTexts(value);

    const QString written = OrderedJson::write(value);
    QVariant again;
    FuzzInput::require(JsonText::decode(written.toUtf8(), again, error), "written JSON decodes", written);
    FuzzInput::require(sameJson(value, again, true), "written JSON round trip", written);
    return 0;
}
