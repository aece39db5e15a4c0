// The forwarding logger that makes the common runtime log into the SDK: installed as the runtime's logger, it hands
// each runtime statement to the installed runtime log system.
#pragma once

#include "kiv-sdk-core/utils/logging/CRTLogSystemInterface.h"

#include <memory>

struct kiv_logger;

namespace Kiv
{
namespace Utils
{
namespace Logging
{
/// Makes the forwarding logger the runtime's logger, then installs the runtime log system.
void InitializeCRTLogging(const std::shared_ptr<CRTLogSystemInterface>& crtLogSystem);
/// Restores the runtime's null logger when the forwarding logger is still the runtime's logger (another logger set
/// meanwhile stays); then takes the runtime log system out, waits 1 ms and releases it.
void ShutdownCRTLogging();
/// The forwarding logger record: without an installed runtime log system it answers level 0 (none) and refuses
/// statements and level changes with -1.
kiv_logger* GetCRTForwardingLogger();
} // namespace Logging
} // namespace Utils
} // namespace Kiv
