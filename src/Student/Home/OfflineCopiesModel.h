#pragma once
#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rows of the "Saved for offline" sheet: saves in progress, then the stored copies.
// A row whose address and kind stay put is updated in place, so that progress reports do
// not move the keyboard's place in the list.
class OfflineCopiesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the offline storage sheet's state")
public:
    enum Role {
        AddressRole = Qt::UserRole + 1,
        TitleRole,
        // Size and date of a copy, or how far a save has come.
        DetailRole,
        SavingRole,
        // The fraction saved (0 to 1) of a save, -1 while its size is unknown.
        ProgressRole,
    };

    struct Row {
        QString address;
        QString title;
        QString detail;
        bool saving = false;
        double progress = -1;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(const QList<Row> &rows);
    // The row at `index`; nullptr when there is none.
    const Row *rowAt(int index) const;

private:
    // Whether `rows` are the same rows as now, in the same order, however far along.
    bool sameRowsAs(const QList<Row> &rows) const;

    QList<Row> m_rows;
};
