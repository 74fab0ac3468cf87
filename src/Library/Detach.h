#pragma once
#include <QCoroTask>
#include <QString>

// Lets a call run that nobody waits for (activity events, player calls). Its failure is
// printed as "<what> failed: <reason>" instead of being lost without a trace.
void detach(QCoro::Task<void> task, const QString &what);
