#include "MathRenderer.h"

#include "Library/Console.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJSEngine>
#include <QRegularExpression>

#include <memory>

namespace {

// The bundle built from tools/mathjax at build time.
const QString bundlePath = QStringLiteral(":/math/kestrune-math.js");
const QString bundleUrl = QStringLiteral("qrc:/math/kestrune-math.js");
// MathJax measures in ex; our bubbles' text is 16 px, whose ex MathJax takes as 8 px.
constexpr double pixelsPerEx = 8;
// MathJax draws in `currentColor`; the bubble's text colour.
const QByteArray textColour = QByteArrayLiteral("#202124");

double exLength(const QString &svg, const QString &attribute)
{
    const QRegularExpression pattern(
        QStringLiteral("<svg\\b[^>]*?\\b%1\\s*[=:]\\s*\"?\\s*(-?[0-9.]+)ex").arg(attribute));
    const QRegularExpressionMatch match = pattern.match(svg);
    return match.hasMatch() ? match.captured(1).toDouble() * pixelsPerEx : 0;
}

// The script engine's compiler notes every `var` used above its declaration, which the
// bundle is full of; they say nothing about our code and would flood the console.
QtMessageHandler previousHandler = nullptr;
void quietBundleNotes(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && qstrcmp(context.category, "qt.qml.compiler") == 0 && text.contains(bundleUrl))
        return;
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

// Lives on the renderer's thread and owns the engine there.
class MathWorker : public QObject {
    Q_OBJECT
public:
    explicit MathWorker(MathRenderer *renderer) : m_renderer(renderer) { }

public slots:
    void load()
    {
        if (m_engine || m_failed)
            return;
        QElapsedTimer clock;
        clock.start();
        QFile file(bundlePath);
        if (!file.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("the math engine is missing from the build"));
            return;
        }
        const QString source = QString::fromUtf8(file.readAll());
        m_engine = std::make_unique<QJSEngine>();
        const QJSValue result = m_engine->evaluate(source, bundleUrl);
        m_render = m_engine->globalObject()
                       .property(QStringLiteral("kestruneMath"))
                       .property(QStringLiteral("render"));
        if (result.isError() || !m_render.isCallable()) {
            m_render = QJSValue();
            m_engine.reset();
            fail(QStringLiteral("the math engine did not start: ") + result.toString());
            return;
        }
        // A few formulas of the common kinds, so that the engine has compiled its busiest
        // code before the first answer comes (the first formulas take several times longer).
        for (const QString &tex : { QStringLiteral("\\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}"),
                 QStringLiteral("\\sum_{n=1}^{\\infty} x_n^2 = \\int_0^1 f(x)\\,dx"),
                 QStringLiteral("\\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix} \\vec v"),
                 QStringLiteral("\\left( \\frac{\\alpha}{2} \\right)^2 \\le \\lim_{x \\to 0} \\sin x") })
            m_render.call({ QJSValue(tex), QJSValue(false) });
        Console::line(QStringLiteral("Math engine ready in %1 ms").arg(clock.elapsed()));
        {
            QMutexLocker lock(&m_renderer->m_mutex);
            m_renderer->m_ready = true;
            m_renderer->m_loaded = true;
        }
        emit m_renderer->ready();
    }

    void render(const QString &key, bool announce)
    {
        load();
        MathRenderer::Formula formula;
        if (!m_engine) {
            formula.error = m_failure;
        } else {
            const bool display = key.startsWith(u'd');
            const QJSValue answer = m_render.call({ QJSValue(key.mid(2)), QJSValue(display) });
            if (answer.isError()) {
                formula.error = answer.toString();
            } else if (answer.property(QStringLiteral("error")).isString()) {
                formula.error = answer.property(QStringLiteral("error")).toString();
            } else {
                const QString svg = answer.property(QStringLiteral("svg")).toString();
                formula.width = exLength(svg, QStringLiteral("width"));
                formula.height = exLength(svg, QStringLiteral("height"));
                formula.depth = -exLength(svg, QStringLiteral("vertical-align"));
                formula.svg = svg.toUtf8().replace("currentColor", textColour);
                if (formula.width <= 0 || formula.height <= 0)
                    formula.error = QStringLiteral("the formula has no size");
            }
        }
        m_renderer->store(key, formula);
        if (announce)
            emit m_renderer->rendered(key);
    }

private:
    void fail(const QString &why)
    {
        m_failed = true;
        m_failure = why;
        Console::line(QStringLiteral("Math shown as TeX: ") + why);
        {
            QMutexLocker lock(&m_renderer->m_mutex);
            m_renderer->m_ready = true;
        }
        emit m_renderer->ready();
    }

    MathRenderer *m_renderer;
    std::unique_ptr<QJSEngine> m_engine;
    QJSValue m_render;
    bool m_failed = false;
    QString m_failure;
};

MathRenderer::MathRenderer()
{
    m_thread.setObjectName(QStringLiteral("MathRenderer"));
    m_worker = new MathWorker(this);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    qAddPostRoutine([] { MathRenderer::instance()->stop(); });
}

MathRenderer *MathRenderer::instance()
{
    static MathRenderer *renderer = new MathRenderer;
    return renderer;
}

void MathRenderer::start()
{
    QMutexLocker lock(&m_mutex);
    if (m_started)
        return;
    m_started = true;
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(quietBundleNotes);
    m_thread.start();
    QMetaObject::invokeMethod(m_worker, &MathWorker::load, Qt::QueuedConnection);
}

void MathRenderer::stop()
{
    if (!m_thread.isRunning())
        return;
    m_thread.quit();
    m_thread.wait();
}

bool MathRenderer::isBusy() const
{
    QMutexLocker lock(&m_mutex);
    return !m_queued.isEmpty();
}

bool MathRenderer::isReady() const
{
    QMutexLocker lock(&m_mutex);
    return m_ready;
}

QString MathRenderer::key(const QString &tex, bool display)
{
    return (display ? QStringLiteral("d:") : QStringLiteral("i:")) + tex;
}

std::optional<MathRenderer::Formula> MathRenderer::formula(const QString &tex, bool display)
{
    const QString name = key(tex, display);
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_cache.constFind(name);
        if (found != m_cache.cend())
            return *found;
        if (m_queued.contains(name))
            return std::nullopt;
        m_queued.insert(name);
    }
    start();
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, name] { worker->render(name, true); }, Qt::QueuedConnection);
    return std::nullopt;
}

MathRenderer::Formula MathRenderer::renderNow(const QString &tex, bool display)
{
    const QString name = key(tex, display);
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_cache.constFind(name);
        if (found != m_cache.cend())
            return *found;
    }
    start();
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, name] { worker->render(name, false); }, Qt::BlockingQueuedConnection);
    QMutexLocker lock(&m_mutex);
    return m_cache.value(name);
}

bool MathRenderer::waitUntilReady()
{
    start();
    QMetaObject::invokeMethod(m_worker, &MathWorker::load, Qt::BlockingQueuedConnection);
    QMutexLocker lock(&m_mutex);
    return m_loaded;
}

void MathRenderer::store(const QString &key, const Formula &formula)
{
    QMutexLocker lock(&m_mutex);
    m_cache.insert(key, formula);
    m_queued.remove(key);
}

#include "MathRenderer.moc"
