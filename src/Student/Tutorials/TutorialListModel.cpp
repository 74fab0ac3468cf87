/*
 * Presents the held tutorial records as list rows with roles for the record, its saved mark, its
 * current mark and its video URL. setRecords rebuilds every row and finds the current row again
 * from the remembered id. setCachedVideos and setCurrentId then change marks in place and signal
 * only the rows whose mark moved.
 */
#include "TutorialListModel.h"

#include "Student/Tutorials/TutorialApi.h"

int TutorialListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TutorialListModel::data(const QModelIndex &index, int role) const
{
    // isValid already rules out negative rows; this also rejects rows past the end.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case TutorialRole:
        return row.record;
    case SavedRole:
        return row.saved;
    case CurrentRole:
        // The current mark is not stored per row; it is compared against m_currentRow on each
        // read.
        return index.row() == m_currentRow;
    case VideoUrlRole:
        return row.videoUrl;
    default:
        return {};
    }
}

QHash<int, QByteArray> TutorialListModel::roleNames() const
{
    return { { TutorialRole, "tutorial" }, { SavedRole, "saved" }, { CurrentRole, "isCurrent" },
        { VideoUrlRole, "videoUrl" } };
}

QString TutorialListModel::videoUrlOf(const QVariantMap &record)
{
    return TutorialApi::text(record, QStringLiteral("video_url"));
}

void TutorialListModel::setRecords(const QVariantList &records, const QSet<QString> &cachedVideos)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(records.size());
    for (const QVariant &value : records) {
        Row row;
        row.record = value.toMap();
        row.videoUrl = videoUrlOf(row.record);
        row.id = TutorialApi::idText(row.record);
        row.saved = cachedVideos.contains(row.videoUrl);
        m_rows << row;
    }
    // The current id outlives a reload: with current id "7" at row 3 of the new list the current
    // row becomes 3, and with no such id it becomes -1.
    m_currentRow = rowOf(m_currentId);
    endResetModel();
}

void TutorialListModel::setCachedVideos(const QSet<QString> &cachedVideos)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const bool saved = cachedVideos.contains(m_rows.at(i).videoUrl);
        // Unchanged rows are skipped, so a refresh that finds the same saves emits nothing.
        if (saved == m_rows.at(i).saved)
            continue;
        m_rows[i].saved = saved;
        emit dataChanged(index(i), index(i), { SavedRole });
    }
}

void TutorialListModel::setCurrentId(const QString &id)
{
    // The id is kept even when no row has it, so a later setRecords can still find it.
    m_currentId = id;
    const int previous = m_currentRow;
    m_currentRow = rowOf(id);
    if (previous == m_currentRow)
        return;
    // Both the old and the new row are signalled, so the old card loses its mark and the new one
    // gains it.
    if (previous >= 0)
        emit dataChanged(index(previous), index(previous), { CurrentRole });
    if (m_currentRow >= 0)
        emit dataChanged(index(m_currentRow), index(m_currentRow), { CurrentRole });
}

QVariantList TutorialListModel::cachedFlags() const
{
    QVariantList flags;
    flags.reserve(m_rows.size());
    for (const Row &row : m_rows)
        flags << row.saved;
    return flags;
}

int TutorialListModel::rowOf(const QString &id) const
{
    if (id.isEmpty())
        return -1;
    // Linear scan; with duplicate ids the first row wins.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).id == id)
            return i;
    return -1;
}
