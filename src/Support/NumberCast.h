// Number casts: integer conversions that stop when the value does not survive them.
#pragma once

#include "Support/qel-tools/tcheck.h"

#include <limits>
#include <type_traits>
#include <typeinfo>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
/// Traces the failure with the function, the line and the file, and raises ErrorException (DIAG_GENERAL_ERROR,
/// component 3, "NumberCastError") with the value, the source and destination type names and the failed check.
[[noreturn]] void ThrowNumberCastException(const char* in_function, long in_line, const char* in_value,
                                           const char* in_sourceType, const char* in_destinationType,
                                           const char* in_file, const char* in_failedCheck);

/// Writes "The cast failed: ..." through the fatal abort; never returns.
[[noreturn]] void AbortNumberCast(const char* in_function, long in_line, const char* in_value,
                                  const char* in_sourceType, const char* in_destinationType, const char* in_file,
                                  const char* in_failedCheck);

/// The failure paths of the two behaviours, with the value in decimal.
[[noreturn]] void FailNumberCast(bool in_throw, const char* in_function, long in_line, long long in_value,
                                 const std::type_info& in_from, const std::type_info& in_to, const char* in_file,
                                 const char* in_failedCheck);
[[noreturn]] void FailNumberCast(bool in_throw, const char* in_function, long in_line, unsigned long long in_value,
                                 const std::type_info& in_from, const std::type_info& in_to, const char* in_file,
                                 const char* in_failedCheck);

/// Throws the number-cast exception when the check failed.
template <typename To, typename From>
void ThrowErrorBehavior(bool in_held, const char* in_function, long in_line, From in_value, const char* in_file,
                        const char* in_failedCheck)
{
    if (!in_held)
    {
        typedef typename std::conditional<std::is_signed<From>::value, long long, unsigned long long>::type Wide;
        FailNumberCast(true, in_function, in_line, static_cast<Wide>(in_value), typeid(From), typeid(To), in_file,
                       in_failedCheck);
    }
}

/// Ends the process when a cast that the caller has made safe fails after all.
template <typename To, typename From>
void ReleaseErrorBehavior(bool in_held, const char* in_function, long in_line, From in_value, const char* in_file,
                          const char* in_failedCheck)
{
    if (!in_held)
    {
        typedef typename std::conditional<std::is_signed<From>::value, long long, unsigned long long>::type Wide;
        FailNumberCast(false, in_function, in_line, static_cast<Wide>(in_value), typeid(From), typeid(To), in_file,
                       in_failedCheck);
    }
}

template <typename To, typename From, void (*ErrorBehavior)(bool, const char*, long, From, const char*, const char*),
          bool = true, bool = true>
struct ovrin_number_cast_Impl
{
    static_assert(std::is_integral<To>::value && std::is_integral<From>::value, "integer casts only");

    /// Returns when the value survives the conversion to To; otherwise calls the failure behaviour with the first
    /// rule that fails.
    static void Check(From in_value, const char* in_function, const char* in_file, long in_line)
    {
        if (const char* failed = ::Ovrin::ToolsCheck::FailedCastCheck<To>(in_value))
            ErrorBehavior(false, in_function, in_line, in_value, in_file, failed);
    }
};

template <typename To, typename From>
To ovrin_number_cast_throw(From in_value, const char* in_function, const char* in_file, long in_line)
{
    ovrin_number_cast_Impl<To, From, &ThrowErrorBehavior<To, From>>::Check(in_value, in_function, in_file, in_line);
    return static_cast<To>(in_value);
}

template <typename To, typename From>
To ovrin_number_cast_release(From in_value, const char* in_function, const char* in_file, long in_line)
{
    ovrin_number_cast_Impl<To, From, &ReleaseErrorBehavior<To, From>>::Check(in_value, in_function, in_file, in_line);
    return static_cast<To>(in_value);
}
} // namespace Impl
} // namespace Support
} // namespace Ovrin

/// The value converted to the type; a value that does not survive raises ErrorException "NumberCastError".
#define OVRIN_NUMBER_CAST_THROW(To, value)                                                                             \
    (::Ovrin::Support::Impl::ovrin_number_cast_throw<To>((value), __func__, __FILE__, __LINE__))

/// The value converted to the type; a value that does not survive ends the process.
#define OVRIN_NUMBER_CAST_RELEASE(To, value)                                                                           \
    (::Ovrin::Support::Impl::ovrin_number_cast_release<To>((value), __func__, __FILE__, __LINE__))
