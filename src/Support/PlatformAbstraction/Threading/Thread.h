// Thread: one POSIX thread whose body is a virtual operation of a subclass; INotifiable.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"

#include <pthread.h>

namespace Ovrin
{
namespace Support
{
/// Told on the thread itself after its body has ended.
class INotifiable
{
public:
    virtual ~INotifiable();
    virtual void Notify() = 0;
};

class Thread
{
public:
    /// No thread yet; in_notifiable (may be null, not owned) is told when the body has finished.
    explicit Thread(INotifiable* in_notifiable = nullptr);

    /// Joins the thread.
    virtual ~Thread();

    /// Runs DoExecute on a new joinable thread. Throws ProductException "ThreadAlreadyStarted" while the body runs
    /// and "ThreadCreationFailed" (with the system's error text) when no thread can be created. A thread whose body
    /// has returned may be started again; the previous thread is joined first.
    void Start();

    /// Waits for the thread; returns at once when there is none or another thread is joining it.
    void Join();

    /// The kernel's id of the calling thread (the number written into log lines).
    static unsigned int GetThreadId();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

protected:
    /// The body. An exception that escapes it is traced and swallowed.
    virtual void DoExecute() = 0;

    /// Does nothing here.
    virtual void DoStop();

private:
    static void* StartThreadFunction(void* in_thread);
    void Execute();

    CriticalSection m_lock;
    pthread_t m_thread;          // 0: no thread to join
    INotifiable* m_notifiable;
    bool m_isJoining;
    bool m_isRunning;
};
} // namespace Support
} // namespace Ovrin
