#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class FileCacheIndex;

// What a saved file is, written beside it when it is adopted (offline videos and episodes):
// its key, size and times, in the cache's "keys" folder under the file's name. The index is
// where entries live; a manifest is how a saved file finds its way back into an index that
// was lost (rebuilt after corruption, cut short, or kept in memory while the file could not
// be read), instead of being deleted as a stray.
struct FileCacheManifest {
    static constexpr qint64 maxBytes = 16 * 1024;
    static constexpr qsizetype maxKeyLength = 8 * 1024;

    QString key;
    qint64 size = 0;
    QDateTime storedAt;
    QDateTime validUntil;

    QByteArray toJson() const;
    // nullopt for anything this class did not write: bounded, typed, a key and a size.
    static std::optional<FileCacheManifest> parse(const QByteArray &json);

    // Where the manifest of the cache file at `filePath` lives.
    static QString pathFor(const QString &filePath);
    // Removes the cache file at `filePath` with its manifest, if it has one.
    static void removeWithFile(const QString &filePath);
};

namespace FileCacheRecovery {
// At start: a file that no row names is taken back into `index` when its manifest says what
// it is and its size agrees; any other such file is a leftover and goes, as does a manifest
// whose file is gone. Nothing is deleted unless the index on disk could be read (in memory,
// files are only taken back). `keep` is the index's own file name, whose side files share it.
void reconcile(FileCacheIndex &index, const QString &folder, const QString &keep);
} // namespace FileCacheRecovery
