#include "LoaderOverlay.h"

void LoaderOverlay::show()
{
    if (++m_count == 1)
        emit shownChanged();
}

void LoaderOverlay::hide()
{
    if (m_count == 0)
        return;
    if (--m_count == 0)
        emit shownChanged();
}
