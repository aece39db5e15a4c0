// RWLock over a POSIX reader-writer lock with the fatal failure policy.
#include "Support/PlatformAbstraction/RWLock.h"

#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"

#include <new>

namespace Ovrin
{
namespace Support
{
RWLock::RWLock()
{
    if (pthread_rwlock_init(&m_lock, nullptr))
    {
        OVRIN_TRACE(1, "pthread_rwlock_init() failed:");
        OVRIN_THROW(std::bad_alloc());
    }
}

RWLock::~RWLock()
{
    if (const int result = pthread_rwlock_destroy(&m_lock))
        OVRIN_ABORT("pthread_rwlock_destroy() failed with %d", result);
}

void RWLock::AbortOnFailure(const char* in_call, int in_error)
{
    OVRIN_ABORT("%s() failed with %d", in_call, in_error);
    OvrinFastFail();
}
} // namespace Support
} // namespace Ovrin
