// The key function of NumberConversionOutOfRangeException.
#include "Support/Exceptions/NumberConversionOutOfRangeException.h"

namespace Ovrin
{
namespace Support
{
NumberConversionOutOfRangeException::~NumberConversionOutOfRangeException() = default;
} // namespace Support
} // namespace Ovrin
