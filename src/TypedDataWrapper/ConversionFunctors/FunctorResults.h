// The results that inline conversion functors post, made out of line so that functor headers stay light.
#pragma once

namespace Ovrin
{
namespace Support
{
class IConversionListener;

namespace FunctorResults
{
/// 01004, a warning.
void PostStringTruncation(IConversionListener& in_listener);

/// 22001, an error.
void PostStringTruncationError(IConversionListener& in_listener);

/// 22003 with the specifier INVALID.
void PostInvalidNumericOutOfRange(IConversionListener& in_listener);

/// 22015 with the specifier INVALID.
void PostInvalidIntervalFieldOverflow(IConversionListener& in_listener);

/// 07006, the restricted data type attribute violation of a conversion ODBC does not have.
void PostMultiFieldIntervalRefusal(IConversionListener& in_listener);

/// 22003 with TOO_SMALL when in_below is set, else TOO_LARGE.
void PostNumericOutOfRange(bool in_below, IConversionListener& in_listener);

/// 22015 with TOO_SMALL when in_below is set, else TOO_LARGE.
void PostIntervalFieldOverflow(bool in_below, IConversionListener& in_listener);

/// 01S07 with ROUNDED_UP when in_up is set, else ROUNDED_DOWN.
void PostFractionalTruncation(bool in_up, IConversionListener& in_listener);
} // namespace FunctorResults
} // namespace Support
} // namespace Ovrin
