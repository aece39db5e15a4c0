// The key function of InvalidTypeConversionException.
#include "Support/Exceptions/InvalidTypeConversionException.h"

namespace Ovrin
{
namespace Support
{
InvalidTypeConversionException::~InvalidTypeConversionException() = default;
} // namespace Support
} // namespace Ovrin
