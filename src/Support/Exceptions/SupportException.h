// SupportException: the support runtime's exception made from a support error, component SUPPORT_ERROR.
#pragma once

#include "Support/ErrorException.h"
#include "Support/Exceptions/SupportError.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class SupportException : public ErrorException
{
public:
    explicit SupportException(const SupportError& in_error);
    SupportException(const SupportError& in_error, std::vector<LocalizableString> in_params);
    SupportException(const SupportError& in_error, const std::vector<ovrin_wstring>& in_params);
    ~SupportException() override;
};
} // namespace Support
} // namespace Ovrin
