// Constructors of InvalidOperationException.
#include "Support/Exceptions/InvalidOperationException.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
InvalidOperationException::InvalidOperationException(const SupportError& in_error, const std::vector<ovrin_wstring>& in_params) : ErrorException(in_error.GetDiagState(), LocalizableDiagnostic(SUPPORT_ERROR, in_error.GetMsgKey(), in_params), in_error.GetRowNumber(), in_error.GetColNumber())
{
}

InvalidOperationException::InvalidOperationException(const SupportError& in_error, std::vector<LocalizableString> in_params) : ErrorException(in_error.GetDiagState(), LocalizableDiagnostic(SUPPORT_ERROR, in_error.GetMsgKey(), std::move(in_params)), in_error.GetRowNumber(), in_error.GetColNumber())
{
}

InvalidOperationException::~InvalidOperationException() = default;
} // namespace Support
} // namespace Ovrin
