#pragma once
#include <QString>

class QQmlEngine;

// QML for GUI tests: the app's module, linked statically, on the engine's import path.
namespace TestQml {
void prepare(QQmlEngine &engine);
} // namespace TestQml
