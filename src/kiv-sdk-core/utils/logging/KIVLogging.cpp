// The process-wide SDK log system.
#include "kiv-sdk-core/utils/logging/KIVLogging.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace Kiv
{
namespace Utils
{
namespace Logging
{
namespace
{
// The shared pointers change only during start-up and shutdown; logging threads read only the atomic plain pointer.
std::shared_ptr<LogSystemInterface> s_installedLogSystem;
std::shared_ptr<LogSystemInterface> s_previousLogSystem;
std::atomic<LogSystemInterface*> s_currentLogSystem{nullptr};
} // namespace

void InitializeKIVLogging(const std::shared_ptr<LogSystemInterface>& logSystem)
{
    s_currentLogSystem.store(logSystem.get());
    s_installedLogSystem = logSystem;
}

void ShutdownKIVLogging()
{
    s_currentLogSystem.store(nullptr);
    s_installedLogSystem.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    s_previousLogSystem.reset();
}

void PushLogger(const std::shared_ptr<LogSystemInterface>& logSystem)
{
    s_previousLogSystem = s_installedLogSystem;
    s_currentLogSystem.store(logSystem.get());
    s_installedLogSystem = logSystem;
}

LogSystemInterface* GetLogSystem()
{
    return s_currentLogSystem.load(std::memory_order_acquire);
}
} // namespace Logging
} // namespace Utils
} // namespace Kiv
