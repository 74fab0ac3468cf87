#pragma once

class QObject;

// Gives memory back once a screen has closed. Qt keeps what a closed screen freed: its
// compiled components in the engine's cache, its JS objects until the next collection, and
// the heap's free pages in the process. A player or a chart screen leaves tens of
// megabytes that way.
namespace MemoryTrim {

// Shortly after now, once the screen's closing transition and deferred deletions are
// over: the garbage and unused components of the QML engine of `inEngine` (any object the
// engine made), then the heap's free pages back to the system. Calls in quick succession
// share one trim.
void afterScreenClosed(QObject *inEngine);

} // namespace MemoryTrim
