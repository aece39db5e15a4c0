// The key function and default clean-up of the runtime log-system interface.
#include "kiv-sdk-core/utils/logging/CRTLogSystemInterface.h"

namespace Kiv
{
namespace Utils
{
namespace Logging
{
CRTLogSystemInterface::~CRTLogSystemInterface() = default;

void CRTLogSystemInterface::CleanUp() {}
} // namespace Logging
} // namespace Utils
} // namespace Kiv
