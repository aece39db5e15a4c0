// Constructors of SupportErrorException.
#include "Support/Exceptions/SupportErrorException.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
// Row and column come from the error, and a SupportError built from a type has -1 for both.
SupportErrorException::SupportErrorException(const SupportError& in_error)
    : ErrorException(in_error.GetDiagState(), LocalizableDiagnostic(SUPPORT_ERROR, in_error.GetMsgKey()),
                     in_error.GetRowNumber(), in_error.GetColNumber())
{
}

// The list is taken by value and moved on, so a caller passing a temporary does not copy it here.
SupportErrorException::SupportErrorException(const SupportError& in_error, std::vector<LocalizableString> in_params)
    : ErrorException(in_error.GetDiagState(),
                     LocalizableDiagnostic(SUPPORT_ERROR, in_error.GetMsgKey(), std::move(in_params)),
                     in_error.GetRowNumber(), in_error.GetColNumber())
{
}

// Takes parameters as plain strings. An empty {} matches this overload and the previous one
// equally, so name the vector type or leave the argument out.
SupportErrorException::SupportErrorException(const SupportError& in_error, const std::vector<ovrin_wstring>& in_params)
    : ErrorException(in_error.GetDiagState(), LocalizableDiagnostic(SUPPORT_ERROR, in_error.GetMsgKey(), in_params),
                     in_error.GetRowNumber(), in_error.GetColNumber())
{
}

SupportErrorException::~SupportErrorException() = default;
} // namespace Support
} // namespace Ovrin
