// The test-step hook: a thread-specific step context from the host process, used through step_at.
#include "Support/StepUtilities.h"

#include "Support/PlatformAbstraction/SharedLibrary.h"
#include "Support/qel-tools/ident.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <atomic>
#include <pthread.h>

namespace Ovrin
{
namespace Support
{
namespace
{
typedef pthread_key_t* (*StepKeyFunction)();

std::atomic<pthread_key_t*> s_stepKey{nullptr};
std::atomic<bool> s_stepsEnabled{false};
} // namespace

void StepUtilities::GetStepKey()
{
#ifdef OVRIN_ENABLE_STEP_HOOK
    // Looked up in the running program, without failing when absent.
    if (void* symbol = SharedLibrary::GetSymbolFromProcess("Ovrin_GetStepKey", false, nullptr))
    {
        s_stepKey.store(reinterpret_cast<StepKeyFunction>(symbol)(), std::memory_order_release);
        s_stepsEnabled.store(nullptr != s_stepKey.load(std::memory_order_acquire), std::memory_order_release);
        return;
    }
#endif
    OVRIN_TRACE(2, "can't get Ovrin_stepKey");
    s_stepsEnabled.store(false, std::memory_order_release);
}

void StepUtilities::SendStepMessage(const char* in_message)
{
    if (!s_stepsEnabled.load(std::memory_order_acquire))
        return;
    pthread_key_t* key = s_stepKey.load(std::memory_order_acquire);
    step_at(pthread_getspecific(*key), in_message);
}

bool StepUtilities::IsEnabled()
{
    return s_stepsEnabled.load(std::memory_order_acquire);
}
} // namespace Support
} // namespace Ovrin
