#include "MathRenderer.h"

#include "Library/Console.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJSEngine>
#include <QRegularExpression>

#include <malloc.h>

#include <memory>

namespace {

// The bundle built from tools/mathjax at build time.
const QString bundlePath = QStringLiteral(":/math/kestrune-math.js");
const QString bundleUrl = QStringLiteral("qrc:/math/kestrune-math.js");
// MathJax measures in ex; our bubbles' text is 16 px, whose ex MathJax takes as 8 px.
constexpr double pixelsPerEx = 8;
// MathJax draws in `currentColor`; the bubble's text colour.
const QByteArray textColour = QByteArrayLiteral("#202124");
const QString stoppedError = QStringLiteral("the math engine has stopped");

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

// Qt 6.4's JIT sometimes crashes when the watchdog interrupts a formula inside compiled code
// (about one interrupt in twenty-five here, in a test that interrupts three); its interpreter
// never did, and runs MathJax as fast (9 against 15 ms a formula). A script engine reads the
// setting when it is made, so the app's own QML engine, made at start-up, keeps its JIT. The
// variable is set once and stays, so the environment changes only once while other threads
// may read it.
void runScriptsInTheInterpreter()
{
    static const bool set = [] { return qputenv("QV4_FORCE_INTERPRETER", "1"); }();
    Q_UNUSED(set)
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
        runScriptsInTheInterpreter();
        m_engine = std::make_unique<QJSEngine>();
        // Loading is not timed as a formula is, but quitting interrupts it.
        m_renderer->m_watchdog.arm(m_engine.get(), std::chrono::minutes(5));
        const QJSValue result = m_engine->evaluate(source, bundleUrl);
        m_render = m_engine->globalObject()
                       .property(QStringLiteral("kestruneMath"))
                       .property(QStringLiteral("render"));
        if (result.isError() || !m_render.isCallable()) {
            m_renderer->m_watchdog.disarm();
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
        m_renderer->m_watchdog.disarm();
        Console::line(QStringLiteral("Math engine ready in %1 ms").arg(clock.elapsed()));
        {
            QMutexLocker lock(&m_renderer->m_mutex);
            m_renderer->m_ready = true;
            m_renderer->m_loaded = true;
        }
        emit m_renderer->ready();
    }

    // Gives the engine's memory back, unless a chat has taken hold of it again meanwhile.
    void unload()
    {
        {
            QMutexLocker lock(&m_renderer->m_mutex);
            if (!m_engine || m_renderer->m_holders > 0)
                return;
            m_renderer->m_ready = false;
            m_renderer->m_loaded = false;
        }
        m_render = QJSValue();
        m_engine.reset();
        malloc_trim(0);
        Console::line(QStringLiteral("Math engine unloaded while no chat uses it"));
    }

    // The formula named by `key`; the engine is loaded first if need be.
    MathRenderer::Formula render(const QString &key)
    {
        MathRenderer::Formula formula;
        {
            QMutexLocker lock(&m_renderer->m_mutex);
            if (m_renderer->m_stopping) {
                formula.error = stoppedError;
                return formula;
            }
        }
        load();
        if (!m_engine) {
            formula.error = m_failure;
            return formula;
        }
        const bool display = key.startsWith(u'd');
        m_renderer->m_watchdog.arm(m_engine.get(), std::chrono::milliseconds(m_renderer->m_timeLimit));
        const QJSValue answer = m_render.call({ QJSValue(key.mid(2)), QJSValue(display) });
        const bool interrupted = m_engine->isInterrupted();
        m_renderer->m_watchdog.disarm();
        if (interrupted) {
            formula.error = QStringLiteral("the formula took too long to draw");
        } else if (answer.isError()) {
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
        return formula;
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
    m_idleUnload.setSingleShot(true);
    m_idleUnload.setInterval(defaultIdleUnload);
    connect(&m_idleUnload, &QTimer::timeout, this,
        [this] { QMetaObject::invokeMethod(m_worker, &MathWorker::unload, Qt::QueuedConnection); });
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

void MathRenderer::hold()
{
    m_idleUnload.stop();
    {
        QMutexLocker lock(&m_mutex);
        ++m_holders;
    }
    start();
    // Does nothing when the engine is loaded; loads it again after an unload.
    QMetaObject::invokeMethod(m_worker, &MathWorker::load, Qt::QueuedConnection);
}

void MathRenderer::letGo()
{
    QMutexLocker lock(&m_mutex);
    if (m_holders > 0 && --m_holders == 0)
        m_idleUnload.start();
}

void MathRenderer::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
    }
    m_stored.wakeAll();
    m_watchdog.quit();
    if (!m_thread.isRunning())
        return;
    m_thread.quit();
    // The watchdog has interrupted the engine; a thread that still does not end is left
    // behind rather than holding the app open.
    if (!m_thread.wait(QDeadlineTimer(std::chrono::seconds(3))))
        Console::line(QStringLiteral("The math engine did not stop in time"));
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

std::optional<MathRenderer::Formula> MathRenderer::refused(const QString &tex)
{
    if (tex.size() <= maxTexLength)
        return std::nullopt;
    Formula formula;
    formula.error = QStringLiteral("the formula is too long to draw");
    return formula;
}

std::optional<MathRenderer::Formula> MathRenderer::formula(const QString &tex, bool display)
{
    if (std::optional<Formula> tooLong = refused(tex))
        return tooLong;
    const QString name = key(tex, display);
    {
        QMutexLocker lock(&m_mutex);
        if (const Formula *found = m_cache.object(name))
            return *found;
        if (m_queued.contains(name) || m_stopping)
            return std::nullopt;
        m_queued.insert(name);
    }
    start();
    QMetaObject::invokeMethod(
        m_worker,
        [this, name] {
            store(name, m_worker->render(name));
            emit rendered(name);
        },
        Qt::QueuedConnection);
    return std::nullopt;
}

MathRenderer::Formula MathRenderer::renderNow(const QString &tex, bool display, QDeadlineTimer deadline)
{
    if (std::optional<Formula> tooLong = refused(tex))
        return *tooLong;
    const QString name = key(tex, display);
    {
        QMutexLocker lock(&m_mutex);
        if (const Formula *found = m_cache.object(name))
            return *found;
    }
    start();
    // The answer is handed over in a slot of its own: the cache may have let it go again.
    struct Slot {
        std::optional<Formula> formula;
    };
    auto slot = std::make_shared<Slot>();
    QMetaObject::invokeMethod(
        m_worker,
        [this, name, slot] {
            const Formula formula = m_worker->render(name);
            store(name, formula);
            QMutexLocker lock(&m_mutex);
            slot->formula = formula;
            m_stored.wakeAll();
        },
        Qt::QueuedConnection);
    QMutexLocker lock(&m_mutex);
    while (!slot->formula && !m_stopping)
        if (!m_stored.wait(&m_mutex, deadline))
            break;
    if (slot->formula)
        return *slot->formula;
    Formula late;
    late.error = m_stopping ? stoppedError : QStringLiteral("the formula was not drawn in time");
    return late;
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
    m_cache.insert(key, new Formula(formula), formula.svg.size() + key.size() * 2);
    m_queued.remove(key);
}

#include "MathRenderer.moc"
