// Constructors of NumberConversionInvalidDataException.
#include "Support/Exceptions/NumberConversionInvalidDataException.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
NumberConversionInvalidDataException::NumberConversionInvalidDataException(const ovrin_wstring& in_msgKey) : NumberConversionException(in_msgKey)
{
}

NumberConversionInvalidDataException::NumberConversionInvalidDataException(const LocalizableDiagnostic& in_diagnostic) : NumberConversionException(in_diagnostic)
{
}

NumberConversionInvalidDataException::~NumberConversionInvalidDataException() = default;
} // namespace Support
} // namespace Ovrin
