/*
 * Leaves the confirmation for the dashboard at most once, however often it is invoked.
 */
#include "PaymentSuccessfulState.h"

#include "Library/Navigator.h"

void PaymentSuccessfulState::redirectToDashboard()
{
    if (m_left)
        return;
    m_left = true;
    Navigator::instance()->replace(QStringLiteral("ParentDashboard"));
}
