// Throw sites: each throw is traced ("Throwing: <expression>" and a stack dump) before it happens.
#pragma once

#include "Support/qel-tools/ovrin_trace.h"

#include <type_traits>
#include <utility>

namespace Ovrin
{
/// Throws a copy of the given exception with its own type. Never returns.
template <typename T>
[[noreturn]] void _ovrin_dothrow(T&& in_exception)
{
    throw typename std::decay<T>::type(std::forward<T>(in_exception));
}
} // namespace Ovrin

/// Traces and throws the expression.
#define OVRIN_THROW(expression)                                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        if (::Ovrin::ovrin_trace_mode.load(std::memory_order_relaxed))                                                 \
        {                                                                                                              \
            ::Ovrin::ovrin_trace(1, __func__, __FILE__, __LINE__, "Throwing: %s", #expression);                        \
            ::Ovrin::ovrin_tstack(1, __func__, __FILE__, __LINE__);                                                    \
        }                                                                                                              \
        ::Ovrin::_ovrin_dothrow(expression);                                                                           \
    } while (0)

/// Traces and rethrows the exception being handled (inside a catch block).
#define OVRIN_RETHROW()                                                                                                \
    do                                                                                                                 \
    {                                                                                                                  \
        OVRIN_TRACE(1, "Rethrowing current exception");                                                                \
        throw;                                                                                                         \
    } while (0)
