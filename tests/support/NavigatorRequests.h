#pragma once
#include "Library/Navigator.h"

#include <QCoreApplication>
#include <QEvent>

// The navigator answers from the event loop (a queued call), so a test that checks whether
// a screen asked it for something delivers the pending requests first. Nothing else runs.
inline void deliverNavigatorRequests()
{
    QCoreApplication::sendPostedEvents(Navigator::instance(), QEvent::MetaCall);
}
