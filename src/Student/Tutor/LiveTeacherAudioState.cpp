/*
 * Runs the tutor's typed and photo questions. A question joins the conversation, then a coroutine
 * probes the connection: offline, the question goes to the outbox; online, it goes to the chat
 * service, and the answer passes through deliverAnswer, which adds it, emits answered and reads it
 * aloud. After each await, every coroutine checks its QPointer and stops if the screen is gone.
 * Each coroutine copies the shared clients before awaiting, so a swap through the setters cannot
 * pull them away mid-flight. A camera photo lives in a private temporary folder, held in
 * m_cameraFolder from cameraPhotoFile until sendCameraPhoto or cameraClosed.
 */
#include "LiveTeacherAudioState.h"

#include "Library/AppSettings.h"
#include "Library/Console.h"
#include "Library/Detach.h"
#include "Library/Notices.h"
#include "Library/RestClient.h"
#include "TutorChatApi.h"
#include "TutorDraft.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

// The typed and photo questions. Listening and reading aloud are in LiveTeacherAudioVoice.cpp,
// the outbox in LiveTeacherAudioOutbox.cpp.

LiveTeacherAudioState::LiveTeacherAudioState(QObject *parent) : QObject(parent)
{
    const AppSettings &settings = AppSettings::instance();
    m_chat = std::make_shared<HttpChatClient>(
        settings.chatCompletionsUrl, settings.chatApiKey, TutorTimeouts {});
    m_uploader = std::make_shared<HttpImageUploader>(settings.imageUploadUrl, TutorTimeouts {});
    m_picker = std::make_shared<DialogImagePicker>();
    m_outbox = TutorOutbox::forCurrentAccount();
    // Single shot: scheduleOutboxRetry starts it once per try and doubles the pause itself, which
    // a repeating timer would ignore.
    m_outboxRetry.setSingleShot(true);
    // Each timeout starts a new detached run; OutboxRun lets only one run send, and a run that
    // finds another going reschedules instead.
    connect(&m_outboxRetry, &QTimer::timeout, this, [this] { detach(sendOutbox(), "tutor outbox"); });
    // Set straight into the field without inputTextChanged, as the object is still being built.
    m_inputText = TutorDraft::take();
}

LiveTeacherAudioState::~LiveTeacherAudioState()
{
    // No change signals from here: the screen is going away with this object.
    if (m_connectedRecognizer)
        m_connectedRecognizer->disconnect(this);
    // Cancels only this screen's session, so the recogniser drops nothing that belongs to another
    // screen.
    if (m_listening)
        if (SpeechRecognizer *speech = recognizer())
            speech->cancel(m_session);
    // Null when no answer has been spoken yet.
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

void LiveTeacherAudioState::firstFrameDrawn()
{
    // The screen may report its first frame more than once; the greeting and the outbox appear
    // only on the first.
    if (m_greeted)
        return;
    m_greeted = true;
    // The greeting is only shown: not read aloud, not scrolled to, never sent.
    addMessage(QStringLiteral("bot"), tr(greeting), std::nullopt, false);
    // Order matters: the greeting first, the waiting questions below it, then a run that tries to
    // send them.
    showOutbox();
    detach(sendOutbox(), "tutor outbox");
}

int LiveTeacherAudioState::addMessage(
    const QString &sender, const QString &text, const std::optional<QString> &imageUrl, bool scroll)
{
    const int serial = m_messages.append(sender, text, imageUrl);
    // A bot message ends the turn (an answer or the not-set-up notice), so waiting is cleared here
    // for every caller.
    if (sender == QLatin1String("bot"))
        setWaiting(false);
    if (scroll)
        emit scrollToNewestRequested();
    return serial;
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
    // A blank input such as "   " trims to empty: nothing is asked and the box keeps its text.
    const QString text = m_inputText.trimmed();
    if (text.isEmpty())
        return;
    ask(text);
    // Cleared even when the question was kept for later or met the not-set-up notice, since it
    // already shows in the conversation.
    setInputText(QString());
}

bool LiveTeacherAudioState::tellWhenNotSetUp()
{
    // Without a key every question would end in the chat service's refusal: the student is
    // told why instead, and nothing is sent or kept for later.
    if (m_chat->isSetUp())
        return false;
    addMessage(QStringLiteral("bot"), tr(notSetUp));
    return true;
}

void LiveTeacherAudioState::ask(const QString &text)
{
    // Added before the set-up check, so the question shows above the notice that answers it.
    const int message = addMessage(QStringLiteral("user"), text);
    if (tellWhenNotSetUp())
        return;
    detach(sendTextToChatGPT(text, message), "tutor question");
}

QCoro::Task<> LiveTeacherAudioState::sendTextToChatGPT(QString text, int message)
{
    // Anything already waiting means this one queues behind it without a probe, so it cannot
    // overtake; waiting is never set.
    if (!m_outbox->isEmpty()) {
        keepForLater(message, text);
        co_return;
    }
    setWaiting(true);
    QPointer<LiveTeacherAudioState> self(this);
    const RestClient probe;
    const bool online = co_await probe.checkInternetConnection();
    if (!self)
        co_return;
    if (!online) {
        setWaiting(false);
        emit snackBar(
            tr("You're offline: your question will be sent when the connection is back."), snackBarMs);
        keepForLater(message, text);
        co_return;
    }
    // A local copy keeps the client alive through the await, even if setChatClient replaces m_chat
    // meanwhile.
    const std::shared_ptr<ChatClient> chat = m_chat;
    const QByteArray body = TutorChatApi::textRequest(text);
    const QString statusPrefix = QStringLiteral("Status ");
    const TutorChatApi::Outcome outcome = co_await TutorChatApi::ask(chat, body, statusPrefix);
    if (!self)
        co_return;
    if (!outcome.failure.isNull()) {
        setWaiting(false);
        emit snackBar(tr(textFailure), snackBarMs);
        Console::line(QStringLiteral("error: ") + outcome.failure);
        // Only a lost connection keeps the question; a refusal or an unreadable answer is dropped
        // after the notice. With mayHaveArrived it is kept unconfirmed, so it does not go twice by
        // itself.
        if (outcome.connectionLost)
            keepForLater(message, text, outcome.mayHaveArrived);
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
    if (tellWhenNotSetUp())
        return;
    m_pendingQuery = query;
    emit imageSourceRequested();
}

void LiveTeacherAudioState::getImage(int source)
{
    // Any value other than 1 opens the file dialog.
    if (source == 1) {
        emit cameraRequested();
        return;
    }
    detach(getImageAndAsk(m_pendingQuery), "tutor photo question");
}

QCoro::Task<> LiveTeacherAudioState::getImageAndAsk(QString query)
{
    QPointer<LiveTeacherAudioState> self(this);
    const std::shared_ptr<ImagePicker> picker = m_picker;
    const std::optional<QString> file = co_await picker->pick();
    // A cancelled dialog ends here, before waiting or the dialog flag were set.
    if (!self || !file)
        co_return;
    const QString path = *file;
    co_await askAboutPhoto(path, query, {});
}

QString LiveTeacherAudioState::cameraPhotoFile()
{
    // Within one preview, repeated calls return the same path in the same folder.
    if (!m_cameraFolder) {
        // QTemporaryDir makes its folder readable by the user alone, under a fresh name.
        auto folder = std::make_shared<QTemporaryDir>(
            QDir::temp().filePath(QStringLiteral("kestrune-camera-XXXXXX")));
        if (!folder->isValid()) {
            Console::line(QStringLiteral("No folder for the camera's photo: ") + folder->errorString());
            // An empty path tells the preview there is nowhere to save.
            return QString();
        }
        m_cameraFolder = std::move(folder);
    }
    return m_cameraFolder->filePath(QStringLiteral("photo.jpg"));
}

void LiveTeacherAudioState::sendCameraPhoto()
{
    // Moved out first, so only the upload owns the folder; a second confirm finds none and
    // returns.
    std::shared_ptr<QTemporaryDir> folder = std::move(m_cameraFolder);
    m_cameraFolder.reset();
    if (!folder)
        return;
    const QString path = folder->filePath(QStringLiteral("photo.jpg"));
    // The preview closed as confirmed but left no file: the student is told and nothing is sent.
    if (!QFileInfo::exists(path)) {
        cameraFailed(QStringLiteral("the picture was not saved"));
        return;
    }
    detach(askAboutPhoto(path, m_pendingQuery, std::move(folder)), "tutor camera question");
}

void LiveTeacherAudioState::cameraClosed()
{
    // Dropping the last owner deletes the folder, and with it the photo.
    m_cameraFolder.reset();
}

void LiveTeacherAudioState::cameraUnavailable()
{
    cameraClosed();
    Notices::error(tr(noCamera));
}

void LiveTeacherAudioState::cameraFailed(const QString &error)
{
    cameraClosed();
    Console::line(QStringLiteral("Camera failed: ") + error);
    Notices::error(tr(cameraFailure));
}

QCoro::Task<std::optional<QString>> LiveTeacherAudioState::uploadImageAndGetUrl(QString filePath)
{
    const std::shared_ptr<ImageUploader> uploader = m_uploader;
    co_return co_await uploader->upload(filePath);
}

QCoro::Task<> LiveTeacherAudioState::askAboutPhoto(
    QString path, QString query, std::shared_ptr<QTemporaryDir> folder)
{
    QPointer<LiveTeacherAudioState> self(this);
    // Both flags are set before the probe, so the dialog covers the probe as well as the upload.
    setWaiting(true);
    // The dialog cannot be dismissed, so the upload's own time-outs are what end it.
    setProcessingImage(true);
    const RestClient probe;
    const bool online = co_await probe.checkInternetConnection();
    if (!self)
        co_return;
    if (!online) {
        // The photo is not kept for later: it lies outside the app's data folder (the
        // student's own file) or in the camera's folder, which goes now. Its words wait.
        folder.reset();
        setProcessingImage(false);
        setWaiting(false);
        // With no words there is nothing to keep, so the question ends with the upload notice.
        if (query.isEmpty()) {
            emit snackBar(QString::fromUtf8(uploadFailure), snackBarMs);
            co_return;
        }
        emit snackBar(tr("You're offline: your question waits without its photo."), snackBarMs);
        // The words are added to the conversation only now, without the photo, and wait in the
        // outbox.
        keepForLater(addMessage(QStringLiteral("user"), query), query);
        co_return;
    }
    const std::optional<QString> url = co_await uploadImageAndGetUrl(path);
    // Deleted before the screen check, so the photo goes even when the screen closed during the
    // upload.
    folder.reset(); // the camera's photo is not kept once it is sent (or failed to be)
    if (!self)
        co_return;
    setProcessingImage(false);
    if (!url) {
        setWaiting(false);
        emit snackBar(tr(uploadFailure), snackBarMs);
        co_return;
    }
    // The question joins only after a successful upload, with its image URL, so a failed upload
    // leaves no question behind.
    addMessage(QStringLiteral("user"), query, url);

    const std::shared_ptr<ChatClient> chat = m_chat;
    const QByteArray body = TutorChatApi::imageRequest(query, *url);
    const QString statusPrefix = tr("API Error: ");
    const TutorChatApi::Outcome outcome = co_await TutorChatApi::ask(chat, body, statusPrefix);
    if (!self)
        co_return;
    if (!outcome.failure.isNull()) {
        setWaiting(false);
        // Unlike typed questions, a photo question that fails is not kept for later, even when the
        // connection was lost.
        emit snackBar(tr("Error processing image: %1").arg(outcome.failure), snackBarMs);
        co_return;
    }
    deliverAnswer(outcome.answer);
}
