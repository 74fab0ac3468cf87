/*
 * Maps the four tabs, in a fixed table, to translated labels, icon ligatures and navigator screen
 * names. setCurrentIndex stores only the index, and currentScreen derives the screen from it.
 * Lookups that match nothing fall back to the first tab in both directions.
 */
#include "MainNavState.h"

#include <QCoreApplication>

namespace {
struct Tab {
    const char *label;
    const char *icon; // Material icon ligature
    const char *screen;
};

// Labels are only marked here under the context "MainNavState"; labels() translates them with that
// same context, so the two must match.
constexpr Tab tabs[] = {
    { QT_TRANSLATE_NOOP("MainNavState", "Subjects"), "ondemand_video", "Dashboard" },
    { QT_TRANSLATE_NOOP("MainNavState", "Podcasts"), "podcasts", "PodcastDashboard" },
    { QT_TRANSLATE_NOOP("MainNavState", "Live Classes"), "ac_unit", "LiveTeacherAudio" },
    { QT_TRANSLATE_NOOP("MainNavState", "Report"), "pie_chart", "ExamReport" },
};
} // namespace

void MainNavState::setCurrentIndex(int index)
{
    if (m_currentIndex == index)
        return;
    m_currentIndex = index;
    emit currentIndexChanged();
}

QString MainNavState::screenFor(int index)
{
    if (index < 0 || index >= int(std::size(tabs)))
        index = 0; // any other index shows the subject dashboard
    return QString::fromLatin1(tabs[index].screen);
}

// An unknown name such as "Profile" gives 0, the same as "Dashboard".
int MainNavState::indexOf(const QString &screen)
{
    for (int index = 0; index < int(std::size(tabs)); ++index)
        if (screen == QLatin1String(tabs[index].screen))
            return index;
    return 0;
}

QStringList MainNavState::labels() const
{
    QStringList result;
    for (const Tab &tab : tabs)
        result << QCoreApplication::translate("MainNavState", tab.label);
    return result;
}

QStringList MainNavState::icons() const
{
    QStringList result;
    for (const Tab &tab : tabs)
        result << QString::fromLatin1(tab.icon);
    return result;
}
