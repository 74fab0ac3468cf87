#include "MultipartForm.h"

#include <QHttpMultiPart>

namespace MultipartForm {
namespace {

// A quote or a line break would end the name parameter early; browsers escape them so.
QString escapedName(QString name)
{
    return name.replace(u'"', QStringLiteral("%22"))
        .replace(u'\r', QStringLiteral("%0D"))
        .replace(u'\n', QStringLiteral("%0A"));
}

} // namespace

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
