// The process-wide SDK log system: installing, replacing and removing it, and the plain pointer every log statement
// reads. Installation and removal run only during SDK start-up and shutdown, under the SDK's start lock.
#pragma once

#include "kiv-sdk-core/utils/logging/LogSystemInterface.h"

#include <memory>

namespace Kiv
{
namespace Utils
{
namespace Logging
{
/// Installs the log system; the one installed before is released.
void InitializeKIVLogging(const std::shared_ptr<LogSystemInterface>& logSystem);
/// Empties the installed log system, waits 1 ms, then empties the previous one (kept alive by PushLogger).
void ShutdownKIVLogging();
/// The installed log system becomes the previous one, kept alive so that a statement that fetched its pointer just
/// before can finish; the argument (may be empty) becomes the installed one.
void PushLogger(const std::shared_ptr<LogSystemInterface>& logSystem);
/// The installed log system, or null; no lock and no reference count. Every statement tests it for null and
/// compares the level before formatting anything.
LogSystemInterface* GetLogSystem();
} // namespace Logging
} // namespace Utils
} // namespace Kiv
