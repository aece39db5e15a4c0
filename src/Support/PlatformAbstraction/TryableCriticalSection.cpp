// TryableCriticalSection over the recursive mutex's try-lock, with the fatal failure policy of its base.
#include "Support/PlatformAbstraction/TryableCriticalSection.h"

#include "Support/Assertions.h"

#include <cerrno>

namespace Ovrin
{
namespace Support
{
bool TryableCriticalSection::TryEnter() const
{
    const int result = pthread_mutex_trylock(GetMutex());
    if (EBUSY == result)
        return false;
    OVRIN_ABORT_ASSERT(0 == result);
    return true;
}
} // namespace Support
} // namespace Ovrin
