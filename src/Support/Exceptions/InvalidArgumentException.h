// InvalidArgumentException: an invalid argument, made from a support error.
#pragma once

#include "Support/Exceptions/SupportErrorException.h"

namespace Ovrin
{
namespace Support
{
class InvalidArgumentException : public SupportErrorException
{
public:
    using SupportErrorException::SupportErrorException;

    ~InvalidArgumentException() override;
};
} // namespace Support
} // namespace Ovrin
