// InvalidArgumentException: an invalid argument, made from a support error.
#pragma once

#include "Support/ErrorException.h"
#include "Support/Exceptions/SupportError.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class InvalidArgumentException : public ErrorException
{
public:
    explicit InvalidArgumentException(const SupportError& in_error);
    InvalidArgumentException(const SupportError& in_error, std::vector<LocalizableString> in_params);
    ~InvalidArgumentException() override;
};
} // namespace Support
} // namespace Ovrin
