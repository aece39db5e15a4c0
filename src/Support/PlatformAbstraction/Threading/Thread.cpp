// Thread over POSIX threads.
#include "Support/PlatformAbstraction/Threading/Thread.h"

#include "Support/ComponentId.h"
#include "Support/Exceptions/ProductException.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/CriticalSectionUnlock.h"
#include "Support/SupportMessageKeys.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"
#include "Support/qel-tools/crt.h"
#include "Support/qel-tools/errname.h"

#include <unistd.h>

namespace Ovrin
{
namespace Support
{
INotifiable::~INotifiable() = default;

Thread::Thread(INotifiable* in_notifiable)
    : m_thread(0), m_notifiable(in_notifiable), m_isJoining(false), m_isRunning(false)
{
}

Thread::~Thread()
{
    Join();
}

void Thread::DoStop()
{
}

void Thread::Start()
{
    {
        CriticalSectionLock lock(m_lock);
        if (m_isRunning)
            OVRIN_THROW(ProductException(Msg::Support::ThreadAlreadyStarted));
    }
    Join(); // a finished body's thread, if it was not joined yet

    CriticalSectionLock lock(m_lock);
    if (m_isRunning)
        OVRIN_THROW(ProductException(Msg::Support::ThreadAlreadyStarted));
    m_isRunning = true;
    const int result = pthread_create(&m_thread, nullptr, &Thread::StartThreadFunction, this);
    if (result)
    {
        m_isRunning = false;
        m_thread = 0;
        OVRIN_THROW(ProductException(
            QEL_LOCALIZABLE_DIAG1(SUPPORT_ERROR, Msg::Support::ThreadCreationFailed, ovrin_strerror(result))));
    }
}

void* Thread::StartThreadFunction(void* in_thread)
{
    OVRIN_ABORT_ASSERT(in_thread);
    static_cast<Thread*>(in_thread)->Execute();
    return nullptr;
}

void Thread::Execute()
{
    try
    {
        DoExecute();
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
    INotifiable* notifiable;
    {
        CriticalSectionLock lock(m_lock);
        m_isRunning = false;
        notifiable = m_notifiable;
    }
    if (notifiable)
        notifiable->Notify();
}

void Thread::Join()
{
    CriticalSectionLock lock(m_lock);
    if (m_isJoining || 0 == m_thread)
        return;
    m_isJoining = true;
    const pthread_t thread = m_thread;
    {
        CriticalSectionUnlock unlock(m_lock);
        if (const int result = pthread_join(thread, nullptr))
            OVRIN_ABORT("pthread_join() failed: (%d) %s", result, errname(result));
    }
    m_thread = 0;
    m_isJoining = false;
}

unsigned int Thread::GetThreadId()
{
    return static_cast<unsigned int>(gettid());
}
} // namespace Support
} // namespace Ovrin
