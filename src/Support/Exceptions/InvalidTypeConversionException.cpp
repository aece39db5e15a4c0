// Constructors of InvalidTypeConversionException.
#include "Support/Exceptions/InvalidTypeConversionException.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
InvalidTypeConversionException::InvalidTypeConversionException(const SupportError& in_error, std::vector<LocalizableString> in_params) : SupportException(in_error, std::move(in_params))
{
}

InvalidTypeConversionException::~InvalidTypeConversionException() = default;
} // namespace Support
} // namespace Ovrin
