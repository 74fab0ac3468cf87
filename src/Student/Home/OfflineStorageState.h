#pragma once
#include "OfflineCopiesModel.h"

#include "Media/OfflineMedia.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The "Saved for offline" sheet: every saved video and episode with its size and date,
// the saves still running with their progress, their total and the disk's free space.
// Deleting a copy is the same removal the video options sheet makes; cancelling a save
// stops it as the options sheet does.
class OfflineStorageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OfflineCopiesModel *copies READ copies CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY summaryChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY summaryChanged)
    Q_PROPERTY(QString freeText READ freeText NOTIFY summaryChanged)
public:
    explicit OfflineStorageState(QObject *parent = nullptr);

    OfflineCopiesModel *copies() const { return m_copies; }
    bool empty() const { return m_copies->rowCount() == 0; }
    QString totalText() const { return m_totalText; }
    QString freeText() const { return m_freeText; }

    // Reads the copies, the saves and the free space anew (the sheet opened).
    Q_INVOKABLE void refresh();
    // Deletes the copy of the row, or stops its save.
    Q_INVOKABLE void remove(int row);
    Q_INVOKABLE void cancel(int row);

    // A size as the sheet writes it, in the user's locale ("1.5 MB", "1,5 MB").
    static QString sizeText(qint64 bytes);
    // What a list row calls the media at `address`: the title it was saved with, else the
    // file name the address ends in, else the address itself.
    static QString titleOf(const QString &address);

signals:
    void summaryChanged();

private:
    // The rows from the copies as last read and the saves as they stand.
    void showRows();

    OfflineCopiesModel *m_copies;
    // Newest first.
    QList<OfflineMedia::StoredCopy> m_stored;
    QString m_totalText;
    QString m_freeText;
};
