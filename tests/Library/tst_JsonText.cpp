#include "Library/JsonText.h"

#include <QJsonDocument>
#include <QtTest>

// Decoding keeps the form of numbers as sent, and reads everything else as Qt's JSON does.
class TestJsonText : public QObject {
    Q_OBJECT
private slots:
    void decodesAsQtDoesButKeepsNumberForms()
    {
        const QByteArray text = " {\"a\":25.0,\"b\":17,\"c\":72.5,\"d\":-3e2,\"e\":[true,false,null,{}],"
                                "\"s\":\"q\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00 \xc3\xbc\","
                                "\"big\":123456789012345678901,\"n\":-0.0,\"empty\":\"\","
                                "\"nested\":{\"x\":[[],[1.50]]}} ";
        QVariant value;
        QString error;
        QVERIFY(JsonText::decode(text, value, error));
        QCOMPARE(value, QJsonDocument::fromJson(text).toVariant());
        const QVariantMap map = value.toMap();
        QCOMPARE(JsonText::of(map.value("a")), QStringLiteral("25.0"));
        QCOMPARE(JsonText::of(map.value("b")), QStringLiteral("17"));
        QVERIFY(JsonText::isInteger(map.value("b")));
        QVERIFY(!JsonText::isInteger(map.value("a")));
        QCOMPARE(JsonText::of(map.value("d")), QStringLiteral("-300.0"));
        QCOMPARE(map.value("s").toString(), QString::fromUtf8("q\"\\/\b\f\n\r\t\u00e9\U0001F600 \u00fc"));
        QCOMPARE(JsonText::of(map.value("nested")), QStringLiteral("{x: [[], [1.5]]}"));
    }

    void refusesWhatIsNotJson()
    {
        QVariant value;
        QString error;
        QVERIFY(!JsonText::decode("{\"a\":", value, error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJsonText)
#include "tst_JsonText.moc"
