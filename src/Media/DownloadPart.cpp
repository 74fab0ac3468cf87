/*
 * Decides whether a server's answer may extend a partly downloaded file, and keeps that file
 * beside a JSON origin holding the first answer's ETag, Last-Modified and total length. judge
 * sorts a response into Append, FromStart, StartOver or Fail from the offset asked for and the
 * stored origin. restart empties the part and rewrites its origin, append writes chunks, and sync
 * forces them to disk before the part is moved. A missing or unreadable origin gives no validator,
 * so such a part is never resumed.
 */
#include "DownloadPart.h"

#include "Library/ContentRange.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace {

// No video or episode comes near a terabyte; a longer length is a server's mistake.
constexpr qint64 largestLength = qint64(1) << 40;
// An origin holds two short headers and a number.
constexpr qint64 largestOrigin = 16 * 1024;

const QString etagKey = QStringLiteral("etag");
const QString lastModifiedKey = QStringLiteral("lastModified");
const QString totalKey = QStringLiteral("total");

bool isStrongTag(const QByteArray &etag)
{
    // A weak tag (the W/ prefix) is not used as the validator, so Last-Modified takes its place.
    return !etag.isEmpty() && !etag.startsWith("W/");
}

// Both answers name the same version of the file: every validator both of them gave agrees.
bool sameVersion(const PartOrigin &origin, const SaveAnswer &answer)
{
    // A validator missing on either side counts as agreement; only two present, differing values
    // reject.
    if (!answer.etag.isEmpty() && !origin.etag.isEmpty() && answer.etag != origin.etag)
        return false;
    if (!answer.lastModified.isEmpty() && !origin.lastModified.isEmpty()
        && answer.lastModified != origin.lastModified)
        return false;
    return true;
}

} // namespace

QByteArray PartOrigin::validator() const
{
    return isStrongTag(etag) ? etag : lastModified;
}

qint64 SaveAnswers::lengthOf(const QByteArray &contentLength)
{
    const QByteArray text = contentLength.trimmed();
    // Eighteen digits always fit a qint64, whose largest value has nineteen; " 4000 " trims to
    // 4000, while "-5" or "4e3" give -1.
    if (text.isEmpty() || text.size() > 18)
        return -1;
    for (const char c : text)
        if (c < '0' || c > '9')
            return -1;
    const qint64 length = text.toLongLong();
    // The limit is 2^40 bytes; anything longer is treated as unknown.
    return length <= largestLength ? length : -1;
}

SaveVerdict SaveAnswers::judge(qint64 offset, const PartOrigin &origin, const SaveAnswer &answer)
{
    const qint64 length = lengthOf(answer.contentLength);
    // A 200 carries the whole file whatever offset was asked for, and its length may be -1.
    if (answer.status == 200)
        return { SaveVerdict::FromStart, length };
    // A 416 on a resume means the range asked for no longer exists in the file, so a fresh request
    // follows.
    if (answer.status == 416 && offset > 0)
        return { SaveVerdict::StartOver, -1 };
    if (answer.status != 206)
        return { SaveVerdict::Fail, -1 };
    // A range nobody asked for, or one that could come from another file: the part and
    // this body must not be spliced.
    if (offset <= 0 || origin.validator().isEmpty() || !sameVersion(origin, answer))
        return { SaveVerdict::StartOver, -1 };
    const auto range = ContentRange::parse(answer.contentRange);
    // With offset 1000 and an origin total of 5000, "bytes 1000-4999/5000" with Content-Length
    // 4000 gives Append with total 5000; "bytes 1000-1999/5000" fails because 1999 + 1 is not
    // 5000, and it gives StartOver.
    const bool fits = range && range->first == offset && range->total >= 0 && range->last + 1 == range->total
        && (origin.total < 0 || range->total == origin.total)
        && (length < 0 || length == range->last - range->first + 1);
    if (!fits)
        return { SaveVerdict::StartOver, -1 };
    return { SaveVerdict::Append, range->total };
}

DownloadPart::DownloadPart(QString path) : m_file(std::move(path))
{
}

QString DownloadPart::originPath(const QString &partPath)
{
    return partPath + QStringLiteral(".origin");
}

void DownloadPart::discard(const QString &partPath)
{
    QFile::remove(partPath);
    QFile::remove(originPath(partPath));
}

bool DownloadPart::isResumable(const QString &partPath)
{
    const DownloadPart part(partPath);
    return QFileInfo(partPath).size() > 0 && !part.origin().validator().isEmpty();
}

bool DownloadPart::open()
{
    // Unbuffered: a write that fails says so at once, with the disk's own reason.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    // Seeking to the end keeps the existing bytes, so later writes continue the part.
    return m_file.seek(m_file.size());
}

PartOrigin DownloadPart::origin() const
{
    QFile file(originPath(m_file.fileName()));
    // A default origin has empty validators and total -1.
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestOrigin)
        return {};
    const QJsonObject object = QJsonDocument::fromJson(file.read(largestOrigin)).object();
    PartOrigin origin;
    origin.etag = object.value(etagKey).toString().toLatin1();
    origin.lastModified = object.value(lastModifiedKey).toString().toLatin1();
    origin.total = qint64(object.value(totalKey).toDouble(-1));
    return origin;
}

bool DownloadPart::restart(const PartOrigin &origin)
{
    // The seek back to 0 makes the next append start the file afresh.
    if ((m_file.size() > 0 && !m_file.resize(0)) || !m_file.seek(0))
        return false;
    const QJsonObject object { { etagKey, QString::fromLatin1(origin.etag) },
        { lastModifiedKey, QString::fromLatin1(origin.lastModified) }, { totalKey, double(origin.total) } };
    // QSaveFile replaces the origin only on commit, so an interrupted write leaves the old origin
    // whole, not a torn one.
    QSaveFile file(originPath(m_file.fileName()));
    return file.open(QIODevice::WriteOnly)
        && file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) >= 0 && file.commit();
}

bool DownloadPart::append(const QByteArray &bytes)
{
    if (m_file.write(bytes) == bytes.size())
        return true;
    // errno is read straight after the failed write, which the unbuffered open sends to the disk
    // at once.
    m_diskFull = errno == ENOSPC || errno == EDQUOT;
    return false;
}

bool DownloadPart::sync()
{
    // flush empties Qt's side and fsync pushes the descriptor's data to the disk; both must
    // succeed.
    if (m_file.flush() && ::fsync(m_file.handle()) == 0)
        return true;
    m_diskFull = errno == ENOSPC || errno == EDQUOT;
    return false;
}
