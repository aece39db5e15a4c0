// ConversionUtilities: checking a converter's result where errors must become exceptions.
#pragma once

namespace Ovrin
{
namespace Support
{
class ConversionResult;
class IWarningListener;

class ConversionUtilities
{
public:
    /// Both pointers must be set (assertion exception otherwise). Warnings are posted to the listener, errors are
    /// thrown as ErrorException; the result stays the caller's.
    static void CheckConversionResultUnsafe(IWarningListener* in_warningListener,
                                            const ConversionResult* in_conversionResult, short in_column, long in_row);
};
} // namespace Support
} // namespace Ovrin
