/*
 * Lets a test run its own binary as a child that kills itself with SIGKILL once an AtomicFile
 * write reaches a chosen step. The parent builds data rows with addStepRows, the child calls dieAt
 * before writing, and the parent calls runUntilKilled and then uses replacedAt to decide which
 * contents should be on disk.
 */
#include "KilledChild.h"

#include "Library/AtomicFile.h"

#include <QCoreApplication>
#include <QHash>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace KilledChild {
namespace {

const QHash<QString, AtomicFile::Step> &steps()
{
    static const QHash<QString, AtomicFile::Step> named { { QStringLiteral("created"),
                                                              AtomicFile::Step::Created },
        { QStringLiteral("synced"), AtomicFile::Step::Synced },
        { QStringLiteral("renamed"), AtomicFile::Step::Renamed },
        { QStringLiteral("folder synced"), AtomicFile::Step::FolderSynced } };
    return named;
}

} // namespace

void addStepRows()
{
    QTest::addColumn<QString>("step");
    for (const char *step : { "created", "synced", "renamed", "folder synced" })
        QTest::newRow(step) << QString::fromLatin1(step);
}

bool replacedAt(const QString &stepName)
{
    // Steps compare by enum order, so "renamed" and "folder synced" count as replaced, while
    // "created" and "synced" do not.
    return steps().value(stepName) >= AtomicFile::Step::Renamed;
}

void dieAt(const QString &stepName)
{
    const AtomicFile::Step fatal = steps().value(stepName);
    // The observer stays installed for the rest of the child's life, and SIGKILL cannot be caught,
    // so the write stops exactly at that step.
    AtomicFile::setStepObserver([fatal](AtomicFile::Step reached) {
        if (reached == fatal)
            std::raise(SIGKILL);
    });
}

bool runUntilKilled(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted() || !child.waitForFinished(30000))
        return false;
    // Death by SIGKILL reports as CrashExit; a failed start or a run past 30 s returns false.
    return child.exitStatus() == QProcess::CrashExit;
}

} // namespace KilledChild
