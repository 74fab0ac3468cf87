#pragma once
#include <QJSEngine>
#include <QJSValue>
#include <QString>

#include <memory>

// MathJax in Qt's JS engine: TeX in, SVG out. Lives in the math worker's process, which is
// killed from outside when a formula takes too long, so nothing here is timed.
class MathEngine {
public:
    // Loads the bundle and warms the engine up; `failure` says why when it did not load.
    bool load(QString &failure);

    struct Svg {
        QByteArray svg;
        QString error; // a TeX mistake
    };
    Svg render(const QString &tex, bool display);

private:
    std::unique_ptr<QJSEngine> m_engine;
    QJSValue m_render;
};
