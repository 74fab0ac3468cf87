#pragma once
#include "ApiResult.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

// What the school holds now, for a write whose answer was lost: the records listed before
// the write went out are compared with those listed after, since the school's records carry
// neither the write's id nor a time on the app's clock.
namespace SchoolRecords {

// GET `endpoint` live (no probe, no response cache): the object records of a succeeded
// envelope's list `data`, in the order received (none when `data` is absent or null).
// Fails with the reason when the school could not be read or its answer is of another shape.
QCoro::Task<ApiResult<QList<QVariantMap>>> listed(QString endpoint);

// The records of `after` that `before` does not hold, counting equal records one by one,
// in the order of `after`.
QList<QVariantMap> newSince(const QList<QVariantMap> &before, const QList<QVariantMap> &after);

} // namespace SchoolRecords
