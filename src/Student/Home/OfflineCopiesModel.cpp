/*
 * Serves the sheet's rows to QML through five roles. setRows either resets the model or updates
 * rows in place. It updates in place only when every row's address, title and saving flag still
 * line up by position.
 */
#include "OfflineCopiesModel.h"

int OfflineCopiesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OfflineCopiesModel::data(const QModelIndex &index, int role) const
{
    const Row *row = rowAt(index.row());
    // rowAt checks the range, so row 5 of a 3-row model gives an empty QVariant instead of reading
    // past the end.
    if (!row || !index.isValid())
        return {};
    switch (role) {
    case AddressRole:
        return row->address;
    case TitleRole:
        return row->title;
    case DetailRole:
        return row->detail;
    case SavingRole:
        return row->saving;
    case ProgressRole:
        return row->progress;
    default:
        return {};
    }
}

QHash<int, QByteArray> OfflineCopiesModel::roleNames() const
{
    return { { AddressRole, "address" }, { TitleRole, "title" }, { DetailRole, "detail" },
        { SavingRole, "saving" }, { ProgressRole, "progress" } };
}

void OfflineCopiesModel::setRows(const QList<Row> &rows)
{
    // A different count, order, address, title or saving flag resets the whole list. Otherwise
    // only rows whose detail or progress moved send dataChanged; for example, a save going from
    // 0.4 to 0.5 updates just its own row.
    if (!sameRowsAs(rows)) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].detail == m_rows[i].detail && rows[i].progress == m_rows[i].progress)
            continue;
        m_rows[i] = rows[i];
        emit dataChanged(index(i), index(i), { DetailRole, ProgressRole });
    }
}

const OfflineCopiesModel::Row *OfflineCopiesModel::rowAt(int index) const
{
    return index >= 0 && index < m_rows.size() ? &m_rows[index] : nullptr;
}

bool OfflineCopiesModel::sameRowsAs(const QList<Row> &rows) const
{
    if (rows.size() != m_rows.size())
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].address != m_rows[i].address || rows[i].saving != m_rows[i].saving
            || rows[i].title != m_rows[i].title)
            return false;
    }
    return true;
}
