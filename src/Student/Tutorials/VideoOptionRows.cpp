/*
 * Builds the rows of the video options sheet from a Situation. The offline row comes first and
 * depends on the save state, "aid" always follows, and an exam adds "guide" and "history", so the
 * list has two or four rows.
 */
#include "VideoOptionRows.h"

#include <QCoreApplication>
#include <QVariantMap>
#include <QtMath>

namespace VideoOptionRows {

namespace {

QVariantMap row(const QString &action, const QString &title, const QString &subtitle)
{
    return { { QStringLiteral("action"), action }, { QStringLiteral("title"), title },
        { QStringLiteral("subtitle"), subtitle } };
}

QVariantMap offlineRow(const Situation &situation)
{
    // Saved outranks saving, and saving outranks a failed save: one offline row is chosen in that
    // order.
    if (situation.saved)
        return row(QStringLiteral("delete"),
            QCoreApplication::translate("VideoOptionRows", "Delete offline video"),
            QCoreApplication::translate("VideoOptionRows", "Remove this video from device storage"));
    if (situation.saving)
        return row(QStringLiteral("cancel"), QCoreApplication::translate("VideoOptionRows", "Cancel saving"),
            situation.progress < 0 ? QCoreApplication::translate("VideoOptionRows", "Saving offline…")
                                   : QCoreApplication::translate("VideoOptionRows", "Saving offline… %1%")
                                         .arg(qRound(situation.progress * 100)));
    return row(QStringLiteral("save"), QCoreApplication::translate("VideoOptionRows", "Save Offline"),
        situation.saveFailed
            ? QCoreApplication::translate("VideoOptionRows", "Saving failed. Tap to try again.")
            : QCoreApplication::translate("VideoOptionRows", "Download for offline viewing"));
}

} // namespace

QVariantList rows(const Situation &situation)
{
    QVariantList list { offlineRow(situation),
        row(QStringLiteral("aid"), QCoreApplication::translate("VideoOptionRows", "Video AID"),
            QCoreApplication::translate("VideoOptionRows", "View supplementary material")) };
    // Without an exam the sheet offers just the offline and aid rows.
    if (situation.exam) {
        list << row(QStringLiteral("guide"), QCoreApplication::translate("VideoOptionRows", "Resource Guide"),
            QCoreApplication::translate("VideoOptionRows", "Access learning resources"));
        list << row(QStringLiteral("history"), QCoreApplication::translate("VideoOptionRows", "Exam History"),
            QCoreApplication::translate("VideoOptionRows", "View your past exam results"));
    }
    return list;
}

} // namespace VideoOptionRows
