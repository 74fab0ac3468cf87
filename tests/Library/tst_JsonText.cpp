// The text form of JSON values: what screens show and forms send.
#include "Library/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// Table-driven checks of JsonText. decode must give the same values QJsonDocument gives while each
// number keeps its written form. of turns a value into the text screens show. isInteger must be
// true only for numbers written as whole numbers.
class tst_JsonText : public QObject {
    Q_OBJECT

private:
    // The value as the app gets it from a server: decoded by JsonText::decode. Each value is
    // read as the one element of a list, so that bare numbers and null decode as well.
    static QVariant decoded(const QByteArray &json)
    {
        // Each value is wrapped in brackets so that a bare scalar such as 17 or null is a complete
        // list element; value(0) then takes it out again.
        QVariant list;
        QString error;
        // On bad input, qFatal stops the whole run, so no row can pass on an empty QVariant.
        if (!JsonText::decode("[" + json + "]", list, error))
            qFatal("bad test JSON %s: %s", json.constData(), qPrintable(error));
        return list.toList().value(0);
    }

private slots:
    void textForm_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        // The expected isInteger result: only rows written without a point or exponent are true,
        // so "1.0" and "1e3" are false though their values are whole.
        QTest::addColumn<bool>("integer");

        QTest::newRow("integer") << QByteArray("17") << "17" << true;
        QTest::newRow("zero") << QByteArray("0") << "0" << true;
        QTest::newRow("negative integer") << QByteArray("-42") << "-42" << true;
        QTest::newRow("1 stays 1") << QByteArray("1") << "1" << true;
        QTest::newRow("1.0 stays 1.0") << QByteArray("1.0") << "1.0" << false;
        QTest::newRow("25.0 stays 25.0") << QByteArray("25.0") << "25.0" << false;
        QTest::newRow("fraction") << QByteArray("72.5") << "72.5" << false;
        QTest::newRow("shortest exact decimal") << QByteArray("0.1") << "0.1" << false;
        QTest::newRow("negative fraction") << QByteArray("-3.25") << "-3.25" << false;
        QTest::newRow("negative, integral") << QByteArray("-2.0") << "-2.0" << false;
        // An exponent makes the number a floating one, so 1e3 is shown as "1000.0", with the ".0"
        // kept.
        QTest::newRow("exponent, integral") << QByteArray("1e3") << "1000.0" << false;
        QTest::newRow("largest 64-bit integer")
            << QByteArray("9223372036854775807") << "9223372036854775807" << true;
        QTest::newRow("smallest 64-bit integer")
            << QByteArray("-9223372036854775807") << "-9223372036854775807" << true;
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly; the last digit
        // survives only if the number stays a 64-bit integer.
        QTest::newRow("integer beyond a double's precision")
            << QByteArray("9007199254740993") << "9007199254740993" << true;
        // 1e20 is beyond 64-bit integers, yet it is still written out in full with ".0"; the next
        // rows show much larger and smaller magnitudes switching to exponent form.
        QTest::newRow("large, written with an exponent")
            << QByteArray("1e20") << "100000000000000000000.0" << false;
        QTest::newRow("very large") << QByteArray("1.5e300") << "1.5e+300" << false;
        QTest::newRow("very large negative") << QByteArray("-2e300") << "-2e+300" << false;
        QTest::newRow("very small") << QByteArray("2.5e-7") << "2.5e-07" << false;
        QTest::newRow("null") << QByteArray("null") << "null" << false;
        QTest::newRow("true") << QByteArray("true") << "true" << false;
        QTest::newRow("false") << QByteArray("false") << "false" << false;
        QTest::newRow("string is itself") << QByteArray(R"("Ada")") << "Ada" << false;
        // Quotes are dropped and digits inside a string stay text, so isInteger is false.
        QTest::newRow("digits in a string are text") << QByteArray(R"("3")") << "3" << false;
        QTest::newRow("empty string") << QByteArray(R"("")") << "" << false;
        QTest::newRow("any escaped byte reads as Qt reads it")
            << QByteArray("\"\\q\\\xff\"") << QStringLiteral(u"q\u00ff") << false;
        QTest::newRow("markup stays text") << QByteArray(R"("a<b and b>c")") << "a<b and b>c" << false;
        QTest::newRow("empty list") << QByteArray("[]") << "[]" << false;
        QTest::newRow("empty map") << QByteArray("{}") << "{}" << false;
        QTest::newRow("list") << QByteArray(R"([1, 2.0, "x", null, true])") << "[1, 2.0, x, null, true]"
                              << false;
        QTest::newRow("nested lists") << QByteArray("[[1, [2.5]], []]") << "[[1, [2.5]], []]" << false;
        // Map keys come out sorted and unquoted, not in the order the text gave them.
        QTest::newRow("map, keys in order")
            << QByteArray(R"({"b": 2, "a": 1.0})") << "{a: 1.0, b: 2}" << false;
        QTest::newRow("nested maps and lists")
            << QByteArray(R"({"marks": [90, 72.5], "student": {"id": 17, "grade": null}})")
            << "{marks: [90, 72.5], student: {grade: null, id: 17}}" << false;
    }

    // Each row is decoded as a server answer would be, then both its text form and its integer
    // flag are checked.
    void textForm()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(bool, integer);
        const QVariant value = decoded(json);
        QCOMPARE(JsonText::of(value), text);
        QCOMPARE(JsonText::isInteger(value), integer);
    }

    // The values are built directly, so the kind of QVariant alone must decide the form: a double
    // gets ".0", a qlonglong does not.
    void floatingPointKeepsItsDecimal()
    {
        // The text form itself, on values made here rather than decoded.
        QCOMPARE(JsonText::of(QVariant(25.0)), QStringLiteral("25.0"));
        QCOMPARE(JsonText::of(QVariant(1.0)), QStringLiteral("1.0"));
        QCOMPARE(JsonText::of(QVariant(-2.0)), QStringLiteral("-2.0"));
        QCOMPARE(JsonText::of(QVariant(qlonglong(1))), QStringLiteral("1"));
        QCOMPARE(JsonText::of(QVariantList { 2.0, qlonglong(2) }), QStringLiteral("[2.0, 2]"));
        QVERIFY(!JsonText::isInteger(QVariant(25.0)));
    }

    void decodesAsQtDoesButKeepsNumberForms()
    {
        // One document covering every escape, a surrogate pair, raw UTF-8, an integer too big for
        // 64 bits, negative zero and surrounding whitespace.
        const QByteArray text = " {\"a\":25.0,\"b\":17,\"c\":72.5,\"d\":-3e2,\"e\":[true,false,null,{}],"
                                "\"s\":\"q\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00 \xc3\xbc\","
                                "\"big\":123456789012345678901,\"n\":-0.0,\"empty\":\"\","
                                "\"nested\":{\"x\":[[],[1.50]]}} ";
        QVariant value;
        QString error;
        QVERIFY(JsonText::decode(text, value, error));
        // Equality with Qt's own result shows that keeping number forms changes no value.
        QCOMPARE(value, QJsonDocument::fromJson(text).toVariant());
        const QVariantMap map = value.toMap();
        QCOMPARE(JsonText::of(map.value("a")), QStringLiteral("25.0"));
        // -3e2 has an exponent, so it is shown as a float: "-300.0".
        QCOMPARE(JsonText::of(map.value("d")), QStringLiteral("-300.0"));
        QCOMPARE(map.value("s").toString(), QString::fromUtf8("q\"\\/\b\f\n\r\t\u00e9\U0001F600 \u00fc"));
    }

    // Forms of text that Qt's reader takes beyond plain JSON: read as it reads them, with
    // numbers keeping their form all the same.
    void oddFormsReadAsQtReadsThem_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("form");
        QTest::newRow("no digit before the point") << QByteArray(".5") << "0.5";
        // A trailing point alone is enough to give the floating form "-1.0".
        QTest::newRow("no digit after the point") << QByteArray("-1.") << "-1.0";
        QTest::newRow("raw control character") << QByteArray("[25.0, \"a\tb\"]") << "[25.0, a\tb]";
        QTest::newRow("any letter escaped") << QByteArray("[\"\\q\", 7]") << "[q, 7]";
    }

    void oddFormsReadAsQtReadsThem()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, form);
        QVariant value;
        QString error;
        QVERIFY2(JsonText::decode(text, value, error), qPrintable(error));
        // The reference is Qt reading the same text inside a list, the way decoded does above.
        QCOMPARE(value, QJsonDocument::fromJson("[" + text + "]").array().at(0).toVariant());
        QCOMPARE(JsonText::of(value), form);
    }

    void refusesWhatIsNotJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("cut short") << QByteArray("{\"a\":");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("two values") << QByteArray("1 2");
        QTest::newRow("html page") << QByteArray("<html></html>");
        QTest::newRow("trailing comma") << QByteArray("[1,]");
        // 1e999 overflows a double and must be refused.
        QTest::newRow("number out of range") << QByteArray("1e999");
        QTest::newRow("broken UTF-8") << QByteArray("\"\xff\"");
        QTest::newRow("short escape") << QByteArray("\"\\u12\"");
    }

    void refusesWhatIsNotJson()
    {
        QFETCH(QByteArray, text);
        QVariant value;
        QString error;
        QVERIFY(!JsonText::decode(text, value, error));
        // A refusal must always come with an error message.
        QVERIFY(!error.isEmpty());
    }

    void absentIsNull()
    {
        QCOMPARE(JsonText::of(QVariant()), QStringLiteral("null"));
        // A missing map key gives an invalid QVariant, which is written as null just like JSON
        // null.
        QCOMPARE(JsonText::of(QVariantMap().value(QStringLiteral("missing"))), QStringLiteral("null"));
        QVERIFY(!JsonText::isInteger(QVariant()));
    }
};

QTEST_GUILESS_MAIN(tst_JsonText)
#include "tst_JsonText.moc"
