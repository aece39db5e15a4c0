// The tools library's own checks: the integer cast that ends the process when a value does not survive it (with the
// rules the support runtime's number casts share) and the recoverable assertion, a std::runtime_error.
#pragma once

#include <stdexcept>
#include <type_traits>
#include <typeinfo>

namespace Ovrin
{
namespace ToolsCheck
{
/// The failed-check texts, one per broken rule.
inline constexpr const char NEGATIVE_TO_UNSIGNED[] = "trying to assign a negative number to an unsigned type.";
inline constexpr const char ABOVE_MAXIMUM[] = "due to being outside the maximum bound of the new type.";
inline constexpr const char BELOW_MINIMUM[] = "due to being outside the minimum bound of the new type.";
inline constexpr const char OUTSIDE_BOUND[] = "due to being outside the bound of the new type.";

/// "The cast failed: ..." with the value, the source and destination type names and the failed check.
inline constexpr const char CAST_FAILED_FORMAT[] =
    "The cast failed: source value: (%s), source type: (%s), destination type: (%s). Failed Check: (%s).";

/// The first rule that the conversion of the value to To breaks, or null when the value survives it.
template <typename To, typename From> constexpr const char* FailedCastCheck(From in_value)
{
    static_assert(std::is_integral<To>::value && std::is_integral<From>::value, "integer casts only");
    const To converted = static_cast<To>(in_value);
    if constexpr (std::is_signed<From>::value && std::is_unsigned<To>::value)
    {
        if (in_value < 0)
            return NEGATIVE_TO_UNSIGNED;
    }
    if constexpr (std::is_signed<To>::value)
    {
        if (in_value >= 0 && converted < 0)
            return ABOVE_MAXIMUM;
        if constexpr (std::is_signed<From>::value)
        {
            if (in_value < 0 && converted >= 0)
                return BELOW_MINIMUM;
        }
    }
    if (static_cast<From>(converted) != in_value)
        return OUTSIDE_BOUND;
    return nullptr;
}

/// Writes the cast-failure message through TABORT (standard error, the trace, a stack dump) and ends the process.
[[noreturn]] void AbortCast(const char* in_function, const char* in_file, int in_line, const char* in_value,
                            const std::type_info& in_from, const std::type_info& in_to, const char* in_failedCheck);
[[noreturn]] void AbortCast(const char* in_function, const char* in_file, int in_line, long long in_value,
                            const std::type_info& in_from, const std::type_info& in_to, const char* in_failedCheck);
[[noreturn]] void AbortCast(const char* in_function, const char* in_file, int in_line, unsigned long long in_value,
                            const std::type_info& in_from, const std::type_info& in_to, const char* in_failedCheck);

/// The value converted to To; a value that does not survive ends the process.
template <typename To, typename From>
To CheckedCast(From in_value, const char* in_function, const char* in_file, int in_line)
{
    if (const char* failed = FailedCastCheck<To>(in_value))
    {
        typedef typename std::conditional<std::is_signed<From>::value, long long, unsigned long long>::type Wide;
        AbortCast(in_function, in_file, in_line, static_cast<Wide>(in_value), typeid(From), typeid(To), failed);
    }
    return static_cast<To>(in_value);
}

/// The recoverable assertion: its text names the function, the source file and the line, for the log and the trace;
/// a diagnostic shown to an application does not carry it.
class AssertionFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    ~AssertionFailure() override;
};

/// Traces "Assertion Failed at <function>:<file>:<line>: <message>" with a stack dump at level 1 and throws it as
/// AssertionFailure.
[[noreturn]] void ThrowAssertion(const char* in_function, const char* in_file, int in_line, const char* in_message);
} // namespace ToolsCheck
} // namespace Ovrin

/// The value converted to the type; a value that does not survive ends the process with the cast-failure message.
#define OVRIN_TCAST(To, value) (::Ovrin::ToolsCheck::CheckedCast<To>((value), __func__, __FILE__, __LINE__))
