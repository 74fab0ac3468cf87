#pragma once
#include <QString>
#include <QStringList>

// Tests of what a store leaves on disk when the process dies by SIGKILL in the middle of a
// write: the test's own binary runs again as a child that writes and is killed.
namespace KilledChild {

// A test's data table of AtomicFile's steps: the column "step", a row per step ("created",
// "synced", "renamed", "folder synced").
void addStepRows();
// Whether a write killed at `stepName` had already put its new contents in place.
bool replacedAt(const QString &stepName);
// In the child: dies by SIGKILL as soon as an AtomicFile write reaches the step of that name.
void dieAt(const QString &stepName);
// Runs this binary with `arguments` and waits for it; true when it died by SIGKILL.
bool runUntilKilled(const QStringList &arguments);

} // namespace KilledChild
