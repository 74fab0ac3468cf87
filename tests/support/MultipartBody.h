#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The parts of a multipart/form-data body, split the way a server would: text parts
// (no filename) become fields in the order sent, parts with a filename become files.
namespace MultipartBody {

struct Part {
    QString name;
    // Null when the part carries no filename, i.e. it is a plain text field.
    QString filename;
    QByteArray contentType;
    QByteArray bytes;
};

// The boundary parameter of a "multipart/form-data; boundary=..." content type, quoted
// or not; empty when `contentType` is not a multipart type.
QByteArray boundaryOf(const QByteArray &contentType);

// The parts in the order they appear; a malformed tail is ignored.
QList<Part> parse(const QByteArray &body, const QByteArray &boundary);

} // namespace MultipartBody
