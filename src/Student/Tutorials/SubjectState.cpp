#include "SubjectState.h"

#include "TutorialPlayer.h"
#include "VideoControls.h"

#include "Library/Console.h"
#include "Library/Detach.h"
#include "Library/DownloadManager.h"
#include "Library/FileCache.h"
#include "Library/JsonText.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"
#include "Library/WebUrl.h"
#include "Service/Analytics.h"
#include "Student/Tutorials/DocumentFiles.h"
#include "Student/Tutorials/TutorialApi.h"

#include <QFileInfo>

namespace {

const QString isCachedKey = QStringLiteral("isCached");

QString videoUrlOf(const QVariantMap &record)
{
    return TutorialListModel::videoUrlOf(record);
}

QVariantMap row(const QString &action, const QString &title, const QString &subtitle, const QString &icon,
    const QString &color, const QString &background)
{
    return { { QStringLiteral("action"), action }, { QStringLiteral("title"), title },
        { QStringLiteral("subtitle"), subtitle }, { QStringLiteral("icon"), icon },
        { QStringLiteral("color"), color }, { QStringLiteral("background"), background } };
}

struct DocumentRow {
    QString key;
    QString heading;
    QString created;
    QString failure;
    QString title;
    QString text;
};

DocumentRow documentRow(bool guide)
{
    if (guide)
        return { QStringLiteral("resource_guide"), QStringLiteral("=== RESOURCE GUIDE ==="),
            QStringLiteral("Resource Guide file created: "), QStringLiteral("Error with Resource Guide: "),
            QStringLiteral("Resource Guide"),
            QStringLiteral("The resource guide is not available for this tutorial at this time. Please check "
                           "back later or contact support if you need assistance.") };
    return { QStringLiteral("document_url"), QStringLiteral("=== VIDEO AID ==="),
        QStringLiteral("Video AID file created: "), QStringLiteral("Error with Video AID: "),
        QStringLiteral("Video AID"),
        QStringLiteral(
            "Supplementary materials are not available for this tutorial at this time. Please check "
            "back later or contact support if you believe this is an error.") };
}

} // namespace

SubjectState::SubjectState(QObject *parent)
    : QObject(parent),
      m_fetch(new Fetch(this)),
      m_cards(new TutorialListModel(this)),
      m_controls(new VideoControls(this))
{
    connect(m_controls, &VideoControls::volumeChanged, this, &SubjectState::applyVolume);
    DownloadManager *downloads = DownloadManager::instance();
    connect(downloads, &DownloadManager::progressChanged, this, [this] {
        if (m_sheetOpen && !m_sheetCached)
            buildSheetRows();
    });
    connect(downloads, &DownloadManager::saveFinished, this, [this] { refreshCachedFlags(); });
}

SubjectState::~SubjectState()
{
    // The player goes with the screen; saves go on in the download manager.
    delete m_player;
}

void SubjectState::setCourse(const Course &course)
{
    if (course == m_course)
        return;
    m_course = course;
    emit courseChanged();
}

bool SubjectState::examBarVisible() const
{
    return m_currentTutorial && TutorialApi::hasExam(*m_currentTutorial);
}

void SubjectState::setVideoSurface(QObject *surface)
{
    if (surface == m_videoSurface)
        return;
    m_videoSurface = surface;
    if (m_player)
        m_player->setVideoSurface(surface);
    emit videoSurfaceChanged();
}

void SubjectState::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

QString SubjectState::sheetTitle() const
{
    if (!m_currentTutorial)
        return {};
    const QVariant title = m_currentTutorial->value(QStringLiteral("title"));
    return title.typeId() == QMetaType::QString ? title.toString() : QString();
}

void SubjectState::loadTutorials()
{
    if (m_records || m_fetch->pending())
        return;
    m_fetch->run(getSubjectList(), [](const QVariantList &list) { return QVariant(list); });
}

QCoro::Task<QVariantList> SubjectState::getSubjectList()
{
    if (m_records) {
        // A copy by name: returning the member itself would let it be moved from.
        const QVariantList held = *m_records;
        co_return held;
    }
    QPointer<SubjectState> self(this);
    Analytics::send(QStringLiteral("VIEW_SUBJECT"), { { QStringLiteral("subject_name"), m_course.title() } });
    const qint64 subjectId = m_course.id();
    ApiResult<TutorialApi::TutorialList> answer = co_await TutorialApi::tutorials(subjectId);
    if (!answer.ok())
        throw std::runtime_error(answer.error().toStdString());
    TutorialApi::TutorialList list = answer.takeValue();
    if (list.refused) {
        RestClient::error(list.refusal);
        co_return QVariantList();
    }
    const QSet<QString> cached = cachedVideos(list.records);
    QVariantList records;
    records.reserve(list.records.size());
    for (const QVariant &value : list.records) {
        QVariantMap record = value.toMap();
        record.insert(isCachedKey, cached.contains(videoUrlOf(record)));
        records << record;
    }
    if (self) {
        self->m_records = records;
        self->m_cards->setRecords(records, cached);
        emit self->cachedFlagsChanged();
        emit self->currentTutorialIdChanged();
    }
    co_return records;
}

bool SubjectState::isUrlCached(const QString &url)
{
    try {
        return FileCache::instance().getCached(url).has_value();
    } catch (const std::exception &) {
        return false;
    }
}

QVariantMap SubjectState::recordAt(int index) const
{
    const QVariantList list = records();
    return index >= 0 && index < list.size() ? list.at(index).toMap() : QVariantMap();
}

QSet<QString> SubjectState::cachedVideos(const QVariantList &records)
{
    QStringList urls;
    urls.reserve(records.size());
    for (const QVariant &record : records)
        urls << videoUrlOf(record.toMap());
    try {
        return FileCache::instance().cachedAmong(urls);
    } catch (const std::exception &) {
        return {};
    }
}

void SubjectState::refreshCachedFlags()
{
    setCachedFlags(cachedVideos(records()));
}

void SubjectState::setCachedFlags(const QSet<QString> &cached)
{
    m_cards->setCachedVideos(cached);
    emit cachedFlagsChanged();
    if (m_sheetOpen) {
        m_sheetCached = isUrlCached(m_sheetVideoUrl);
        buildSheetRows();
    }
}

void SubjectState::handleVideoTap(int index)
{
    const QVariantMap record = recordAt(index);
    if (record.isEmpty())
        return;
    m_currentTutorial = record;
    emit currentTutorialChanged();
    Analytics::send(QStringLiteral("WATCH_VIDEO"),
        { { QStringLiteral("subject_name"), TutorialApi::text(record, QStringLiteral("subject_name")) },
            { QStringLiteral("video"), TutorialApi::text(record, QStringLiteral("title")) } });
    detach(
        playVideo(TutorialApi::text(record, QStringLiteral("video_url"))), QStringLiteral("Playing a video"));
}

QCoro::Task<void> SubjectState::playVideo(QString url)
{
    // A newer tap wins: an older one whose check answers later changes nothing.
    const int ticket = ++m_playTicket;
    QPointer<SubjectState> self(this);
    const RestClient client;
    const bool online = co_await client.checkInternetConnection();
    if (!self || ticket != self->m_playTicket)
        co_return;
    if (online) {
        const QUrl address = WebUrl::fromRecord(url);
        if (!address.isValid()) {
            Console::line(QStringLiteral("Video address cannot be played: ") + url);
            co_return;
        }
        self->changeVideo(address);
        co_return;
    }
    // Offline, the stored copy plays even when it is past its validity: fetching it
    // again could not work anyway.
    const std::optional<QString> file = FileCache::instance().getCached(url);
    if (!file)
        co_return;
    self->changeVideo(QUrl::fromLocalFile(*file));
}

void SubjectState::changeVideo(const QUrl &source)
{
    delete m_player;
    auto *player = new TutorialPlayer(source, this);
    m_player = player;
    player->setVideoSurface(m_videoSurface);
    connect(player, &TutorialPlayer::preparedChanged, this, [this, player] {
        if (player == m_player && player->isPrepared())
            onPrepared(player);
    });
    emit playerChanged();
}

void SubjectState::onPrepared(TutorialPlayer *player)
{
    if (player->property("announced").toBool())
        return;
    player->setProperty("announced", true);
    m_controls->setVolume(1.0);
    player->setVolume(1.0);
    if (!m_videoLoaded) {
        m_videoLoaded = true;
        emit videoLoadedChanged();
    }
    if (m_currentTutorial) {
        const QString id = TutorialApi::idText(*m_currentTutorial);
        if (!id.isEmpty() && id != m_currentTutorialId) {
            m_currentTutorialId = id;
            m_cards->setCurrentId(id);
            emit currentTutorialIdChanged();
        }
    }
}

void SubjectState::applyVolume()
{
    if (m_player)
        m_player->setVolume(m_controls->volume());
}

FormFields SubjectState::currentEventFields() const
{
    const QVariantMap record = currentTutorial();
    return { { QStringLiteral("subject_name"), TutorialApi::text(record, QStringLiteral("subject_name")) },
        { QStringLiteral("video"), TutorialApi::text(record, QStringLiteral("title")) } };
}

void SubjectState::startExam()
{
    if (!examBarVisible()) {
        emit noticeRequested(QStringLiteral("Exam Not Available"),
            QStringLiteral(
                "An exam is not available for this tutorial. Please continue watching the tutorial "
                "or explore other available content."));
        return;
    }
    Analytics::send(QStringLiteral("START_EXAM"), currentEventFields());
    if (m_player) {
        m_player->pause();
        m_resumeAfterExam = true;
    }
    Navigator::instance()->push(
        QStringLiteral("StartYourExam"), { { QStringLiteral("tutorial"), *m_currentTutorial } });
}

void SubjectState::activated()
{
    if (!m_resumeAfterExam)
        return;
    m_resumeAfterExam = false;
    if (m_player)
        m_player->play();
}

void SubjectState::submitYourFeedback()
{
    Navigator::instance()->push(QStringLiteral("FeedbackController"),
        { { QStringLiteral("record"), m_currentTutorial ? QVariant(*m_currentTutorial) : QVariant() } });
}

void SubjectState::videoOption(int index)
{
    const QVariantMap record = recordAt(index);
    if (record.isEmpty())
        return;
    const QString url = TutorialApi::text(record, QStringLiteral("video_url"));
    openSheet(isUrlCached(url), url, record.value(QStringLiteral("id")));
}

void SubjectState::openSheet(bool cached, const QString &videoUrl, const QVariant &tutorialId)
{
    m_sheetOpen = true;
    m_sheetCached = cached;
    m_sheetVideoUrl = videoUrl;
    m_sheetTutorialId = tutorialId;
    buildSheetRows();
}

void SubjectState::buildSheetRows()
{
    QVariantList rows;
    if (m_sheetCached) {
        rows << row(QStringLiteral("delete"), QStringLiteral("Delete offline video"),
            QStringLiteral("Remove this video from device storage"), QStringLiteral("delete"),
            QStringLiteral("#F44336"), QStringLiteral("#FFEBEE"));
    } else {
        DownloadManager *downloads = DownloadManager::instance();
        QString subtitle = QStringLiteral("Download for offline viewing");
        if (downloads->isRunning(m_sheetVideoUrl)) {
            const double done = downloads->progressOf(m_sheetVideoUrl);
            subtitle = done < 0 ? QStringLiteral("Saving offline…")
                                : QStringLiteral("Saving offline… %1%").arg(qRound(done * 100));
        }
        rows << row(QStringLiteral("save"), QStringLiteral("Save Offline"), subtitle,
            QStringLiteral("download"), QStringLiteral("#4CAF50"), QStringLiteral("#E8F5E9"));
    }
    rows << row(QStringLiteral("aid"), QStringLiteral("Video AID"),
        QStringLiteral("View supplementary material"), QStringLiteral("description"),
        QStringLiteral("#2196F3"), QStringLiteral("#E3F2FD"));
    if (examBarVisible()) {
        rows << row(QStringLiteral("guide"), QStringLiteral("Resource Guide"),
            QStringLiteral("Access learning resources"), QStringLiteral("menu_book"),
            QStringLiteral("#FF8F00"), QStringLiteral("#FFF8E1"));
        rows << row(QStringLiteral("history"), QStringLiteral("Exam History"),
            QStringLiteral("View your past exam results"), QStringLiteral("history"),
            QStringLiteral("#009688"), QStringLiteral("#E0F2F1"));
    }
    m_sheetRows = rows;
    emit sheetChanged();
}

void SubjectState::closeSheet()
{
    if (!m_sheetOpen)
        return;
    m_sheetOpen = false;
    emit sheetChanged();
}

void SubjectState::chooseOption(const QString &action)
{
    if (!m_sheetOpen)
        return;
    if (action == QLatin1String("save") && !m_sheetCached)
        saveOffline();
    else if (action == QLatin1String("delete") && m_sheetCached)
        deleteOffline();
    else if (action == QLatin1String("aid"))
        openDocument(false);
    else if (action == QLatin1String("guide") && examBarVisible())
        openDocument(true);
    else if (action == QLatin1String("history") && examBarVisible()) {
        Analytics::send(QStringLiteral("CHECK_EXAM_HISTORY"), currentEventFields());
        // The sheet stays open underneath; it is hidden while the history is on top.
        // The id goes as its text: a number passed through QML comes back as a double,
        // and 101 would be asked for as "101.0".
        Navigator::instance()->push(QStringLiteral("ExamHistory"),
            { { QStringLiteral("tutorialId"), JsonText::of(m_sheetTutorialId) } });
    }
}

void SubjectState::saveOffline()
{
    Analytics::send(QStringLiteral("SAVE_VIDEO_OFFLINE"), currentEventFields());
    closeSheet();
    const QString url = m_sheetVideoUrl;
    if (!WebUrl::fromRecord(url).isValid()) {
        RestClient::error(QStringLiteral("This video cannot be saved offline."));
        return;
    }
    RestClient::success(
        QStringLiteral("We are saving your video offline, We will notify you when complete."));
    // Runs in the download manager: it goes on when this screen closes.
    detach(
        [](QString url) -> QCoro::Task<void> {
            DownloadManager *downloads = DownloadManager::instance();
            try {
                co_await downloads->save(url);
            } catch (const std::exception &error) {
                Console::line(QStringLiteral("Offline save failed: ") + QString::fromUtf8(error.what()));
                RestClient::error(QStringLiteral("The video could not be saved offline. Please try again."));
                co_return;
            }
            RestClient::success(QStringLiteral("Video saved is now available offline"));
        }(url),
        QStringLiteral("Offline save"));
    buildSheetRows();
}

void SubjectState::deleteOffline()
{
    Analytics::send(QStringLiteral("REMOVE_OFFLINE_VIDEO"), currentEventFields());
    const QString url = m_sheetVideoUrl;
    {
        LoaderOverlayScope overlay;
        FileCache::instance().remove(url);
        DownloadManager::instance()->discardPart(url);
    }
    closeSheet();
    if (isUrlCached(url))
        RestClient::error(QStringLiteral("The offline video could not be deleted. Please try again."));
    else
        RestClient::error(QStringLiteral("Video Deleted offline"));
    refreshCachedFlags();
}

void SubjectState::openDocument(bool guide)
{
    const DocumentRow texts = documentRow(guide);
    Analytics::send(QStringLiteral("DOCUMENT_DOWNLOAD"), currentEventFields());
    const QString url = TutorialApi::text(currentTutorial(), texts.key);
    Console::line(texts.heading);
    Console::line(QStringLiteral("Document URL: ") + url);
    closeSheet();
    if (url == QLatin1String("null") || url.isEmpty()) {
        emit noticeRequested(texts.title, texts.text);
        return;
    }
    detach(openDocumentFile(url, guide), QStringLiteral("Opening a document"));
}

QCoro::Task<void> SubjectState::openDocumentFile(QString url, bool guide)
{
    const DocumentRow texts = documentRow(guide);
    const QPointer<SubjectState> self(this);
    QString failure;
    try {
        const QString path = co_await DocumentFiles::createFileOfPdfUrl(url);
        const QFileInfo file(path);
        Console::line(texts.created + path);
        Console::line(QStringLiteral("File exists: ")
            + (file.exists() ? QStringLiteral("true") : QStringLiteral("false")));
        Console::line(
            QStringLiteral("File size: ") + QString::number(file.size()) + QStringLiteral(" bytes"));
        if (!self || !self->m_shown) {
            // The student has moved on: the viewer would cover another screen.
            RestClient::success(texts.title + QStringLiteral(" saved: ") + path);
            co_return;
        }
        Console::line(QStringLiteral("viewPDF called with URL: ") + path);
        Navigator::instance()->push(QStringLiteral("PDFScreen"), { { QStringLiteral("path"), path } });
        co_return;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    Console::line(texts.failure + failure);
    RestClient::error(QStringLiteral("Error loading document: ") + failure);
}

void SubjectState::toggleFullScreen()
{
    m_isFullScreen = !m_isFullScreen;
    emit isFullScreenChanged();
    if (m_isFullScreen)
        Navigator::instance()->push(QStringLiteral("/fullscreen"),
            { { QStringLiteral("subject"), QVariant::fromValue<QObject *>(this) } });
}

void SubjectState::leaveFullScreen()
{
    if (!m_isFullScreen)
        return;
    m_isFullScreen = false;
    emit isFullScreenChanged();
}
