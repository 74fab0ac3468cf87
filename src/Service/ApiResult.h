#pragma once
#include <QString>

#include <optional>
#include <utility>

// What a typed call of the school's API completes with: the decoded value, or the text
// that says why there is none. The text is the one the calling screen shows or prints.
// A refusal is a failure the server stated in its envelope; screens often treat it apart
// from a failure to get an answer at all.
template<typename T> class ApiResult {
public:
    static ApiResult success(T value)
    {
        ApiResult result;
        result.m_value = std::move(value);
        return result;
    }
    static ApiResult failure(QString error)
    {
        ApiResult result;
        result.m_error = std::move(error);
        return result;
    }

    static ApiResult refusal(QString error)
    {
        ApiResult result = failure(std::move(error));
        result.m_refused = true;
        return result;
    }

    // A write that went out and whose answer never came: the school may or may not have
    // acted on it.
    static ApiResult unknownOutcome(QString error)
    {
        ApiResult result = failure(std::move(error));
        result.m_unknown = true;
        return result;
    }

    bool ok() const { return m_value.has_value(); }
    bool refused() const { return m_refused; }
    bool outcomeUnknown() const { return m_unknown; }
    const T &value() const { return *m_value; }
    T takeValue() { return std::move(*m_value); }
    QString error() const { return m_error; }

private:
    ApiResult() = default;
    std::optional<T> m_value;
    QString m_error;
    bool m_refused = false;
    bool m_unknown = false;
};
