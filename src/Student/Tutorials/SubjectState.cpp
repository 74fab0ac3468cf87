#include "SubjectState.h"

#include "Media/TutorialPlayer.h"
#include "VideoControls.h"

#include "Library/Console.h"
#include "Library/Detach.h"
#include "Library/JsonRecord.h"
#include "Library/JsonText.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"
#include "Media/DownloadManager.h"
#include "Media/OfflineMedia.h"
#include "Service/Analytics.h"
#include "Student/Tutorials/DocumentFiles.h"
#include "Student/Tutorials/DocumentOpening.h"
#include "Student/Tutorials/TutorialApi.h"
#include "Student/Tutorials/TutorialOnDesktop.h"
#include "Student/Tutorials/TutorialVideoCopies.h"
#include "Student/Tutorials/VideoOptionRows.h"

namespace {

const QString isCachedKey = QStringLiteral("isCached");

QVariant asValue(const QVariantList &list)
{
    return QVariant(list);
}

} // namespace

SubjectState::SubjectState(QObject *parent)
    : QObject(parent),
      m_fetch(new Fetch(this)),
      m_cards(new TutorialListModel(this)),
      m_controls(new VideoControls(this)),
      m_session(new MediaSession(PlaybackSpeed::tutorialsKey, MediaSession::Again::Resumes, this)),
      m_resume(m_session->resume()),
      m_speed(m_session->speed())
{
    connect(m_controls, &VideoControls::volumeChanged, this, &SubjectState::applyVolume);
    connect(m_resume, &PlaybackMemory::seekRequested, this, [this](qint64 positionMs) {
        // Not at once: Qt 6.4's GStreamer player drops a seek asked for in the same turn in
        // which it reported the video loaded (when the resume point is applied).
        QMetaObject::invokeMethod(
            this,
            [player = m_player, positionMs] {
                if (player)
                    player->seek(qreal(positionMs));
            },
            Qt::QueuedConnection);
    });
    connect(m_speed, &PlaybackSpeed::rateChanged, this, [this] {
        if (m_player)
            m_player->setPlaybackRate(m_speed->rate());
    });
    DownloadManager *downloads = DownloadManager::instance();
    connect(downloads, &DownloadManager::progressChanged, this, [this] {
        if (m_sheetOpen && !m_sheetCached)
            buildSheetRows();
    });
    connect(downloads, &DownloadManager::saveFinished, this, [this] { refreshCachedFlags(); });
    // A list shown from its stored copy is read again once the network answers; the visit was
    // told already, so no second "VIEW_SUBJECT".
    m_fetch->reloadWhenBack([this] { m_fetch->run(readTutorials(), asValue); });
}

SubjectState::~SubjectState()
{
    // The player goes with the screen (where it stood is saved with the memory); saves go
    // on in the download manager.
    releasePlayer();
}

void SubjectState::releasePlayer()
{
    if (m_player)
        m_player->disconnect(this);
    delete m_player;
    if (m_desktop)
        m_desktop->released();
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

void SubjectState::loadTutorials()
{
    if (m_records || m_fetch->pending())
        return;
    m_fetch->run(getSubjectList(), asValue);
}

QCoro::Task<QVariantList> SubjectState::getSubjectList()
{
    if (m_records) {
        // A copy by name: returning the member itself would let it be moved from.
        const QVariantList held = *m_records;
        co_return held;
    }
    Analytics::send(QStringLiteral("VIEW_SUBJECT"), { { QStringLiteral("subject_name"), m_course.title() } });
    co_return co_await readTutorials();
}

QCoro::Task<QVariantList> SubjectState::readTutorials()
{
    QPointer<SubjectState> self(this);
    const qint64 subjectId = m_course.id();
    ApiResult<TutorialApi::TutorialList> answer = co_await TutorialApi::tutorials(subjectId);
    if (!answer.ok())
        throw std::runtime_error(answer.error().toStdString());
    TutorialApi::TutorialList list = answer.takeValue();
    if (list.refused) {
        RestClient::error(list.refusal);
        co_return QVariantList();
    }
    const QSet<QString> cached = TutorialVideoCopies::savedAmong(list.records);
    QVariantList records;
    records.reserve(list.records.size());
    for (const QVariant &value : list.records) {
        QVariantMap record = value.toMap();
        record.insert(isCachedKey, cached.contains(TutorialListModel::videoUrlOf(record)));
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
    return TutorialVideoCopies::isSaved(url);
}

QVariantMap SubjectState::recordAt(int index) const
{
    const QVariantList list = records();
    return index >= 0 && index < list.size() ? list.at(index).toMap() : QVariantMap();
}

void SubjectState::refreshCachedFlags()
{
    setCachedFlags(TutorialVideoCopies::savedAmong(records()));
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
    QPointer<SubjectState> self(this);
    const MediaSession::Choice choice = co_await m_session->open(url);
    if (!self || choice.outcome == MediaSession::Outcome::Superseded)
        co_return;
    if (choice.outcome == MediaSession::Outcome::Unavailable) {
        Console::line(QStringLiteral("Video address cannot be played: ") + url);
        // A web address with no source is one that is offline with no saved copy.
        if (OfflineMedia::stream(url).isValid())
            emit self->snackBarRequested(tr("This video is not saved for offline viewing."));
        co_return;
    }
    self->changeVideo(choice.source);
}

void SubjectState::changeVideo(const QUrl &source)
{
    releasePlayer();
    auto *player = new TutorialPlayer(source, this);
    m_player = player;
    player->setVideoSurface(m_videoSurface);
    player->setPlaybackRate(m_speed->rate());
    if (!m_desktop)
        m_desktop = new TutorialOnDesktop(m_controls, m_speed, this);
    m_desktop->follow(player, currentTutorial(), m_course.title());
    connect(player, &TutorialPlayer::positionChanged, this, [this, player] {
        if (player == m_player)
            m_resume->setPosition(player->position());
    });
    connect(player, &TutorialPlayer::playingChanged, this, [this, player] {
        if (player == m_player)
            m_resume->setPlaying(player->isPlaying());
    });
    // Seeking to where the student was waits for the prepared player: earlier, the back end
    // may drop the seek.
    connect(player, &TutorialPlayer::durationChanged, this, [this, player] {
        if (player == m_player && player->isPrepared())
            m_resume->setDuration(player->duration());
    });
    connect(player, &TutorialPlayer::preparedChanged, this, [this, player] {
        if (player == m_player && player->isPrepared())
            onPrepared(player);
    });
    connect(player, &TutorialPlayer::failedChanged, this, [this, player] {
        // A stream that fails on a network that is up but cannot reach the media host:
        // the saved copy still plays.
        if (player != m_player || !player->hasFailed())
            return;
        if (const auto copy = m_session->fallback(player->source())) {
            Console::line(
                QStringLiteral("The stream failed; playing the saved copy of ") + m_session->address());
            changeVideo(*copy);
        }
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
    m_resume->setDuration(player->duration());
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
        emit noticeRequested(tr("Exam Not Available"),
            tr("An exam is not available for this tutorial. Please continue watching the tutorial or explore "
               "other available content."));
        return;
    }
    Analytics::send(QStringLiteral("START_EXAM"), currentEventFields());
    if (m_player) {
        m_player->pause();
        m_resumeAfterExam = true;
    }
    Navigator::instance()->push(QStringLiteral("StartYourExam"),
        { { QStringLiteral("tutorial"), QVariant::fromValue(JsonRecord(*m_currentTutorial)) } });
}

void SubjectState::activated()
{
    // A screen on top may have deleted copies (its "Saved for offline" sheet).
    refreshCachedFlags();
    if (!m_resumeAfterExam)
        return;
    m_resumeAfterExam = false;
    if (m_player)
        m_player->play();
}

void SubjectState::submitYourFeedback()
{
    QVariantMap arguments;
    if (m_currentTutorial)
        arguments.insert(QStringLiteral("record"), QVariant::fromValue(JsonRecord(*m_currentTutorial)));
    Navigator::instance()->push(QStringLiteral("FeedbackController"), arguments);
}

void SubjectState::videoOption(int index)
{
    const QVariantMap record = recordAt(index);
    if (record.isEmpty())
        return;
    const QString url = TutorialApi::text(record, QStringLiteral("video_url"));
    m_sheetTitle = TutorialApi::text(record, QStringLiteral("title"));
    const QVariant title = record.value(QStringLiteral("title"));
    m_sheetHeading = title.typeId() == QMetaType::QString ? title.toString() : QString();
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
    const DownloadManager *downloads = DownloadManager::instance();
    m_sheetRows = VideoOptionRows::rows({ m_sheetCached, downloads->isRunning(m_sheetVideoUrl),
        downloads->progressOf(m_sheetVideoUrl), downloads->hasFailed(m_sheetVideoUrl), examBarVisible() });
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
    else if (action == QLatin1String("cancel") && !m_sheetCached)
        cancelSave();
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
    TutorialVideoCopies::save(m_sheetVideoUrl, m_sheetTitle);
}

void SubjectState::cancelSave()
{
    closeSheet();
    OfflineMedia::cancelSave(m_sheetVideoUrl);
}

void SubjectState::deleteOffline()
{
    Analytics::send(QStringLiteral("REMOVE_OFFLINE_VIDEO"), currentEventFields());
    const QString url = m_sheetVideoUrl;
    closeSheet();
    TutorialVideoCopies::remove(url);
    refreshCachedFlags();
}

void SubjectState::openDocument(bool guide)
{
    const DocumentFiles::RowTexts texts = DocumentFiles::rowTexts(guide);
    Analytics::send(QStringLiteral("DOCUMENT_DOWNLOAD"), currentEventFields());
    const QString url = TutorialApi::text(currentTutorial(), texts.key);
    Console::line(texts.heading);
    Console::line(QStringLiteral("Document URL: ") + url);
    closeSheet();
    if (url == QLatin1String("null") || url.isEmpty()) {
        emit noticeRequested(texts.title, texts.text);
        return;
    }
    // The viewer opens over this screen only while it is the one shown.
    detach(DocumentOpening::open(url, guide, [self = QPointer(this)] { return self && self->m_shown; }),
        QStringLiteral("Opening a document"));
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
