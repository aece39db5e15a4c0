// The key function of NumberConversionInvalidDataException.
#include "Support/Exceptions/NumberConversionInvalidDataException.h"

namespace Ovrin
{
namespace Support
{
NumberConversionInvalidDataException::~NumberConversionInvalidDataException() = default;
} // namespace Support
} // namespace Ovrin
