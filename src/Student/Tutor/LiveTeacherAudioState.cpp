#include "LiveTeacherAudioState.h"

#include "Library/AppSettings.h"
#include "Library/Console.h"
#include "Library/Detach.h"
#include "Library/OrderedJson.h"
#include "SpokenText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

const char *const systemText
    = "You are a Teacher from Velmora. Your name is Lumeno. Your Job is to help students";

// The first choice's message content, trimmed; "No response" when the answer holds no
// text there. Throws TutorError when the answer is not a chat completion at all.
QString answerText(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return QStringLiteral("No response");
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (!document.isObject())
        throw TutorError(QStringLiteral("The answer is not JSON: ") + parseError.errorString());
    const QJsonValue choices = document.object().value(QStringLiteral("choices"));
    if (!choices.isArray() || choices.toArray().isEmpty())
        throw TutorError(QStringLiteral("The answer has no choices"));
    const QJsonValue content = choices.toArray()
                                   .at(0)
                                   .toObject()
                                   .value(QStringLiteral("message"))
                                   .toObject()
                                   .value(QStringLiteral("content"));
    if (!content.isString())
        return QStringLiteral("No response");
    return content.toString().trimmed();
}

// What one question to the chat service came to: the answer, or (not null) the failure.
struct ChatOutcome {
    QString answer;
    QString failure;
};

// Posts `body` and reads the answer; a status other than 200 fails with `statusPrefix`
// and the status.
QCoro::Task<ChatOutcome> askChat(std::shared_ptr<ChatClient> chat, QByteArray body, QString statusPrefix)
{
    ChatOutcome outcome;
    try {
        const ChatReply reply = co_await chat->post(body);
        if (reply.status != 200)
            throw TutorError(statusPrefix + QString::number(reply.status));
        outcome.answer = answerText(reply.body);
    } catch (const TutorError &error) {
        outcome.failure = error.message();
    }
    co_return outcome;
}

} // namespace

LiveTeacherAudioState::LiveTeacherAudioState(QObject *parent) : QObject(parent)
{
    const AppSettings &settings = AppSettings::instance();
    m_chat = std::make_shared<HttpChatClient>(
        settings.chatCompletionsUrl, settings.chatApiKey, TutorTimeouts {});
    m_uploader = std::make_shared<HttpImageUploader>(settings.imageUploadUrl, TutorTimeouts {});
    m_picker = std::make_shared<DialogImagePicker>();
}

LiveTeacherAudioState::~LiveTeacherAudioState()
{
    // No change signals from here: the screen is going away with this object.
    if (m_connectedRecognizer)
        m_connectedRecognizer->disconnect(this);
    if (m_listening)
        if (SpeechRecognizer *speech = recognizer())
            speech->cancel(m_session);
    if (m_speech)
        m_speech->stop();
}

void LiveTeacherAudioState::setInputText(const QString &text)
{
    if (m_inputText == text)
        return;
    m_inputText = text;
    emit inputTextChanged();
}

QString LiveTeacherAudioState::formatLaTeX()
{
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
    return lines.join(u'\n')
        .replace(QStringLiteral("{latex}"), QStringLiteral("$"))
        .replace(QStringLiteral("{latex-block}"), QStringLiteral("$$"));
}

namespace {

QVariant object(std::initializer_list<QPair<QString, QVariant>> members)
{
    return QVariant::fromValue(OrderedJson::Object(members));
}

} // namespace

QByteArray LiveTeacherAudioState::textRequest(const QString &text)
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

QByteArray LiveTeacherAudioState::imageRequest(const QString &query, const QString &imageUrl)
{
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

void LiveTeacherAudioState::firstFrameDrawn()
{
    if (m_greeted)
        return;
    m_greeted = true;
    // The greeting is only shown: not read aloud, not scrolled to, never sent.
    addMessage(QStringLiteral("bot"), QString::fromUtf8(greeting), std::nullopt, false);
}

void LiveTeacherAudioState::addMessage(
    const QString &sender, const QString &text, const std::optional<QString> &imageUrl, bool scroll)
{
    m_messages.append(sender, text, imageUrl);
    if (sender == QLatin1String("bot"))
        setWaiting(false);
    if (scroll)
        emit scrollToNewestRequested();
}

void LiveTeacherAudioState::setWaiting(bool waiting)
{
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    emit waitingChanged();
}

void LiveTeacherAudioState::setProcessingImage(bool processing)
{
    if (m_processingImage == processing)
        return;
    m_processingImage = processing;
    emit processingImageChanged();
}

void LiveTeacherAudioState::sendText()
{
    const QString text = m_inputText.trimmed();
    if (text.isEmpty())
        return;
    addMessage(QStringLiteral("user"), text);
    detach(sendTextToChatGPT(text), "tutor question");
    setInputText(QString());
}

QCoro::Task<> LiveTeacherAudioState::sendTextToChatGPT(QString text)
{
    setWaiting(true);
    QPointer<LiveTeacherAudioState> self(this);
    const std::shared_ptr<ChatClient> chat = m_chat;
    const QByteArray body = textRequest(text);
    const QString statusPrefix = QStringLiteral("Status ");
    const ChatOutcome outcome = co_await askChat(chat, body, statusPrefix);
    if (!self)
        co_return;
    if (!outcome.failure.isNull()) {
        setWaiting(false);
        emit snackBar(QString::fromUtf8(textFailure), snackBarMs);
        Console::line(QStringLiteral("error: ") + outcome.failure);
        co_return;
    }
    deliverAnswer(outcome.answer);
}

void LiveTeacherAudioState::deliverAnswer(const QString &answer)
{
    addMessage(QStringLiteral("bot"), answer);
    emit answered(answer);
    speak(answer);
}

void LiveTeacherAudioState::pickImageWithQuery(const QString &query)
{
    m_pendingQuery = query;
    setWaiting(true);
    emit imageSourceRequested();
}

void LiveTeacherAudioState::imageSourceDismissed()
{
    setWaiting(false);
}

void LiveTeacherAudioState::getImage(int source)
{
    detach(getImageAndAsk(source == 1 ? ImageSource::Camera : ImageSource::Library, m_pendingQuery),
        "tutor photo question");
}

QCoro::Task<std::optional<QString>> LiveTeacherAudioState::uploadImageAndGetUrl(QString filePath)
{
    const std::shared_ptr<ImageUploader> uploader = m_uploader;
    co_return co_await uploader->upload(filePath);
}

QCoro::Task<> LiveTeacherAudioState::getImageAndAsk(ImageSource source, QString query)
{
    setWaiting(true);
    QPointer<LiveTeacherAudioState> self(this);
    const std::shared_ptr<ImagePicker> picker = m_picker;
    const std::optional<QString> file = co_await picker->pick(source);
    if (!self)
        co_return;
    if (!file) {
        setWaiting(false);
        co_return;
    }
    // The dialog cannot be dismissed, so the upload's own time-outs are what end it.
    setProcessingImage(true);
    const QString path = *file;
    const std::optional<QString> url = co_await uploadImageAndGetUrl(path);
    if (!self)
        co_return;
    setProcessingImage(false);
    if (!url) {
        setWaiting(false);
        emit snackBar(QString::fromUtf8(uploadFailure), snackBarMs);
        co_return;
    }
    addMessage(QStringLiteral("user"), query, url);

    const std::shared_ptr<ChatClient> chat = m_chat;
    const QByteArray body = imageRequest(query, *url);
    const QString statusPrefix = QStringLiteral("API Error: ");
    const ChatOutcome outcome = co_await askChat(chat, body, statusPrefix);
    if (!self)
        co_return;
    if (!outcome.failure.isNull()) {
        setWaiting(false);
        emit snackBar(QStringLiteral("Error processing image: ") + outcome.failure, snackBarMs);
        co_return;
    }
    deliverAnswer(outcome.answer);
}

SpeechRecognizer *LiveTeacherAudioState::recognizer()
{
    return m_recognizer ? m_recognizer.data() : SpeechRecognizer::shared();
}

void LiveTeacherAudioState::listen()
{
    SpeechRecognizer *speech = recognizer();
    if (m_listening) {
        setListening(false);
        if (speech)
            speech->stop(m_session);
        return;
    }
    // Unavailable (no microphone, no model): nothing happens and nothing is shown.
    if (!speech || !speech->available())
        return;
    if (m_connectedRecognizer != speech) {
        if (m_connectedRecognizer)
            m_connectedRecognizer->disconnect(this);
        m_connectedRecognizer = speech;
        connect(speech, &SpeechRecognizer::result, this, &LiveTeacherAudioState::onRecognitionResult);
        connect(speech, &SpeechRecognizer::statusChanged, this, &LiveTeacherAudioState::onRecognitionStatus);
        connect(speech, &SpeechRecognizer::errorOccurred, this, &LiveTeacherAudioState::onRecognitionError);
    }
    setListening(true);
    m_session = speech->listen(pauseFor);
}

void LiveTeacherAudioState::onRecognitionResult(int session, const QString &words, bool final)
{
    if (session != m_session)
        return;
    setRecognisedText(words);
    if (!final)
        return;
    const QString text = m_recognisedText;
    if (!text.isEmpty()) {
        addMessage(QStringLiteral("user"), text);
        detach(sendTextToChatGPT(text), "tutor voice question");
    }
    setRecognisedText(QString());
}

void LiveTeacherAudioState::onRecognitionStatus(int session, const QString &status)
{
    if (session != m_session)
        return;
    if (status == QLatin1String(SpeechRecognizer::statusNotListening) && m_listening) {
        if (SpeechRecognizer *speech = recognizer())
            speech->stop(m_session);
        listen();
    }
}

void LiveTeacherAudioState::onRecognitionError(int session, const QString &error)
{
    if (session != m_session)
        return;
    Console::line(QStringLiteral("onError: ") + error);
    setListening(false);
}

void LiveTeacherAudioState::setListening(bool listening)
{
    if (m_listening == listening)
        return;
    m_listening = listening;
    emit listeningChanged();
}

void LiveTeacherAudioState::setRecognisedText(const QString &text)
{
    if (m_recognisedText == text)
        return;
    m_recognisedText = text;
    emit recognisedTextChanged();
}

void LiveTeacherAudioState::setSpeaking(bool speaking)
{
    if (m_speaking == speaking)
        return;
    m_speaking = speaking;
    emit speakingChanged();
}

void LiveTeacherAudioState::setSpeechEngine(std::unique_ptr<SpeechEngine> engine)
{
    if (m_speech)
        m_speech->stop();
    m_speech = std::move(engine);
    if (!m_speech)
        return;
    connect(m_speech.get(), &SpeechEngine::started, this, [this] { setSpeaking(true); });
    connect(m_speech.get(), &SpeechEngine::finished, this, [this] { setSpeaking(false); });
    connect(m_speech.get(), &SpeechEngine::failed, this, [this](const QString &error) {
        Console::line(QStringLiteral("Speech failed: ") + error);
        setSpeaking(false);
    });
}

void LiveTeacherAudioState::speak(const QString &text)
{
    if (!m_speech)
        setSpeechEngine(std::make_unique<QtSpeechEngine>());
    // The words a listener should hear: no markup, the math said in words. A new answer
    // while one is read simply replaces it.
    m_speech->speak(SpokenText::of(text), QString::fromLatin1(speechLanguage), speechPitch);
}

void LiveTeacherAudioState::stopSpeaking()
{
    if (m_speech)
        m_speech->stop();
    setSpeaking(false);
}

void LiveTeacherAudioState::leaveScreen()
{
    if (m_connectedRecognizer) {
        m_connectedRecognizer->disconnect(this);
        m_connectedRecognizer = nullptr;
    }
    if (m_listening) {
        setListening(false);
        if (SpeechRecognizer *speech = recognizer())
            speech->cancel(m_session);
    }
    m_session = -1;
    setRecognisedText(QString());
    if (m_speech) {
        m_speech->stop();
        m_speech.reset();
    }
    setSpeaking(false);
}
