/*
 * Passes only string values on to WebUrl::fromRecord; anything else gives an empty URL.
 */
#include "RecordAddress.h"

#include "WebUrl.h"

QUrl RecordAddress::web(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return {};
    return WebUrl::fromRecord(value.toString());
}
