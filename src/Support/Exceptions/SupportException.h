// SupportException: the support runtime's exception made from a support error, component SUPPORT_ERROR.
#pragma once

#include "Support/Exceptions/SupportErrorException.h"

namespace Ovrin
{
namespace Support
{
class SupportException : public SupportErrorException
{
public:
    using SupportErrorException::SupportErrorException;

    ~SupportException() override;
};
} // namespace Support
} // namespace Ovrin
