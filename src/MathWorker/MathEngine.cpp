#include "MathEngine.h"

#include <QFile>

namespace {

// The bundle built from tools/mathjax at build time.
const QString bundlePath = QStringLiteral(":/math/kestrune-math.js");
const QString bundleUrl = QStringLiteral("qrc:/math/kestrune-math.js");

// The script engine's compiler notes every `var` used above its declaration, which the
// bundle is full of; they say nothing about our code and would flood the app's console.
void quietBundleNotes(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && qstrcmp(context.category, "qt.qml.compiler") == 0)
        return;
    qt_message_output(type, context, text);
}

} // namespace

bool MathEngine::load(QString &failure)
{
    QFile file(bundlePath);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = QStringLiteral("the math engine is missing from the build");
        return false;
    }
    qInstallMessageHandler(quietBundleNotes);
    m_engine = std::make_unique<QJSEngine>();
    const QJSValue result = m_engine->evaluate(QString::fromUtf8(file.readAll()), bundleUrl);
    m_render = m_engine->globalObject()
                   .property(QStringLiteral("kestruneMath"))
                   .property(QStringLiteral("render"));
    if (result.isError() || !m_render.isCallable()) {
        failure = QStringLiteral("the math engine did not start: ") + result.toString();
        return false;
    }
    // A few formulas of the common kinds, so that the engine has run its busiest code
    // before the first answer comes (the first formulas take several times longer).
    for (const QString &tex : { QStringLiteral("\\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}"),
             QStringLiteral("\\sum_{n=1}^{\\infty} x_n^2 = \\int_0^1 f(x)\\,dx"),
             QStringLiteral("\\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix} \\vec v"),
             QStringLiteral("\\left( \\frac{\\alpha}{2} \\right)^2 \\le \\lim_{x \\to 0} \\sin x") })
        m_render.call({ QJSValue(tex), QJSValue(false) });
    return true;
}

MathEngine::Svg MathEngine::render(const QString &tex, bool display)
{
    const QJSValue answer = m_render.call({ QJSValue(tex), QJSValue(display) });
    Svg out;
    if (answer.isError())
        out.error = answer.toString();
    else if (answer.property(QStringLiteral("error")).isString())
        out.error = answer.property(QStringLiteral("error")).toString();
    else
        out.svg = answer.property(QStringLiteral("svg")).toString().toUtf8();
    if (out.error.isEmpty() && out.svg.isEmpty())
        out.error = QStringLiteral("the formula has no picture");
    return out;
}
