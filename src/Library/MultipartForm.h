#pragma once
#include "FormFields.h"

class QHttpMultiPart;

namespace MultipartForm {
// A multipart/form-data body with one text part per field, in the fields' order.
// The caller hands it to QNetworkAccessManager and gives it a parent (the reply).
QHttpMultiPart *fromFields(const FormFields &fields);
} // namespace MultipartForm
