#pragma once
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

// A stream of events that any number of listeners may follow. Delivery is asynchronous:
// an event reaches the listeners present when it was added, each through the event loop,
// after the call that added it has returned. An event added while nobody listens is lost,
// and a late listener sees none of the earlier events. Closing delivers the end to every
// listener; a stream never reopens.
//
// Each listener names a context object: once that object is destroyed nothing reaches it
// any more, also not events queued before, so a screen that has gone is never touched.
template<typename T> class StreamController;

class StreamSubscription {
public:
    StreamSubscription() = default;
    explicit StreamSubscription(std::weak_ptr<bool> active) : m_active(std::move(active)) { }
    // Nothing more reaches the listener, also not events already on their way.
    void cancel()
    {
        if (const auto active = m_active.lock())
            *active = false;
    }

private:
    std::weak_ptr<bool> m_active;
};

template<typename T> class BroadcastStream {
public:
    using OnEvent = std::function<void(const T &)>;
    using OnDone = std::function<void()>;

    StreamSubscription listen(QObject *context, OnEvent onEvent, OnDone onDone = {}) const;

private:
    friend class StreamController<T>;
    struct Listener {
        QPointer<QObject> context;
        OnEvent onEvent;
        OnDone onDone;
        std::shared_ptr<bool> active = std::make_shared<bool>(true);
    };
    struct Core {
        QList<std::shared_ptr<Listener>> listeners;
        bool closed = false;
    };
    explicit BroadcastStream(std::shared_ptr<Core> core) : m_core(std::move(core)) { }

    static void post(const std::shared_ptr<Listener> &listener, std::function<void()> call)
    {
        if (QObject *context = listener->context.data())
            QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
    }

    static void finish(Listener &listener)
    {
        if (!*listener.active)
            return;
        *listener.active = false;
        if (listener.onDone)
            listener.onDone();
    }

    std::shared_ptr<Core> m_core;
};

// The source side of a BroadcastStream.
template<typename T> class StreamController {
public:
    StreamController() : m_core(std::make_shared<typename BroadcastStream<T>::Core>()) { }

    // A fresh view on this controller's stream.
    BroadcastStream<T> stream() const { return BroadcastStream<T>(m_core); }

    // Queues `value` for every present listener; ignored once closed.
    void add(const T &value)
    {
        if (m_core->closed)
            return;
        prune();
        for (const auto &listener : std::as_const(m_core->listeners)) {
            BroadcastStream<T>::post(listener, [listener, value] {
                if (*listener->active)
                    listener->onEvent(value);
            });
        }
    }

    // Queues the end for every listener; later adds are dropped.
    void close()
    {
        if (m_core->closed)
            return;
        m_core->closed = true;
        const auto listeners = std::exchange(m_core->listeners, {});
        for (const auto &listener : listeners)
            BroadcastStream<T>::post(listener, [listener] { BroadcastStream<T>::finish(*listener); });
    }

    bool isClosed() const { return m_core->closed; }
    // Listeners whose context is alive and who have not cancelled.
    int listenerCount() const
    {
        prune();
        return int(m_core->listeners.size());
    }

private:
    void prune() const
    {
        m_core->listeners.removeIf(
            [](const auto &listener) { return !listener->context || !*listener->active; });
    }

    std::shared_ptr<typename BroadcastStream<T>::Core> m_core;
};

template<typename T>
StreamSubscription BroadcastStream<T>::listen(QObject *context, OnEvent onEvent, OnDone onDone) const
{
    auto listener = std::make_shared<Listener>();
    listener->context = context;
    listener->onEvent = std::move(onEvent);
    listener->onDone = std::move(onDone);
    StreamSubscription subscription(listener->active);
    if (m_core->closed)
        post(listener, [listener] { finish(*listener); });
    else
        m_core->listeners.append(listener);
    return subscription;
}
