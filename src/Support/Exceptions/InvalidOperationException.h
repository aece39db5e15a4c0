// InvalidOperationException: an operation an object does not support, made from a support error.
#pragma once

#include "Support/Exceptions/SupportErrorException.h"

namespace Ovrin
{
namespace Support
{
class InvalidOperationException : public SupportErrorException
{
public:
    using SupportErrorException::SupportErrorException;

    ~InvalidOperationException() override;
};
} // namespace Support
} // namespace Ovrin
