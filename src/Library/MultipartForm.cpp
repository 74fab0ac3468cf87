/*
 * Builds a form-data body from ordered fields, with one text part per field whose name is escaped
 * before it goes into the part's Content-Disposition header.
 */
#include "MultipartForm.h"

#include <QHttpMultiPart>

namespace MultipartForm {

QString escapedName(QString name)
{
    // The replacements work on the copy taken by value, so a"b becomes a%22b and the caller's
    // string stays as it was.
    return name.replace(u'"', QStringLiteral("%22"))
        .replace(u'\r', QStringLiteral("%0D"))
        .replace(u'\n', QStringLiteral("%0A"));
}

QHttpMultiPart *fromFields(const FormFields &fields)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : fields.items()) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
            QStringLiteral("form-data; name=\"%1\"").arg(escapedName(name)));
        part.setBody(value.toUtf8());
        form->append(part);
    }
    return form;
}

} // namespace MultipartForm
