/*
 * Builds the JSON bodies of the tutor's two kinds of question and reads what the chat service
 * sends back. textRequest pairs the short systemText with typed or spoken text, and imageRequest
 * pairs formatLaTeX's text with a query and a photo's address. That address comes from the
 * separate upload reply that uploadedPhotoUrl checks. ask posts a prepared body through a
 * ChatClient, requires status 200 and hands the body to answerText. It turns every TutorError into
 * an Outcome instead of letting it escape.
 */
#include "TutorChatApi.h"

#include "Library/Console.h"
#include "Library/OrderedJson.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

namespace TutorChatApi {
namespace {

// The system message of text questions; photo questions use formatLaTeX instead.
const char *const systemText
    = "You are a Teacher from Velmora. Your name is Lumeno. Your Job is to help students";

// Wraps members as an OrderedJson::Object inside a QVariant, so objects can nest in QVariantLists
// and in each other before OrderedJson::write turns the whole request into text.
QVariant object(std::initializer_list<QPair<QString, QVariant>> members)
{
    return QVariant::fromValue(OrderedJson::Object(members));
}

} // namespace

QString formatLaTeX()
{
    // Each instruction line starts with 22 spaces, and a final element of 20 spaces follows the
    // last newline.
    const QString indent(22, u' ');
    const QStringList lines {
        indent
            + QStringLiteral(
                "You are a Teacher from Velmora on the South African CAPS (Curriculum and "
                "Assessment Policy Statement). Your name is Lumeno. Format responses using markdown "
                "for text and specific placeholders for LaTeX expressions:"),
        indent
            + QString::fromUtf8(
                "- If a topic is not part of the CAPS curriculum, politely say: \u201CThis topic is "
                "not covered in your CAPS curriculum.\u201D"),
        indent + QStringLiteral("- Inline LaTeX Use : `{latex} ... {latex}`"),
        indent + QStringLiteral("- Block LaTeX Use : `{latex-block} ... {latex-block}`"),
        indent + QStringLiteral("Avoid using dollar signs (`{latex}`) in LaTeX expressions."),
        QString(20, u' '),
    };
    // The first replace cannot touch {latex-block}, because there "{latex" is followed by a dash,
    // not a closing brace; so the instruction lines end up naming $ and $$ as the delimiters.
    return lines.join(u'\n')
        .replace(QStringLiteral("{latex}"), QStringLiteral("$"))
        .replace(QStringLiteral("{latex-block}"), QStringLiteral("$$"));
}

// n and max_tokens go in as qlonglong so they are written as whole numbers; max_tokens 150 caps
// the answer's length.
QByteArray textRequest(const QString &text)
{
    // Numbers as the service documents them: 1.0 and 0.0 keep their decimal point.
    const QVariant request = object({
        { QStringLiteral("model"), QStringLiteral("gpt-4") },
        { QStringLiteral("messages"),
            QVariantList {
                object({ { QStringLiteral("role"), QStringLiteral("system") },
                    { QStringLiteral("content"), QString::fromUtf8(systemText) } }),
                object({ { QStringLiteral("role"), QStringLiteral("user") },
                    { QStringLiteral("content"), text } }),
            } },
        { QStringLiteral("temperature"), 0.3 },
        { QStringLiteral("top_p"), 1.0 },
        { QStringLiteral("n"), qlonglong(1) },
        { QStringLiteral("stream"), false },
        { QStringLiteral("max_tokens"), qlonglong(150) },
        { QStringLiteral("presence_penalty"), 0.0 },
        { QStringLiteral("frequency_penalty"), 0.0 },
        { QStringLiteral("user"), QStringLiteral("") },
        { QStringLiteral("logprobs"), false },
    });
    return OrderedJson::write(request).toUtf8();
}

QByteArray imageRequest(const QString &query, const QString &imageUrl)
{
    // Here the user message's content is a list of two parts, the query as text and the photo by
    // address, unlike textRequest's plain string.
    const QVariant request = object({
        { QStringLiteral("model"), QStringLiteral("gpt-4o-mini") },
        { QStringLiteral("messages"),
            QVariantList {
                object({ { QStringLiteral("role"), QStringLiteral("system") },
                    { QStringLiteral("content"), formatLaTeX() } }),
                object({ { QStringLiteral("role"), QStringLiteral("user") },
                    { QStringLiteral("content"),
                        QVariantList {
                            object({ { QStringLiteral("type"), QStringLiteral("text") },
                                { QStringLiteral("text"), query } }),
                            object({ { QStringLiteral("type"), QStringLiteral("image_url") },
                                { QStringLiteral("image_url"),
                                    object({ { QStringLiteral("url"), imageUrl } }) } }),
                        } } }),
            } },
    });
    return OrderedJson::write(request).toUtf8();
}

QString answerText(const QByteArray &body)
{
    // An empty or whitespace-only body is not an error: it gives the translated "No response".
    if (body.trimmed().isEmpty())
        return QCoreApplication::translate("TutorChatApi", "No response");
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // A body that is not a JSON object, such as an HTML error page, throws with the parser's
    // reason.
    if (!document.isObject())
        throw TutorError(QStringLiteral("The answer is not JSON: ") + parseError.errorString());
    const QJsonValue choices = document.object().value(QStringLiteral("choices"));
    if (!choices.isArray() || choices.toArray().isEmpty())
        throw TutorError(QStringLiteral("The answer has no choices"));
    // Missing members along this path give empty objects and finally an undefined value, so
    // {"choices":[{}]} reaches the no-text case below instead of throwing;
    // {"choices":[{"message":{"content":" 4 "}}]} gives "4".
    const QJsonValue content = choices.toArray()
                                   .at(0)
                                   .toObject()
                                   .value(QStringLiteral("message"))
                                   .toObject()
                                   .value(QStringLiteral("content"));
    if (!content.isString())
        return QCoreApplication::translate("TutorChatApi", "No response");
    return content.toString().trimmed();
}

std::optional<QString> uploadedPhotoUrl(const QByteArray &body)
{
    // A body that does not parse gives an empty object here, so it is reported as having no url.
    const QJsonValue url = QJsonDocument::fromJson(body).object().value(QStringLiteral("url"));
    if (!url.isString()) {
        Console::line(QStringLiteral("Image upload failed: the answer has no \"url\""));
        return std::nullopt;
    }
    // The URL is shown as a picture later: only a web address may come back.
    const QUrl link(url.toString(), QUrl::StrictMode);
    if (!link.isValid() || (link.scheme() != QLatin1String("http") && link.scheme() != QLatin1String("https"))
        || link.host().isEmpty()) {
        Console::line(QStringLiteral("Image upload failed: the answer's \"url\" is not a web address"));
        return std::nullopt;
    }
    return url.toString();
}

// chat, body and statusPrefix are taken by value so they live in the coroutine's frame across the
// co_await; the shared_ptr also keeps the client alive until the post ends.
QCoro::Task<Outcome> ask(std::shared_ptr<ChatClient> chat, QByteArray body, QString statusPrefix)
{
    Outcome outcome;
    try {
        const ChatReply reply = co_await chat->post(body);
        // A status such as 503 becomes a failure reading statusPrefix followed by "503";
        // answerText's own TutorErrors land in the same clause below.
        if (reply.status != 200)
            throw TutorError(statusPrefix + QString::number(reply.status));
        outcome.answer = answerText(reply.body);
    } catch (const TutorConnectionError &error) {
        outcome.failure = error.message();
        outcome.connectionLost = true;
        outcome.mayHaveArrived = error.mayHaveArrived();
    } catch (const TutorError &error) {
        outcome.failure = error.message();
    }
    co_return outcome;
}

} // namespace TutorChatApi
