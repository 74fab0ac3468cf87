#include "LoaderOverlay.h"

void LoaderOverlay::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
}
