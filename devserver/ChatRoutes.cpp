// A local stand-in for the chat-completions service, so the tutor works without an
// outside account. It answers in the service's response shape with a short Markdown
// lesson chosen by the question's words, always with inline $...$ and display $$...$$
// math, which is what the tutor's renderer has to cope with.
#include "Http.h"
#include "Routes.h"
#include "Secrets.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct Lesson {
    QStringList keywords;
    const char *markdown;
};

const Lesson kLessons[] = {
    { { "quadratic", "equation", "solve", "roots" },
        "**Solving a quadratic equation**\n\n"
        "For $ax^2 + bx + c = 0$ with $a \\neq 0$, the roots are\n\n"
        "$$x = \\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}$$\n\n"
        "1. Work out the discriminant $\\Delta = b^2 - 4ac$.\n"
        "2. If $\\Delta > 0$ there are two real roots, if $\\Delta = 0$ one, otherwise none.\n\n"
        "*Example:* $x^2 - 5x + 6 = 0$ gives $x = 2$ or $x = 3$." },
    { { "pythag", "triangle", "hypotenuse" },
        "**Pythagoras' theorem**\n\n"
        "In a right-angled triangle with legs $a$ and $b$ and hypotenuse $c$:\n\n"
        "$$a^2 + b^2 = c^2$$\n\n"
        "So with $a = 3$ and $b = 4$ we get $c = \\sqrt{9 + 16} = 5$." },
    { { "derivative", "differentiat", "slope", "calculus" },
        "**The power rule**\n\n"
        "For $f(x) = x^n$ the derivative is $f'(x) = n x^{n-1}$. For example\n\n"
        "$$\\frac{d}{dx}\\left(3x^4 - 2x\\right) = 12x^3 - 2$$\n\n"
        "The derivative is the slope of the tangent at each point." },
    { { "circle", "area", "radius", "pi" },
        "**Area and circumference of a circle**\n\n"
        "With radius $r$, the area is $A = \\pi r^2$ and the circumference is\n\n"
        "$$C = 2\\pi r$$\n\n"
        "A circle of radius $r = 3$ has $A = 9\\pi \\approx 28.27$." },
    { { "force", "newton", "acceleration", "physics" },
        "**Newton's second law**\n\n"
        "The net force on a body equals its mass times its acceleration, $F = ma$:\n\n"
        "$$a = \\frac{F}{m}$$\n\n"
        "A force of $10\\,\\text{N}$ on a $2\\,\\text{kg}$ cart gives $a = 5\\,\\text{m/s}^2$." },
};

const char *const kGeneralLesson
    = "Good question! Let's take it step by step.\n\n"
      "- Write down what is **given** and what is **asked**.\n"
      "- Pick the rule that links them, for example the average $\\bar{x} = \\frac{1}{n}\\sum x_i$.\n\n"
      "$$\\bar{x} = \\frac{x_1 + x_2 + \\dots + x_n}{n}$$\n\n"
      "Tell me the numbers from your exercise and we will work them out together.";

// The text of the last user message; "content" is either a text or a list of parts.
QString lastUserText(const QJsonArray &messages, bool *hasImage)
{
    for (auto it = messages.end(); it != messages.begin();) {
        const QJsonObject message = (--it)->toObject();
        if (message.value("role").toString() != QLatin1String("user"))
            continue;
        const QJsonValue content = message.value("content");
        if (content.isString())
            return content.toString();
        QString text;
        for (const QJsonValue &part : content.toArray()) {
            const QJsonObject object = part.toObject();
            if (object.value("type").toString() == QLatin1String("image_url"))
                *hasImage = true;
            text += object.value("text").toString() + u' ';
        }
        return text.trimmed();
    }
    return {};
}

QString lessonFor(const QString &question)
{
    const QString lower = question.toLower();
    for (const Lesson &lesson : kLessons)
        for (const QString &keyword : lesson.keywords)
            if (lower.contains(keyword))
                return QString::fromUtf8(lesson.markdown);
    return QString::fromUtf8(kGeneralLesson);
}

QString answerFor(const QString &question, bool hasImage)
{
    const QString lesson = lessonFor(question);
    return hasImage ? QStringLiteral("I looked at your picture.\n\n") + lesson : lesson;
}

void replyServiceError(httplib::Response &res, int status, const QString &message, const char *code)
{
    replyJson(res,
        QJsonObject { { "error",
            QJsonObject { { "message", message }, { "type", "invalid_request_error" },
                { "param", QJsonValue::Null }, { "code", code } } } },
        status);
}

void chatCompletion(const httplib::Request &req, httplib::Response &res)
{
    const std::string authorization = req.get_header_value("Authorization");
    if (authorization.rfind("Bearer ", 0) != 0 || authorization.size() <= 7) {
        replyServiceError(res, 401, QStringLiteral("You didn't provide an API key."), "invalid_api_key");
        return;
    }
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
    const QJsonArray messages = body.value("messages").toArray();
    if (messages.isEmpty()) {
        replyServiceError(res, 400, QStringLiteral("'messages' is a required property."), "invalid_request");
        return;
    }
    bool hasImage = false;
    const QString question = lastUserText(messages, &hasImage);
    const QString answer = answerFor(question, hasImage);
    // Token counts are rough word counts: nobody bills this stand-in.
    const int promptTokens = int(question.split(u' ', Qt::SkipEmptyParts).size()) + 10;
    const int completionTokens = int(answer.split(u' ', Qt::SkipEmptyParts).size());
    replyJson(res,
        QJsonObject { { "id", QStringLiteral("chatcmpl-") + randomName(12) }, { "object", "chat.completion" },
            { "created", QDateTime::currentSecsSinceEpoch() },
            { "model", body.value("model").toString(QStringLiteral("gpt-4")) },
            { "choices",
                QJsonArray { QJsonObject { { "index", 0 },
                    { "message", QJsonObject { { "role", "assistant" }, { "content", answer } } },
                    { "finish_reason", "stop" } } } },
            { "usage",
                QJsonObject { { "prompt_tokens", promptTokens }, { "completion_tokens", completionTokens },
                    { "total_tokens", promptTokens + completionTokens } } } });
}

// Questions the transcription stand-in hands back, one per lesson above, so that a spoken
// question leads to a lesson with math.
const char *const kSpokenQuestions[] = {
    "How do I solve a quadratic equation?",
    "What is Pythagoras' theorem?",
    "How do I find the derivative of a power?",
    "What is the area of a circle?",
    "What does Newton's second law say?",
};

// The 16-bit mono PCM bytes of a WAV file, or -1 when the bytes are not such a file.
qint64 wavDataBytes(const std::string &bytes)
{
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return -1;
    // Chunks after the header: "fmt " then "data" in the files the tutor sends, but any
    // order is walked.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const quint32 size = quint32(quint8(bytes[at + 4])) | quint32(quint8(bytes[at + 5])) << 8
            | quint32(quint8(bytes[at + 6])) << 16 | quint32(quint8(bytes[at + 7])) << 24;
        if (id == "data")
            return qint64(std::min<size_t>(size, bytes.size() - at - 8));
        at += 8 + size + (size & 1);
    }
    return -1;
}

// A stand-in for the chat service's speech-to-text endpoint. It does not listen: it checks
// the request as the service would (a key, a WAV "file", a "model") and answers with one
// of the lesson questions, chosen by the utterance's length, in the service's shape.
void transcription(const httplib::Request &req, httplib::Response &res)
{
    const std::string authorization = req.get_header_value("Authorization");
    if (authorization.rfind("Bearer ", 0) != 0 || authorization.size() <= 7) {
        replyServiceError(res, 401, QStringLiteral("You didn't provide an API key."), "invalid_api_key");
        return;
    }
    if (!req.is_multipart_form_data() || !req.has_file("file") || !req.has_file("model")) {
        replyServiceError(res, 400, QStringLiteral("'file' and 'model' are required."), "invalid_request");
        return;
    }
    const qint64 pcmBytes = wavDataBytes(req.get_file_value("file").content);
    if (pcmBytes < 0) {
        replyServiceError(
            res, 400, QStringLiteral("The audio file could not be decoded."), "invalid_file_format");
        return;
    }
    const qint64 seconds = pcmBytes / (16000 * 2);
    const size_t index = size_t(seconds) % std::size(kSpokenQuestions);
    replyJson(res, QJsonObject { { "text", QString::fromUtf8(kSpokenQuestions[index]) } });
}

} // namespace

void registerChatRoutes(httplib::Server &server, Context &)
{
    server.Post("/v1/chat/completions", chatCompletion);
    server.Post("/v1/audio/transcriptions", transcription);
}
