// The order-keeping compact JSON writer: member order, numbers and texts as they came.
#include "Library/JsonText.h"
#include "Library/OrderedJson.h"

#include <QJsonDocument>
#include <QTest>

#include <limits>

// Checks OrderedJson::write: compact output without spaces, and numbers and strings written as
// they were decoded. Its Object type keeps insertion order, while decoded maps come out sorted.
class tst_OrderedJson : public QObject {
    Q_OBJECT

private:
    // Unlike the JsonText test's helper, this one decodes the text as given; the caller adds the
    // brackets.
    static QVariant decoded(const QByteArray &json)
    {
        QVariant value;
        QString error;
        if (!JsonText::decode(json, value, error))
            qFatal("bad fixture: %s", qPrintable(error));
        return value;
    }

private slots:
    void writesDecodedValuesAsTheyCame_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("written");
        QTest::newRow("integer") << QByteArray("17") << "17";
        QTest::newRow("integral with fraction") << QByteArray("1.0") << "1.0";
        QTest::newRow("fraction") << QByteArray("72.5") << "72.5";
        QTest::newRow("negative") << QByteArray("-0.25") << "-0.25";
        QTest::newRow("big integer") << QByteArray("9007199254740993") << "9007199254740993";
        QTest::newRow("text of digits") << QByteArray(R"("17")") << R"("17")";
        QTest::newRow("null, true, false") << QByteArray("[null,true,false]") << "[null,true,false]";
        QTest::newRow("empty list") << QByteArray("[]") << "[]";
        QTest::newRow("escapes") << QByteArray("\"a\\\"b\\\\c\\n\\t\\u0001\xc3\xa9/\"")
                                 << QString::fromUtf8("\"a\\\"b\\\\c\\n\\t\\u0001\xc3\xa9/\"");
        QTest::newRow("unpaired surrogates stay escaped")
            << QByteArray(R"(["\ude00a\ud83d","\ud83d\ude00"])") << "[\"\\ude00a\\ud83d\",\"\U0001F600\"]";
        // Decoded objects are plain maps, so their keys come out sorted.
        QTest::newRow("nested, map keys sorted") << QByteArray(R"({"b":[1,2.0,"3"],"a":{"y":null,"x":0.5}})")
                                                 << R"({"a":{"x":0.5,"y":null},"b":[1,2.0,"3"]})";
    }

    void writesDecodedValuesAsTheyCame()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, written);
        // Decoded inside a list, as an answer's values are.
        QCOMPARE(OrderedJson::write(decoded("[" + json + "]").toList().constFirst()), written);
    }

    void objectsKeepTheirOrderAndReplaceInPlace()
    {
        OrderedJson::Object inner { { "z", 1.0 }, { "a", qlonglong(2) } };
        OrderedJson::Object object { { "zeta", QVariant() }, { "alpha", QStringLiteral("x") },
            { "mid", QVariant::fromValue(inner) } };
        // insert on an existing key replaces the value where it stands; a new key is appended
        // last, which gives zeta, alpha, mid, last.
        object.insert(QStringLiteral("alpha"), QVariantList { 3.5, QStringLiteral("y") });
        object.insert(QStringLiteral("last"), true);
        QCOMPARE(object.keys(), (QStringList { "zeta", "alpha", "mid", "last" }));
        QCOMPARE(OrderedJson::write(QVariant::fromValue(object)),
            QStringLiteral(R"({"zeta":null,"alpha":[3.5,"y"],"mid":{"z":1.0,"a":2},"last":true})"));
        // An empty list writes as [] and an empty Object inside one as {}.
        QCOMPARE(OrderedJson::write(QList<OrderedJson::Object> {}), QStringLiteral("[]"));
        QCOMPARE(OrderedJson::write(QList<OrderedJson::Object> { inner, {} }),
            QStringLiteral(R"([{"z":1.0,"a":2},{}])"));
    }

    void outputIsValidJson()
    {
        // Infinity has no JSON form; it is written as null, which is why the text must start
        // "[null,". The control characters must come out escaped.
        const QString text = OrderedJson::write(QVariantList { std::numeric_limits<double>::infinity(),
            QStringLiteral("\x1f\r"), 1e300, QVariant::fromValue(OrderedJson::Object { { "k", 1e-7 } }) });
        QJsonParseError error;
        // Parsing the output with Qt's reader shows that it is well-formed JSON.
        QJsonDocument::fromJson(text.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY2(text.startsWith(QLatin1String("[null,")), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(tst_OrderedJson)
#include "tst_OrderedJson.moc"
