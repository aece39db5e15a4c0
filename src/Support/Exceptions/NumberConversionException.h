// NumberConversionException: a failed conversion between numbers and text.
#pragma once

#include "Support/Exceptions/ProductException.h"

namespace Ovrin
{
namespace Support
{
class NumberConversionException : public ProductException
{
public:
    using ProductException::ProductException;
    ~NumberConversionException() override;
};
} // namespace Support
} // namespace Ovrin
