// SupportErrorException: an ErrorException made from a support error (its state, message key in component
// SUPPORT_ERROR, row and column); the exceptions made from one inherit its constructors.
#pragma once

#include "Support/ErrorException.h"
#include "Support/Exceptions/SupportError.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class SupportErrorException : public ErrorException
{
public:
    explicit SupportErrorException(const SupportError& in_error);

    SupportErrorException(const SupportError& in_error, std::vector<LocalizableString> in_params);

    SupportErrorException(const SupportError& in_error, const std::vector<ovrin_wstring>& in_params);

    ~SupportErrorException() override;
};
} // namespace Support
} // namespace Ovrin
