#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// What a save remembers of the first answer, beside its part: the validator that proves a
// later range comes from the same file, and the file's length (-1 when unknown).
struct PartOrigin {
    QByteArray etag;
    QByteArray lastModified;
    qint64 total = -1;

    // What goes into If-Range: a strong ETag, else Last-Modified; empty when the server
    // gave neither, and then a cut save cannot resume.
    QByteArray validator() const;
};

// The headers of an answer that decide what becomes of a part.
struct SaveAnswer {
    int status = 0;
    QByteArray etag;
    QByteArray lastModified;
    QByteArray contentRange;
    QByteArray contentLength;
};

// What to do with an answer to a save's request.
struct SaveVerdict {
    enum Kind {
        // The body continues the part (a 206 for exactly the rest of the same file).
        Append,
        // The body is the whole file: the part is emptied first.
        FromStart,
        // The answer does not fit the part: the part is dropped and a fresh request made.
        StartOver,
        // An answer that is no file at all (an error status).
        Fail,
    };
    Kind kind = Fail;
    // The file's whole length once the body is in, -1 when unknown.
    qint64 total = -1;
};

namespace SaveAnswers {
// A Content-Length as a length: -1 (unknown) when it is missing, negative, not a plain
// number or beyond any file this app saves.
qint64 lengthOf(const QByteArray &contentLength);
// The answer `answer` to a request for the bytes from `offset` on of a part from `origin`.
SaveVerdict judge(qint64 offset, const PartOrigin &origin, const SaveAnswer &answer);
} // namespace SaveAnswers

// The unfinished file of one save and its origin, in the cache's parts folder. The body is
// appended as it comes; sync() puts it on the disk before it may be renamed into place.
class DownloadPart {
public:
    explicit DownloadPart(QString path);

    // Where the origin of the part at `partPath` is kept.
    static QString originPath(const QString &partPath);
    // Removes a part and its origin.
    static void discard(const QString &partPath);
    // Whether the part at `partPath` holds bytes whose origin a resume can check.
    static bool isResumable(const QString &partPath);

    // Opens the part for appending (made when missing). False with errorString() on failure.
    bool open();
    qint64 size() const { return m_file.size(); }
    // The origin written with the part; none (no validator, unknown total) when missing or
    // unreadable, so that such a part is never resumed.
    PartOrigin origin() const;
    // Empties the part and records where its bytes come from now.
    bool restart(const PartOrigin &origin);
    // Appends `bytes`; false when they could not all be written.
    bool append(const QByteArray &bytes);
    // Whether the last failed write found the disk full.
    bool diskFull() const { return m_diskFull; }
    // Flushes the part to the disk (fsync). False when the disk refused.
    bool sync();
    void close() { m_file.close(); }
    QString errorString() const { return m_file.errorString(); }

private:
    QFile m_file;
    bool m_diskFull = false;
};
