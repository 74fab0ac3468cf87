#pragma once
#include "Console.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <concepts>
#include <exception>
#include <functional>

// A result that carries either a value or the text of why there is none (ApiResult).
template<typename R>
concept ValueOrError = requires(const R &result)
{
    {
        result.ok()
        } -> std::convertible_to<bool>;
    result.value();
    {
        result.error()
        } -> std::convertible_to<QString>;
};

// A screen's data fetch as QML sees it: pending (spinner), failed (error text) or
// finished (the value). A newer start supersedes an older one, so an answer that
// arrives after a fresh fetch began is dropped instead of overwriting newer content.
class Fetch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Fetch objects belong to a screen's state")
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QVariant value READ value NOTIFY changed)
public:
    enum Status { Idle, Pending, Failed, Finished };
    Q_ENUM(Status)

    using QObject::QObject;

    Status status() const { return m_status; }
    bool pending() const { return m_status == Pending; }
    QString error() const { return m_error; }
    QVariant value() const { return m_value; }

    // Runs `task` as the newest fetch and shows what `toShown` makes of its result (of
    // the value, for a ValueOrError result, whose error fails the fetch). An exception
    // from the task or from `toShown` fails the fetch too, so it never stays pending.
    // Nothing is touched when the Fetch is destroyed before the answer arrives.
    template<typename T, typename Mapper> void run(QCoro::Task<T> task, Mapper toShown);

    // Makes the fetch read again by itself whenever the school answers again while the value
    // shown came from a stored copy (Reconnection::cameBack). `reload` starts the same fetch
    // with run(), which then goes on in the background: the value stays on screen until a
    // new answer replaces it, and a reload that brings no answer at all leaves it as it was.
    void reloadWhenBack(std::function<void()> reload);
    // Whether the value shown came from a stored copy rather than a live answer.
    bool fromStoredCopy() const { return m_fromStoredCopy; }

    // Marks a new fetch as running and returns its ticket.
    int start();
    // Completes the fetch of `ticket`; ignored when a newer fetch has started since.
    void finish(int ticket, const QVariant &value);
    void fail(int ticket, const QString &error);

signals:
    void changed();

private:
    template<typename T, typename Mapper>
    static QCoro::Task<void> complete(QPointer<Fetch> fetch, int ticket, QCoro::Task<T> task, Mapper toShown);

    Status m_status = Idle;
    QString m_error;
    QVariant m_value;
    int m_ticket = 0;
    bool m_fromStoredCopy = false;
    // The reads answered so far (CachedAnswerAge) when the running reload started.
    quint64 m_answeredBeforeReload = 0;
    std::function<void()> m_reload;
    // Set while `m_reload` starts its fetch; the ticket of a reload that is running.
    bool m_reloading = false;
    int m_reloadTicket = 0;
};

template<typename T, typename Mapper> void Fetch::run(QCoro::Task<T> task, Mapper toShown)
{
    const int ticket = start();
    complete(QPointer<Fetch>(this), ticket, std::move(task), std::move(toShown));
}

template<typename T, typename Mapper>
QCoro::Task<void> Fetch::complete(QPointer<Fetch> fetch, int ticket, QCoro::Task<T> task, Mapper toShown)
{
    QString failure;
    try {
        T result = co_await std::move(task);
        if (!fetch)
            co_return;
        if constexpr (ValueOrError<T>) {
            if (!result.ok()) {
                fetch->fail(ticket, result.error());
                co_return;
            }
            fetch->finish(ticket, toShown(result.value()));
        } else {
            fetch->finish(ticket, toShown(result));
        }
        co_return;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    Console::line(QStringLiteral("Fetch failed: ") + failure);
    if (fetch)
        fetch->fail(ticket, failure);
}
