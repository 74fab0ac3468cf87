#include "VideoOptionRows.h"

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
    if (situation.saved)
        return row(QStringLiteral("delete"), QStringLiteral("Delete offline video"),
            QStringLiteral("Remove this video from device storage"));
    if (situation.saving)
        return row(QStringLiteral("cancel"), QStringLiteral("Cancel saving"),
            situation.progress < 0
                ? QStringLiteral("Saving offline…")
                : QStringLiteral("Saving offline… %1%").arg(qRound(situation.progress * 100)));
    return row(QStringLiteral("save"), QStringLiteral("Save Offline"),
        situation.saveFailed ? QStringLiteral("Saving failed. Tap to try again.")
                             : QStringLiteral("Download for offline viewing"));
}

} // namespace

QVariantList rows(const Situation &situation)
{
    QVariantList list { offlineRow(situation),
        row(QStringLiteral("aid"), QStringLiteral("Video AID"),
            QStringLiteral("View supplementary material")) };
    if (situation.exam) {
        list << row(QStringLiteral("guide"), QStringLiteral("Resource Guide"),
            QStringLiteral("Access learning resources"));
        list << row(QStringLiteral("history"), QStringLiteral("Exam History"),
            QStringLiteral("View your past exam results"));
    }
    return list;
}

} // namespace VideoOptionRows
