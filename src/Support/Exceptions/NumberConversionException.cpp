// Constructors of NumberConversionException.
#include "Support/Exceptions/NumberConversionException.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
NumberConversionException::NumberConversionException(const ovrin_wstring& in_msgKey) : ProductException(in_msgKey)
{
}

NumberConversionException::NumberConversionException(const LocalizableDiagnostic& in_diagnostic) : ProductException(in_diagnostic)
{
}

NumberConversionException::~NumberConversionException() = default;
} // namespace Support
} // namespace Ovrin
