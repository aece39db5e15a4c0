// CriticalSection over a recursive POSIX mutex with the fatal failure policy.
#include "Support/PlatformAbstraction/CriticalSection.h"

#include "Support/Assertions.h"
#include "Support/ovrin_throw.h"
#include "Support/qel-tools/crt.h"

#include <cerrno>
#include <new>
#include <stdexcept>

namespace Ovrin
{
namespace Support
{
namespace
{
/// The process-wide recursive mutex attribute, created on first use and destroyed at exit.
class PThreadMutexAttr
{
public:
    PThreadMutexAttr()
    {
        const int result = pthread_mutexattr_init(&m_attr);
        if (ENOMEM == result)
            OVRIN_THROW(std::bad_alloc());
        OVRIN_ASSERT_MSG(0 == result, "pthread_mutexattr_init() failed: (%d)", result);
        // The type is set after init, since init resets the attribute to defaults.
        // PTHREAD_MUTEX_RECURSIVE lets the owning thread Enter again; with a normal mutex the
        // second Enter would deadlock.
        OVRIN_ABORT_ASSERT(!pthread_mutexattr_settype(&m_attr, PTHREAD_MUTEX_RECURSIVE));
    }

    ~PThreadMutexAttr() { OVRIN_ABORT_ASSERT(!pthread_mutexattr_destroy(&m_attr)); }

    const pthread_mutexattr_t* Get() const { return &m_attr; }

private:
    pthread_mutexattr_t m_attr;
};

const PThreadMutexAttr& GetRecursiveAttribute()
{
    // A function-local static is built once even when several threads make their first
    // CriticalSection together. If its constructor throws, the next call tries again.
    static const PThreadMutexAttr s_attr;
    return s_attr;
}
} // namespace

CriticalSection::CriticalSection()
{
    const int result = pthread_mutex_init(&m_criticalSection, GetRecursiveAttribute().Get());
    // ENOMEM becomes std::bad_alloc; another code, such as EAGAIN, becomes a std::runtime_error
    // carrying its number and text. A throwing constructor skips the destructor, so no
    // uninitialized mutex is destroyed.
    if (ENOMEM == result)
        OVRIN_THROW(std::bad_alloc());
    if (result)
    {
        OVRIN_THROW(std::runtime_error("Ovrin::Support::CriticalSection::CriticalSection(): pthread_mutex_init() failed: (" +
                                       std::to_string(result) + ") " + ovrin_strerror(result)));
    }
}

CriticalSection::~CriticalSection()
{
    OVRIN_ABORT_ASSERT(!pthread_mutex_destroy(&m_criticalSection));
}

void CriticalSection::AbortUnlockFailure()
{
    // The text repeats the failed check in Leave by hand, so change both together. The function is
    // declared noreturn, so control must not run off its end.
    OVRIN_ABORT("Assertion Failed: %s", "!pthread_mutex_unlock(&m_criticalSection)");
    OvrinFastFail();
}

void CriticalSection::AbortLockFailure()
{
    OVRIN_ABORT("Assertion Failed: %s", "!pthread_mutex_lock(&m_criticalSection)");
    OvrinFastFail();
}
} // namespace Support
} // namespace Ovrin
