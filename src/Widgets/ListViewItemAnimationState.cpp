/*
 * Turns one list item's index and the shared run progress into the opacity and offset that QML
 * binds to. The setters store the new value, clamping progress to [0, 1], and emit changed only
 * when the value differs. The two getters pass index and progress to the static functions, which
 * place the item's window on the run and ease within it.
 */
#include "ListViewItemAnimationState.h"

#include <QEasingCurve>

#include <algorithm>

namespace {
constexpr qreal slideDistance = 50 * 0.2;

// Eased position within [begin, end] of the controller's run; before holds 0, after holds 1.
qreal eased(qreal progress, qreal begin, qreal end)
{
    if (progress >= 1.0)
        return 1.0; // the completed run shows every item in place
    if (progress <= begin)
        return 0.0;
    const qreal t = std::min(1.0, (progress - begin) / (end - begin));
    return QEasingCurve(QEasingCurve::OutQuint).valueForProgress(t);
}
} // namespace

void ListViewItemAnimationState::setIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    emit changed();
}

void ListViewItemAnimationState::setProgress(qreal progress)
{
    progress = std::clamp(progress, 0.0, 1.0);
    if (qFuzzyCompare(m_progress, progress))
        return;
    m_progress = progress;
    emit changed();
}

qreal ListViewItemAnimationState::opacityAt(int index, qreal progress)
{
    // Each item starts 0.2 of the run after the one before it. For index 2 the fade window is
    // [0.4, 0.8], so at progress 0.6 the curve gets t = 0.5.
    const qreal begin = 0.2 * index;
    return eased(progress, begin, begin + 0.4);
}

qreal ListViewItemAnimationState::offsetAt(int index, qreal progress)
{
    const qreal begin = 0.2 * index;
    return slideDistance * (1.0 - eased(progress, begin, begin + 0.5));
}
