#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One row of the file cache's index.
struct FileCacheEntry {
    QString fileName;
    QDateTime storedAt;
    QDateTime validUntil;
    QDateTime lastUsed;
    qint64 size = 0;
};

// The file cache's SQLite index: which key lives in which file, since when, until when and
// when it was last used. Knows nothing of the files themselves. Every query is
// parameterised, since keys are URLs. Failing queries throw FileCacheError.
class FileCacheIndex {
public:
    // Opens the index at `databasePath`. An index SQLite finds corrupt is deleted and made
    // anew with one console line; one that cannot be opened for another reason, or made
    // anew, is left as it is and the index lives in memory for this run. Never throws.
    explicit FileCacheIndex(const QString &databasePath);
    ~FileCacheIndex();
    FileCacheIndex(const FileCacheIndex &) = delete;
    FileCacheIndex &operator=(const FileCacheIndex &) = delete;

    // Another connection to the same index file, for the thread that calls this (SQLite
    // connections belong to the thread that opened them); nullptr when there is none to be
    // had: an index kept in memory is private to its connection. Unlike the constructor it
    // never rebuilds anything, since the first connection is still using the file.
    std::unique_ptr<FileCacheIndex> anotherConnection() const;

    // False while the index lives in memory: what it lacks may still be on disk.
    bool isOnDisk() const { return !m_databasePath.isEmpty(); }

    std::optional<FileCacheEntry> find(const QString &key) const;
    // Adds the entry or replaces the one under `key`.
    void store(const QString &key, const FileCacheEntry &entry);
    void touch(const QString &key, const QDateTime &when);
    void remove(const QString &key);

    struct KeyedFile {
        QString key;
        QString fileName;
        qint64 size = 0;
        QDateTime storedAt;
    };
    // The entries beyond the `keep` most recently used ones.
    QList<KeyedFile> leastRecentlyUsedBeyond(int keep) const;
    QList<KeyedFile> unusedSince(const QDateTime &when) const;
    QList<KeyedFile> all() const;

private:
    FileCacheIndex();
    // Empty on success, else what went wrong.
    QString open(const QString &databaseName);
    // Throws when the file is no database at all.
    bool isIntact() const;

    QString m_connection;
    // The file the index lives in; empty while it lives in memory.
    QString m_databasePath;
};
