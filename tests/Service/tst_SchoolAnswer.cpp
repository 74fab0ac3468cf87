// The envelope reader every typed call of the school's API goes through: one table of
// answers against the result each kind of rule makes of them.
#include "Library/JsonText.h"
#include "Service/SchoolAnswer.h"

#include <QTest>

namespace {

// What a test row expects: a value, a refusal or another failure, with its text.
enum class Outcome { Value, Refused, Failed };

// As RestClient decodes an answer; empty stands for no decoded answer.
QVariant decoded(const QByteArray &json)
{
    // Empty bytes give a null QVariant, the way "no decoded answer" is represented here.
    QVariant value;
    QString error;
    // JSON that will not decode is a mistake in the table itself, so it aborts the run instead of
    // becoming a row.
    if (!json.isEmpty() && !JsonText::decode(json, value, error))
        qFatal("bad test row: %s", qPrintable(error));
    return value;
}

} // namespace

// Registering Outcome lets the expected kind of result be a data column.
Q_DECLARE_METATYPE(Outcome)

class tst_SchoolAnswer : public QObject {
    Q_OBJECT

private slots:
    void readsEachEnd_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("refusalFromMessage");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("text");
        // Empty: no decoded answer (a status other than 200, nothing cached).
        QTest::newRow("no answer") << QByteArray() << false << Outcome::Failed << "no answer";
        // A JSON null counts as no answer, the same as no bytes at all.
        QTest::newRow("JSON null") << QByteArray("null") << false << Outcome::Failed << "no answer";
        QTest::newRow("bare true") << QByteArray("true") << false << Outcome::Failed << "malformed";
        QTest::newRow("bare list") << QByteArray("[1,2]") << false << Outcome::Failed << "malformed";
        QTest::newRow("object without status")
            << QByteArray(R"({"data":[]})") << false << Outcome::Failed << "malformed";
        // A status that is not text is a refusal, and the data is used as its text.
        QTest::newRow("status not text")
            << QByteArray(R"({"status":true,"data":"no"})") << false << Outcome::Refused << "no";
        QTest::newRow("refused, data rule")
            << QByteArray(R"({"status":"error","data":"Invalid login","message":"m"})") << false
            << Outcome::Refused << "Invalid login";
        QTest::newRow("refused, message rule")
            << QByteArray(R"({"status":"error","data":"d","message":"Coupon expired"})") << true
            << Outcome::Refused << "Coupon expired";
        // Under the message rule, a refusal with no message falls back to the rule's text.
        QTest::newRow("refused without text")
            << QByteArray(R"({"status":"fail"})") << true << Outcome::Refused << "fallback";
        // Number data is rendered as text, here "25.0".
        QTest::newRow("refused, number data")
            << QByteArray(R"({"status":"error","data":25.0})") << false << Outcome::Refused << "25.0";
        QTest::newRow("success") << QByteArray(R"({"status":"success","data":{"id":7}})") << false
                                 << Outcome::Value << "7";
        // When the success handler fails, the result is a plain failure, not a refusal.
        QTest::newRow("success, success-handler fails")
            << QByteArray(R"({"status":"success","data":"x"})") << false << Outcome::Failed << "no object";
        // Only the exact "success" counts. "Success" is a refusal, and its object data is rendered
        // as "{id: 7}".
        QTest::newRow("status in another case") << QByteArray(R"({"status":"Success","data":{"id":7}})")
                                                << false << Outcome::Refused << "{id: 7}";
    }

    void readsEachEnd()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, refusalFromMessage);
        QFETCH(Outcome, outcome);
        QFETCH(QString, text);
        using Result = ApiResult<QString>;
        const QString fallback = QStringLiteral("fallback");
        // The rule supplies the no-answer text, the malformed text and a refusal rule that reads
        // either data or message, with "fallback" when neither holds text.
        const AnswerRule<QString> rule { QStringLiteral("no answer"), QStringLiteral("malformed"),
            refusalFromMessage ? Refusal::withMessage<QString>(fallback)
                               : Refusal::withData<QString>(fallback) };

        // The handler turns a success envelope's data object into its id as text, and fails with
        // "no object" when data is not an object.
        const Result result = readAnswer(decoded(answer), rule, [](const Envelope &envelope) {
            const std::optional<QVariantMap> data = envelope.dataObject();
            if (!data)
                return Result::failure(QStringLiteral("no object"));
            return Result::success(data->value(QStringLiteral("id")).toString());
        });

        // Exactly one of value, refusal or failure must hold, and the value or error text must
        // match the row.
        QCOMPARE(result.ok(), outcome == Outcome::Value);
        QCOMPARE(result.refused(), outcome == Outcome::Refused);
        QCOMPARE(result.ok() ? result.value() : result.error(), text);
    }

    // A call that never came back (the server unreachable) fails with the rule's no-answer text.
    void noReplyAtAllIsNoAnswer()
    {
        const AnswerRule<QString> rule { QStringLiteral("no answer"), QStringLiteral("malformed"),
            Refusal::withData<QString>(QStringLiteral("null")) };
        // An empty optional means no reply at all, unlike a reply that decoded to null. The
        // handler's "unexpected" would show if it were ever called.
        const ApiResult<QString> result = readAnswer(std::optional<QVariant>(), rule,
            [](const Envelope &) { return ApiResult<QString>::success(QStringLiteral("unexpected")); });
        QVERIFY(!result.ok() && !result.refused());
        QCOMPARE(result.error(), QStringLiteral("no answer"));
    }
};

// The test runs under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(tst_SchoolAnswer)
#include "tst_SchoolAnswer.moc"
