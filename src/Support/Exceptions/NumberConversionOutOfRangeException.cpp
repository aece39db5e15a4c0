// Constructors of NumberConversionOutOfRangeException.
#include "Support/Exceptions/NumberConversionOutOfRangeException.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
NumberConversionOutOfRangeException::NumberConversionOutOfRangeException(const LocalizableDiagnostic& in_diagnostic) : NumberConversionException(in_diagnostic)
{
}

NumberConversionOutOfRangeException::~NumberConversionOutOfRangeException() = default;
} // namespace Support
} // namespace Ovrin
