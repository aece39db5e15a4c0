// Recoverable assertions: a std::runtime_error naming function, file and line, traced before it is thrown.
#pragma once

#include "Support/abort_helper.h"

namespace Ovrin
{
namespace Support
{
namespace Impl
{
/// Throws std::runtime_error "Assertion Failed at <function>:<file>:<line>: " followed by the formatted text.
[[noreturn]] void throw_assertion_exception(const char* in_function, const char* in_file, int in_line,
                                            const char* in_format, ...) __attribute__((format(printf, 4, 5)));
} // namespace Impl
} // namespace Support
} // namespace Ovrin

/// Throws the assertion exception with the condition text when the condition is false.
#define OVRIN_ASSERT(condition)                                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            ::Ovrin::Support::Impl::throw_assertion_exception(__func__, __FILE__, __LINE__, "%s", #condition);         \
    } while (0)

/// Throws the assertion exception with an own format when the condition is false.
#define OVRIN_ASSERT_MSG(condition, ...)                                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            ::Ovrin::Support::Impl::throw_assertion_exception(__func__, __FILE__, __LINE__, __VA_ARGS__);              \
    } while (0)

/// Throws the assertion exception "Invalid enum value <value>".
#define OVRIN_THROW_INVALID_ENUM(value)                                                                                \
    ::Ovrin::Support::Impl::throw_assertion_exception(__func__, __FILE__, __LINE__, "Invalid enum value %lld",         \
                                                      static_cast<long long>(value))
