#pragma once
#include "Service/SpeechEngine.h"
#include "Service/SpeechRecognizer.h"
#include "TutorMessageModel.h"
#include "TutorOutbox.h"
#include "TutorServices.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QTemporaryDir;

// The tutor conversation behind the "Live Classes" tab: the messages, the flags the screen
// draws (waiting, listening, speaking) and the typed and photo questions to the chat
// service. The conversation lives in memory only and is never sent: each question goes
// out alone with the tutor's system text.
//
// A question that cannot go out for want of a connection (the probe says offline, or the
// request found no connection) waits in the account's outbox, shown as waiting, and goes
// out in order once the probe answers again: tried when the screen is shown, then polled
// with a growing pause while anything waits. A new question never overtakes a waiting one.
class LiveTeacherAudioState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TutorMessageModel *messages READ messages CONSTANT)
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)
    Q_PROPERTY(bool listening READ listening NOTIFY listeningChanged)
    Q_PROPERTY(bool speaking READ speaking NOTIFY speakingChanged)
    Q_PROPERTY(QString recognisedText READ recognisedText NOTIFY recognisedTextChanged)
    Q_PROPERTY(bool processingImage READ processingImage NOTIFY processingImageChanged)
    Q_PROPERTY(QString inputText READ inputText WRITE setInputText NOTIFY inputTextChanged)
    Q_PROPERTY(int outboxSendingId READ outboxSendingId NOTIFY outboxSendingIdChanged)
public:
    // Shown to the student through tr().
    static constexpr const char *greeting
        = QT_TR_NOOP("Hello! I'm Lumeno, your digital teacher assistant. How can I help you today?");
    static constexpr const char *textFailure = QT_TR_NOOP("Error: Unable to get response. Please try again.");
    static constexpr const char *uploadFailure = QT_TR_NOOP("Failed to upload image. Please try again.");
    static constexpr const char *noMicrophone = QT_TR_NOOP("No microphone found.");
    static constexpr const char *noCamera = QT_TR_NOOP("No camera was found on this computer.");
    static constexpr const char *cameraFailure = QT_TR_NOOP("The camera could not take a photo.");
    static constexpr const char *notSetUp = QT_TR_NOOP("The tutor is not set up on this computer.");
    static constexpr int snackBarMs = 4000;
    // How answers are read: the voice's language and its normal pitch.
    static constexpr const char *speechLanguage = "en-US";
    static constexpr double speechPitch = 1.0;
    // An utterance ends after this long without speech.
    static constexpr std::chrono::milliseconds pauseFor { 2000 };
    // The outbox is tried again after this pause, doubled after each try that could not
    // send, up to the longest.
    static constexpr std::chrono::milliseconds firstOutboxRetry { 5000 };
    static constexpr std::chrono::milliseconds longestOutboxRetry { 300000 };

    // The chat client is made here once, from the settings (chatCompletionsUrl, chatApiKey);
    // the uploader from imageUploadUrl; the picker is the desktop's; the outbox is the
    // signed-in account's. A question prepared elsewhere (TutorDraft) is put in the box.
    explicit LiveTeacherAudioState(QObject *parent = nullptr);
    ~LiveTeacherAudioState() override;

    // Tests and the demo swap the outside pieces.
    void setChatClient(std::shared_ptr<ChatClient> client) { m_chat = std::move(client); }
    void setImageUploader(std::shared_ptr<ImageUploader> uploader) { m_uploader = std::move(uploader); }
    void setImagePicker(std::shared_ptr<ImagePicker> picker) { m_picker = std::move(picker); }
    // Not owned; without one the application's shared recogniser is used.
    void setSpeechRecognizer(SpeechRecognizer *recognizer) { m_recognizer = recognizer; }
    // Owned; without one a Qt TextToSpeech engine is made on the first answer.
    void setSpeechEngine(std::unique_ptr<SpeechEngine> engine);
    // The first pause before the outbox is tried again.
    void setOutboxRetryDelay(std::chrono::milliseconds delay);

    TutorMessageModel *messages() { return &m_messages; }
    bool waiting() const { return m_waiting; }
    bool listening() const { return m_listening; }
    bool speaking() const { return m_speaking; }
    QString recognisedText() const { return m_recognisedText; }
    bool processingImage() const { return m_processingImage; }
    QString inputText() const { return m_inputText; }
    void setInputText(const QString &text);
    // The waiting question on its way right now; 0 when none is.
    int outboxSendingId() const { return m_outboxSendingId; }

    // The screen calls this once its first frame is on screen: the greeting appears, then
    // the questions waiting in the outbox, which are tried at once.
    Q_INVOKABLE void firstFrameDrawn();
    // The send button: the trimmed input as a question; a blank input is ignored and kept.
    Q_INVOKABLE void sendText();
    // The attach button with the trimmed input: the screen opens the source sheet. Nothing
    // is being asked yet, so the tutor is not shown as busy until a photo goes out.
    Q_INVOKABLE void pickImageWithQuery(const QString &query);
    // A choice of the source sheet (0 photo library, 1 camera): the library opens the file
    // dialog; the camera asks the screen for its preview.
    Q_INVOKABLE void getImage(int source);
    // Where the camera preview saves its picture: a file in a folder of this screen's own,
    // made private to the user, never a fixed name in the shared temporary folder.
    Q_INVOKABLE QString cameraPhotoFile();
    // The student confirmed the camera's picture: it is uploaded and asked about; its
    // folder goes once the upload is over, whatever its outcome.
    Q_INVOKABLE void sendCameraPhoto();
    // The camera preview closed without a confirmed picture: the picture is deleted.
    Q_INVOKABLE void cameraClosed();
    // The camera preview could not work: there is no camera, or it failed (`error` is
    // printed). The student is told either way.
    Q_INVOKABLE void cameraUnavailable();
    Q_INVOKABLE void cameraFailed(const QString &error);
    // The microphone buttons: starts listening, or stops it (what was heard is still sent).
    Q_INVOKABLE void listen();
    // The stop-speaking button.
    Q_INVOKABLE void stopSpeaking();
    // The screen is out of view: listening ends (nothing is sent), the voice stops and the
    // formulas not drawn yet stay TeX.
    Q_INVOKABLE void leaveScreen();
    // Reads an answer aloud in its spoken form.
    void speak(const QString &text);
    // The delete button of a waiting question: it leaves the outbox and the conversation,
    // unless it is on its way right now. Returns whether it went.
    Q_INVOKABLE bool deleteWaiting(int outboxId);
    // The send button of a question that went out with no answer: it waits again and goes
    // with the next run of the outbox. Returns whether it waits again.
    Q_INVOKABLE bool sendAgain(int outboxId);

    // The flows themselves, for tests that wait on them. `message` is the question's serial
    // in the conversation.
    QCoro::Task<> sendTextToChatGPT(QString text, int message);
    // Sends the waiting questions, oldest first, while the probe says the internet is there.
    // A question leaves the outbox once the chat service has taken it (answered or refused),
    // never before; only one run sends at a time in the whole app, so that a question on its
    // way from a screen that is closing is not sent again by the next one. Each is marked in
    // the outbox before it goes: one whose answer was lost, or that was out when the app
    // stopped, waits for the student's word (sendAgain) instead of going again. An outbox
    // that cannot be changed stops the run, and the student is told.
    QCoro::Task<> sendOutbox();
    QCoro::Task<> getImageAndAsk(QString query);

signals:
    void waitingChanged();
    void listeningChanged();
    void speakingChanged();
    void recognisedTextChanged();
    void processingImageChanged();
    void inputTextChanged();
    void outboxSendingIdChanged();
    // The screen opens the image-source sheet.
    void imageSourceRequested();
    // The screen opens the camera preview.
    void cameraRequested();
    void snackBar(const QString &text, int milliseconds);
    // After a new message: the list scrolls to the newest one.
    void scrollToNewestRequested();
    // Every answer as it arrives, for reading aloud.
    void answered(const QString &text);

private:
    // When the chat client is not set up (no chatApiKey), adds the message that says so; true then.
    bool tellWhenNotSetUp();
    // A typed or spoken question joins the conversation and goes to the chat service.
    void ask(const QString &text);
    // A chat answer joins the conversation and is read aloud.
    void deliverAnswer(const QString &answer);
    // Gives the message's serial.
    int addMessage(const QString &sender, const QString &text, const std::optional<QString> &imageUrl = {},
        bool scroll = true);
    // The question `message` waits in the outbox from now on (or the student is told why not);
    // `unconfirmed` when it went out once already and must not go again by itself.
    void keepForLater(int message, const QString &text, bool unconfirmed = false);
    // The outbox could not be changed: the run stops and the student is told.
    void outboxStuck();
    // The outbox's questions as waiting messages.
    void showOutbox();
    void scheduleOutboxRetry();
    void setOutboxSendingId(int id);
    void setWaiting(bool waiting);
    void setProcessingImage(bool processing);
    QCoro::Task<std::optional<QString>> uploadImageAndGetUrl(QString filePath);
    // Uploads the photo at `path` and asks about it. `folder`, when given, holds the photo and
    // is deleted as soon as the upload is over.
    QCoro::Task<> askAboutPhoto(QString path, QString query, std::shared_ptr<QTemporaryDir> folder);
    SpeechRecognizer *recognizer();
    void setListening(bool listening);
    void setSpeaking(bool speaking);
    void setRecognisedText(const QString &text);
    void onRecognitionResult(int session, const QString &words, bool final);
    void onRecognitionStatus(int session, const QString &status);
    void onRecognitionError(int session, const QString &error);
    void connectRecognizer(SpeechRecognizer *speech);

    TutorMessageModel m_messages;
    std::shared_ptr<ChatClient> m_chat;
    std::shared_ptr<ImageUploader> m_uploader;
    std::shared_ptr<ImagePicker> m_picker;
    QPointer<SpeechRecognizer> m_recognizer;
    // The recogniser whose events this screen takes, and its session: events of any other
    // session (an earlier visit's, another screen's) are not for this screen.
    QPointer<SpeechRecognizer> m_connectedRecognizer;
    int m_session = -1;
    std::unique_ptr<SpeechEngine> m_speech;
    bool m_waiting = false;
    bool m_listening = false;
    bool m_speaking = false;
    bool m_processingImage = false;
    bool m_greeted = false;
    QString m_recognisedText;
    QString m_inputText;
    QString m_pendingQuery;
    std::shared_ptr<QTemporaryDir> m_cameraFolder;
    std::shared_ptr<TutorOutbox> m_outbox;
    QTimer m_outboxRetry;
    std::chrono::milliseconds m_firstOutboxRetry = firstOutboxRetry;
    std::chrono::milliseconds m_outboxRetryDelay = firstOutboxRetry;
    int m_outboxSendingId = 0;
};
