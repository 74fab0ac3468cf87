/*
 * Counts nested show and hide calls so the overlay appears on the first show and leaves on the
 * last hide; a timer started on the first show makes it escapable after escapeAfter, and dismiss
 * then marks it dismissed while the count remains.
 */
#include "LoaderOverlay.h"

void LoaderOverlay::show()
{
    const bool wasShown = isShown();
    ++m_count;
    // A new show undoes an earlier dismissal.
    m_dismissed = false;
    if (wasShown)
        return;
    setEscapable(false);
    m_escape = Clock::current().after(escapeAfter, this, [this] { setEscapable(true); });
    emit shownChanged();
}

void LoaderOverlay::hide()
{
    // An unmatched hide leaves the count at zero.
    if (m_count == 0)
        return;
    const bool wasShown = isShown();
    if (--m_count > 0)
        return;
    m_dismissed = false;
    m_escape.reset();
    setEscapable(false);
    if (wasShown)
        emit shownChanged();
}

void LoaderOverlay::dismiss()
{
    if (!isShown() || !m_escapable)
        return;
    m_dismissed = true;
    m_escape.reset();
    setEscapable(false);
    emit shownChanged();
}

void LoaderOverlay::setEscapable(bool escapable)
{
    if (m_escapable == escapable)
        return;
    m_escapable = escapable;
    emit escapableChanged();
}
