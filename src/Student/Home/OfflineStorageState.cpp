/*
 * Builds the offline sheet from two sources. refresh reads the stored copies, sorts them newest
 * first and sums them into the total and free-space texts. showRows takes the running saves from
 * DownloadManager each time it runs. Progress reports only rebuild rows, while a finished save
 * reads everything again. remove and cancel act on the model's row at the index and ignore rows of
 * the other kind.
 */
#include "OfflineStorageState.h"

#include "Library/Console.h"
#include "Library/DateText.h"
#include "Library/RestClient.h"
#include "Media/DownloadManager.h"
#include "Media/OfflineMedia.h"

#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// A negative progress shows no percentage. Otherwise the value is floored, so 0.999 shows 99%
// rather than 100%.
QString savingText(double progress)
{
    if (progress < 0)
        return OfflineStorageState::tr("Saving…");
    return OfflineStorageState::tr("Saving… %1%").arg(int(std::floor(progress * 100)));
}

} // namespace

OfflineStorageState::OfflineStorageState(QObject *parent)
    : QObject(parent), m_copies(new OfflineCopiesModel(this))
{
    DownloadManager *downloads = DownloadManager::instance();
    // Progress comes often: it only moves the saves' rows, without reading the cache.
    connect(downloads, &DownloadManager::progressChanged, this, &OfflineStorageState::showRows);
    connect(downloads, &DownloadManager::saveFinished, this, &OfflineStorageState::refresh);
}

void OfflineStorageState::refresh()
{
    m_stored = OfflineMedia::storedCopies();
    std::sort(m_stored.begin(), m_stored.end(),
        [](const auto &left, const auto &right) { return left.storedAt > right.storedAt; });
    qint64 total = 0;
    for (const OfflineMedia::StoredCopy &copy : std::as_const(m_stored))
        total += copy.size;
    m_totalText = tr("Total: %1").arg(sizeText(total));
    const qint64 free = OfflineMedia::freeSpace();
    // A negative free space leaves freeText empty.
    m_freeText = free < 0 ? QString() : tr("Free on this disk: %1").arg(sizeText(free));
    showRows();
}

void OfflineStorageState::showRows()
{
    QList<OfflineCopiesModel::Row> rows;
    const QVariantMap saving = DownloadManager::instance()->progress();
    // Saves come first, in the progress map's key order, each with saving set, so remove ignores
    // these rows and cancel acts on them.
    for (auto it = saving.cbegin(); it != saving.cend(); ++it) {
        const double progress = it.value().toDouble();
        rows.append({ it.key(), titleOf(it.key()), savingText(progress), true, progress });
    }
    for (const OfflineMedia::StoredCopy &copy : std::as_const(m_stored)) {
        const QString date = DateText::format(copy.storedAt.toLocalTime(), QStringLiteral("MMM d, yyyy"));
        rows.append({ copy.address, titleOf(copy.address), tr("%1 · saved %2").arg(sizeText(copy.size), date),
            false, -1 });
    }
    // The model keeps rows in place when only detail and progress changed, so frequent progress
    // calls do not reset the list.
    m_copies->setRows(rows);
    emit summaryChanged();
}

void OfflineStorageState::remove(int row)
{
    const OfflineCopiesModel::Row *copy = m_copies->rowAt(row);
    if (!copy || copy->saving)
        return;
    const QString address = copy->address;
    // Refreshed even when deletion fails, so the rows match what is actually stored.
    if (!OfflineMedia::remove(address)) {
        Console::line(QStringLiteral("The offline copy of %1 could not be deleted").arg(address));
        RestClient::error(tr("The offline copy could not be deleted. Please try again."));
    }
    refresh();
}

void OfflineStorageState::cancel(int row)
{
    const OfflineCopiesModel::Row *save = m_copies->rowAt(row);
    if (!save || !save->saving)
        return;
    // The save ends with saveFinished, which reads the list again.
    OfflineMedia::cancelSave(save->address);
}

QString OfflineStorageState::sizeText(qint64 bytes)
{
    // The user's decimal separator ("1,5 MB" in German).
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString OfflineStorageState::titleOf(const QString &address)
{
    if (const QString title = OfflineMedia::titleOf(address); !title.isEmpty())
        return title;
    // An address whose path ends in "lesson.mp4" and has no saved title is shown as "lesson.mp4".
    // An address ending in "/" has no file name and is shown whole.
    const QString name = QUrl(address).fileName();
    return name.isEmpty() ? address : name;
}
