// InvalidOperationException: an operation an object does not support, made from a support error.
#pragma once

#include "Support/ErrorException.h"
#include "Support/Exceptions/SupportError.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class InvalidOperationException : public ErrorException
{
public:
    InvalidOperationException(const SupportError& in_error, const std::vector<ovrin_wstring>& in_params);
    InvalidOperationException(const SupportError& in_error, std::vector<LocalizableString> in_params);
    ~InvalidOperationException() override;
};
} // namespace Support
} // namespace Ovrin
