// The forwarding logger between the common runtime and the SDK's runtime log system.
#include "kiv-sdk-core/utils/logging/CRTLogging.h"

#include "kiv-sdk-core/Memory.h"

#include "kiv-c-common/logging.h"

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
// Passes the common runtime's log callbacks on to one installed log system. The runtime calls the
// functions in the static vtable, and each loads the atomic pointer and falls back to a default
// when it is null. The shared pointer holds ownership, while the atomic gives callbacks access
// without touching the reference count.
std::shared_ptr<CRTLogSystemInterface> s_installedCrtLogSystem;
std::atomic<CRTLogSystemInterface*> s_currentCrtLogSystem{nullptr};

int forwardLog(kiv_logger*, kiv_log_level logLevel, kiv_log_subject_t subject, const char* format, ...)
{
    CRTLogSystemInterface* crtLogSystem = s_currentCrtLogSystem.load(std::memory_order_acquire);
    if (crtLogSystem == nullptr)
        return -1;
    // The runtime's callback is variadic but the interface takes a va_list, so the list is opened
    // and closed around this single call.
    va_list args;
    va_start(args, format);
    crtLogSystem->Log(static_cast<LogLevel>(logLevel), kiv_log_subject_name(subject), format, args);
    va_end(args);
    return 0;
}

kiv_log_level forwardGetLogLevel(kiv_logger*, kiv_log_subject_t)
{
    CRTLogSystemInterface* crtLogSystem = s_currentCrtLogSystem.load(std::memory_order_acquire);
    // With no log system installed, the reported level is none.
    return crtLogSystem != nullptr ? static_cast<kiv_log_level>(crtLogSystem->GetLogLevel()) : KIV_LL_NONE;
}

void forwardCleanUp(kiv_logger*)
{
    CRTLogSystemInterface* crtLogSystem = s_currentCrtLogSystem.load(std::memory_order_acquire);
    if (crtLogSystem != nullptr)
        crtLogSystem->CleanUp();
}

int forwardSetLogLevel(kiv_logger*, kiv_log_level logLevel)
{
    CRTLogSystemInterface* crtLogSystem = s_currentCrtLogSystem.load(std::memory_order_acquire);
    if (crtLogSystem == nullptr)
        return -1;
    crtLogSystem->SetLogLevel(static_cast<LogLevel>(logLevel));
    return 0;
}

kiv_logger_vtable s_forwardingVtable = {forwardLog, forwardGetLogLevel, forwardCleanUp, forwardSetLogLevel};
kiv_logger s_forwardingLogger = {&s_forwardingVtable, nullptr, &s_forwardingLogger};
} // namespace

kiv_logger* GetCRTForwardingLogger()
{
    s_forwardingLogger.allocator = get_kiv_allocator();
    return &s_forwardingLogger;
}

void InitializeCRTLogging(const std::shared_ptr<CRTLogSystemInterface>& crtLogSystem)
{
    kiv_logger_set(GetCRTForwardingLogger());
    // Until this store, callbacks reaching the new logger find null or the previous system. The
    // old system's reference is dropped only afterwards, by the assignment below.
    s_currentCrtLogSystem.store(crtLogSystem.get());
    s_installedCrtLogSystem = crtLogSystem;
}

void ShutdownCRTLogging()
{
    // A logger that other code has set in the meantime is left in place.
    if (kiv_logger_get() == &s_forwardingLogger)
        kiv_logger_set(nullptr);
    s_currentCrtLogSystem.store(nullptr);
    // The local reference keeps the object alive through the pause, for callbacks that loaded the
    // pointer before it was cleared.
    std::shared_ptr<CRTLogSystemInterface> released = std::move(s_installedCrtLogSystem);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    released.reset();
}
} // namespace Logging
} // namespace Utils
} // namespace Kiv
