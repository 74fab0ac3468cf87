#pragma once
#include "FormFields.h"

class QHttpMultiPart;

namespace MultipartForm {
// A multipart/form-data body with one text part per field, in the fields' order.
// The caller hands it to QNetworkAccessManager and gives it a parent (the reply).
QHttpMultiPart *fromFields(const FormFields &fields);

// A field name as it stands in the part's name parameter: a quote or a line break would
// end the parameter early, so they are written as browsers write them (%22, %0D, %0A).
QString escapedName(QString name);
} // namespace MultipartForm
