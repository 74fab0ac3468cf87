/*
 * Derives a podcast card's colour and initial from its title. setTitle signals only on a real
 * change, and that single signal refreshes the title, colour and initial properties together.
 */
#include "CourseCardPodcustState.h"

#include <array>

void CourseCardPodcustState::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

QColor CourseCardPodcustState::getColorFromTitle(const QString &title)
{
    if (title.isEmpty())
        return QColor::fromRgba(0xFF9C27B0);
    static constexpr std::array<QRgb, 9> colors { 0xFF5C6BC0, 0xFF7E57C2, 0xFF26A69A, 0xFF5C6BC0, 0xFF42A5F5,
        0xFF66BB6A, 0xFFFF7043, 0xFF8D6E63, 0xFF78909C };
    quint64 sum = 0;
    // Summing UTF-16 code units gives each title a fixed index. For example, "AB" sums to 65 + 66
    // = 131, and 131 % 9 = 5 picks the sixth entry.
    for (const QChar unit : title)
        sum += unit.unicode();
    return QColor::fromRgba(colors[sum % colors.size()]);
}

QString CourseCardPodcustState::initialOf(const QString &title)
{
    if (title.isEmpty())
        return {};
    // Two units are taken when the first is a high surrogate, so a character outside the BMP is
    // not split in half.
    const qsizetype length = title.size() > 1 && title.at(0).isHighSurrogate() ? 2 : 1;
    return title.left(length).toUpper();
}
