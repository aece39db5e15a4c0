// The key function of NumberConversionException.
#include "Support/Exceptions/NumberConversionException.h"

namespace Ovrin
{
namespace Support
{
NumberConversionException::~NumberConversionException() = default;
} // namespace Support
} // namespace Ovrin
