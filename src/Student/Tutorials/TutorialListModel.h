#pragma once
#include <QAbstractListModel>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The tutorial cards of the subject screen as a list model: each card reads its own
// record and marks, so a list of thousands is never handed to QML whole, and a change of
// the current card or of the saved videos touches only the rows concerned.
class TutorialListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the subject screen's state")
public:
    enum Role {
        // The record as the server sent it (with "isCached" as loaded).
        TutorialRole = Qt::UserRole + 1,
        // Whether the file cache holds the video now.
        SavedRole,
        // Whether this is the card drawn as current.
        CurrentRole,
        // The video URL as text ("null" when absent), the key of saves.
        VideoUrlRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRecords(const QVariantList &records, const QSet<QString> &cachedVideos);
    void setCachedVideos(const QSet<QString> &cachedVideos);
    void setCurrentId(const QString &id);
    // The row of the current card, -1 for none.
    int currentRow() const { return m_currentRow; }
    QVariantList cachedFlags() const;
    // The video URL of a record as text.
    static QString videoUrlOf(const QVariantMap &record);

private:
    struct Row {
        QVariantMap record;
        QString videoUrl;
        QString id;
        bool saved = false;
    };
    int rowOf(const QString &id) const;

    QList<Row> m_rows;
    QString m_currentId;
    int m_currentRow = -1;
};
