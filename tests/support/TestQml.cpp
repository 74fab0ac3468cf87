#include "TestQml.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

// Lives here, in the file every QML test pulls in through prepare(), so that the
// static module is registered exactly once per test binary.
Q_IMPORT_QML_PLUGIN(KestrunePlugin)

namespace TestQml {
void prepare(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral(":/qt/qml"));
}
} // namespace TestQml
