// Constructors of InvalidArgumentException.
#include "Support/Exceptions/InvalidArgumentException.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
InvalidArgumentException::InvalidArgumentException(const SupportError& in_error) : ErrorException(in_error.GetDiagState(), LocalizableDiagnostic(SUPPORT_ERROR, in_error.GetMsgKey()), in_error.GetRowNumber(), in_error.GetColNumber())
{
}

InvalidArgumentException::InvalidArgumentException(const SupportError& in_error, std::vector<LocalizableString> in_params) : ErrorException(in_error.GetDiagState(), LocalizableDiagnostic(SUPPORT_ERROR, in_error.GetMsgKey(), std::move(in_params)), in_error.GetRowNumber(), in_error.GetColNumber())
{
}

InvalidArgumentException::~InvalidArgumentException() = default;
} // namespace Support
} // namespace Ovrin
