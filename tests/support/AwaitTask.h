#pragma once
#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

// Runs a coroutine to its end from a test, like QCoro::waitFor, but passes its exception
// on: QCoro 0.8's waitFor never returns when the task throws.
namespace AwaitTaskDetail {
template<typename T> QCoro::Task<std::optional<T>> guarded(QCoro::Task<T> task, std::exception_ptr &failure)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return std::nullopt;
}

inline QCoro::Task<bool> guarded(QCoro::Task<void> task, std::exception_ptr &failure)
{
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return true;
}
} // namespace AwaitTaskDetail

template<typename T> T awaitTask(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    auto result = QCoro::waitFor(AwaitTaskDetail::guarded(std::move(task), failure));
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}
