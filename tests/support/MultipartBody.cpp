/*
 * Splits a multipart body into parts by walking from one "--boundary" delimiter to the next. Each
 * part's header block goes to partFrom, which reads the name and filename from Content-Disposition
 * and keeps Content-Type. The content stays as raw bytes. parameter and hasParameter pick values
 * out of ';'-separated header items.
 */
#include "MultipartBody.h"

namespace MultipartBody {
namespace {

// The value of `name="..."` (or unquoted) in a header such as Content-Disposition.
QByteArray parameter(const QByteArray &header, const QByteArray &name)
{
    // Names match case-insensitively and the first match wins. Example: for `form-data;
    // name="photo"; filename="a.jpg"` and the name "filename", the result is a.jpg without its
    // quotes.
    for (QByteArray item : header.split(';')) {
        item = item.trimmed();
        const qsizetype equals = item.indexOf('=');
        if (equals < 0 || item.left(equals).trimmed().toLower() != name.toLower())
            continue;
        QByteArray value = item.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

// This is checked apart from parameter, so a filename whose value is empty still marks the part as
// a file. Otherwise the part's filename stays a null QString and the part is read as a text field.
bool hasParameter(const QByteArray &header, const QByteArray &name)
{
    for (const QByteArray &item : header.split(';')) {
        const qsizetype equals = item.indexOf('=');
        if (equals >= 0 && item.left(equals).trimmed().toLower() == name.toLower())
            return true;
    }
    return false;
}

Part partFrom(const QByteArray &head, const QByteArray &content)
{
    Part part;
    part.bytes = content;
    // Each line is split on '\n' and trimmed, which drops the CR of a CRLF ending. Lines without a
    // colon are skipped.
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (key == "content-disposition") {
            part.name = QString::fromUtf8(parameter(value, "name"));
            if (hasParameter(value, "filename"))
                part.filename = QString::fromUtf8(parameter(value, "filename"));
        } else if (key == "content-type") {
            part.contentType = value;
        }
    }
    return part;
}

} // namespace

QByteArray boundaryOf(const QByteArray &contentType)
{
    // Example: "Multipart/Form-Data; boundary="xyz"" gives xyz, because the type check ignores
    // case and parameter strips the quotes.
    if (!contentType.trimmed().toLower().startsWith("multipart/"))
        return {};
    return parameter(contentType, "boundary");
}

QList<Part> parse(const QByteArray &body, const QByteArray &boundary)
{
    QList<Part> parts;
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // A delimiter followed by "--" is the closing one, which ends the walk.
        if (body.mid(pos, 2) == "--")
            break;
        // headStart is the CRLF ending the delimiter line and headEnd is the blank line ending the
        // headers. Both are searched from the delimiter.
        const qsizetype headStart = body.indexOf("\r\n", pos);
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        if (headStart < 0 || headEnd < 0)
            break;
        const qsizetype contentStart = headEnd + 4;
        // The content ends at the CRLF before the next delimiter. Without one the part is
        // incomplete, so it and everything after it are dropped.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd);
        if (next < 0)
            break;
        // A part without headers has its blank line right after the delimiter.
        const QByteArray head
            = headEnd > headStart ? body.mid(headStart + 2, headEnd - headStart - 2) : QByteArray();
        parts.append(partFrom(head, body.mid(contentStart, next - contentStart)));
        // Resumes at the next delimiter itself, skipping the CRLF in front of it.
        pos = next + 2;
    }
    return parts;
}

} // namespace MultipartBody
