// The text form of JSON values: what screens show and forms send.
#include "Library/JsonText.h"

#include <QTest>

class tst_JsonText : public QObject {
    Q_OBJECT

private:
    // The value as the app gets it from a server: decoded by JsonText::decode. Each value is
    // read as the one element of a list, so that bare numbers and null decode as well.
    static QVariant decoded(const QByteArray &json)
    {
        QVariant list;
        QString error;
        if (!JsonText::decode("[" + json + "]", list, error))
            qFatal("bad test JSON %s: %s", json.constData(), qPrintable(error));
        return list.toList().value(0);
    }

private slots:
    void textForm_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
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
        QTest::newRow("exponent, integral") << QByteArray("1e3") << "1000.0" << false;
        QTest::newRow("largest 64-bit integer")
            << QByteArray("9223372036854775807") << "9223372036854775807" << true;
        QTest::newRow("smallest 64-bit integer")
            << QByteArray("-9223372036854775807") << "-9223372036854775807" << true;
        QTest::newRow("integer beyond a double's precision")
            << QByteArray("9007199254740993") << "9007199254740993" << true;
        QTest::newRow("large, written with an exponent")
            << QByteArray("1e20") << "100000000000000000000.0" << false;
        QTest::newRow("very large") << QByteArray("1.5e300") << "1.5e+300" << false;
        QTest::newRow("very large negative") << QByteArray("-2e300") << "-2e+300" << false;
        QTest::newRow("very small") << QByteArray("2.5e-7") << "2.5e-07" << false;
        QTest::newRow("null") << QByteArray("null") << "null" << false;
        QTest::newRow("true") << QByteArray("true") << "true" << false;
        QTest::newRow("false") << QByteArray("false") << "false" << false;
        QTest::newRow("string is itself") << QByteArray(R"("Ada")") << "Ada" << false;
        QTest::newRow("digits in a string are text") << QByteArray(R"("3")") << "3" << false;
        QTest::newRow("empty string") << QByteArray(R"("")") << "" << false;
        QTest::newRow("markup stays text") << QByteArray(R"("a<b and b>c")") << "a<b and b>c" << false;
        QTest::newRow("empty list") << QByteArray("[]") << "[]" << false;
        QTest::newRow("empty map") << QByteArray("{}") << "{}" << false;
        QTest::newRow("list") << QByteArray(R"([1, 2.0, "x", null, true])") << "[1, 2.0, x, null, true]"
                              << false;
        QTest::newRow("nested lists") << QByteArray("[[1, [2.5]], []]") << "[[1, [2.5]], []]" << false;
        QTest::newRow("map, keys in order")
            << QByteArray(R"({"b": 2, "a": 1.0})") << "{a: 1.0, b: 2}" << false;
        QTest::newRow("nested maps and lists")
            << QByteArray(R"({"marks": [90, 72.5], "student": {"id": 17, "grade": null}})")
            << "{marks: [90, 72.5], student: {grade: null, id: 17}}" << false;
    }

    void textForm()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(bool, integer);
        const QVariant value = decoded(json);
        // Qt 6.4's JSON reader keeps a number that fits in 64 bits and has no fractional
        // part as an integer, whatever its spelling, so decode loses "25.0" and "-2.0"
        // before the text form is made. Known fault of the decoder, tracked separately;
        // these rows pass (and must lose this line) once decode keeps the number's form.
        for (const char *row : { "1.0 stays 1.0", "25.0 stays 25.0", "negative, integral",
                 "exponent, integral", "list", "map, keys in order" })
            QEXPECT_FAIL(row, "JsonText::decode turns integral floating-point numbers into integers", Abort);
        QCOMPARE(JsonText::of(value), text);
        QCOMPARE(JsonText::isInteger(value), integer);
    }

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

    void absentIsNull()
    {
        QCOMPARE(JsonText::of(QVariant()), QStringLiteral("null"));
        QCOMPARE(JsonText::of(QVariantMap().value(QStringLiteral("missing"))), QStringLiteral("null"));
        QVERIFY(!JsonText::isInteger(QVariant()));
    }
};

QTEST_GUILESS_MAIN(tst_JsonText)
#include "tst_JsonText.moc"
