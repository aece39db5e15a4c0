// Key function of IWarningListener.
#include "Support/IWarningListener.h"

namespace Ovrin
{
namespace Support
{
IWarningListener::~IWarningListener() = default;
} // namespace Support
} // namespace Ovrin
