// The key function of the log-system interface.
#include "kiv-sdk-core/utils/logging/LogSystemInterface.h"

namespace Kiv
{
namespace Utils
{
namespace Logging
{
LogSystemInterface::~LogSystemInterface() = default;
} // namespace Logging
} // namespace Utils
} // namespace Kiv
