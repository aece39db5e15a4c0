// The shared pieces of the date-time text forms: the time-of-day parser and the error raisers.
#pragma once

#include "Support/Exceptions/SupportError.h"

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
enum class TimeTextResult
{
    OK,
    FORMAT_ERROR, // null text, length outside 8 to 18, separators
    VALUE_ERROR   // non-digits, the point, the fraction
};

/// Two characters as a number (each the character minus '0'); false when either is not a digit.
bool TwoDigits(const char* in_text, std::uint16_t& out_value);

/// Parses hh:mm:ss[.f{1,9}] (exactly two digits per field); fields are written as they are read.
TimeTextResult ParseTimeText(const char* in_text, std::size_t in_length, std::uint16_t& out_hour,
                             std::uint16_t& out_minute, std::uint16_t& out_second, std::uint32_t& out_fraction);

/// SupportException of the error with the whole input text as its parameter.
[[noreturn]] void ThrowTextError(SupportErrorType in_error, const char* in_text, std::size_t in_length);

/// InvalidOperationException (InvalidOperation) naming the operation.
[[noreturn]] void ThrowInvalidValueOperation(const char* in_operation);
} // namespace Internal
} // namespace Support
} // namespace Ovrin
