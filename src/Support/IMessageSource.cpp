// Key function of IMessageSource.
#include "Support/IMessageSource.h"

namespace Ovrin
{
namespace Support
{
IMessageSource::~IMessageSource() = default;
} // namespace Support
} // namespace Ovrin
