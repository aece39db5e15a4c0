// Constructors of ProductException.
#include "Support/Exceptions/ProductException.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
// A bare key goes into component SUPPORT_ERROR without parameters; a message with another
// component or with parameters needs the LocalizableDiagnostic constructor, which passes its
// diagnostic on unchanged.
ProductException::ProductException(const ovrin_wstring& in_msgKey) : ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, in_msgKey, -1, -1)
{
}

ProductException::ProductException(const LocalizableDiagnostic& in_diagnostic) : ErrorException(DIAG_GENERAL_ERROR, in_diagnostic, -1, -1)
{
}

ProductException::~ProductException() = default;
} // namespace Support
} // namespace Ovrin
