// The result of every SDK call: a result or an error, never an exception, and the number of retries the call took.
#pragma once

#include <type_traits>
#include <utility>

namespace Kiv
{
namespace Utils
{
template <typename R, typename E> class [[nodiscard]] Outcome
{
public:
    /// Not successful; result and error default-constructed.
    Outcome() : m_success(false) {}
    /// Successful; the error is default-constructed.
    Outcome(const R& result) : m_result(result), m_success(true) {}
    Outcome(R&& result) : m_result(std::forward<R>(result)), m_success(true) {}
    /// Not successful; the result is default-constructed.
    Outcome(const E& error) : m_error(error), m_success(false) {}
    Outcome(E&& error) : m_error(std::forward<E>(error)), m_success(false) {}

    Outcome(const Outcome&) = default;
    Outcome(Outcome&&) = default;
    Outcome& operator=(const Outcome&) = default;
    Outcome& operator=(Outcome&&) = default;

    /// From an outcome over other types: the result is built from the source's when R can be made from R2, else
    /// default-constructed; the error by E's converting constructor; the success flag is copied; the retry count
    /// starts at 0.
    template <typename R2, typename E2>
    Outcome(Outcome<R2, E2>&& other)
        : m_result(ConvertResult(std::move(other))), m_error(std::move(other.GetError())), m_success(other.IsSuccess())
    {
    }

    bool IsSuccess() const { return m_success; }

    const R& GetResult() const { return m_result; }
    /// A caller takes ownership by moving out of it.
    R& GetResult() { return m_result; }
    const E& GetError() const { return m_error; }
    E& GetError() { return m_error; }

    int GetRetryCount() const { return m_retryCount; }
    void SetRetryCount(int retryCount) { m_retryCount = retryCount; }

private:
    template <typename R2, typename E2> static R ConvertResult(Outcome<R2, E2>&& other)
    {
        if constexpr (std::is_constructible_v<R, R2&&>)
            return R(std::move(other.GetResult()));
        else
            return R();
    }

    R m_result{};
    E m_error{};
    bool m_success;
    int m_retryCount = 0;
};
} // namespace Utils
} // namespace Kiv
