#pragma once
#include <QString>
#include <QStringList>

// Every screen the navigator can open, by route name: the screen's own name, which is
// unique across folders. The table maps it to the screen's QML file in the module.
namespace Routes {
// The file of a route ("Student/Subject.qml"), or an empty text for an unknown route.
QString fileOf(const QString &route);
// The route of a file, or an empty text when no route leads there.
QString routeOf(const QString &file);
QStringList all();
} // namespace Routes
