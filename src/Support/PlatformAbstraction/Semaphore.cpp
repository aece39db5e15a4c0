// Semaphore over a POSIX unnamed semaphore (process-private).
#include "Support/PlatformAbstraction/Semaphore.h"

#include <cerrno>

namespace Ovrin
{
namespace Support
{
// Wraps a process-private POSIX semaphore that starts at 0, so each unit taken by Down was first
// added by Up, also for the constructor with an initial count.
Semaphore::Semaphore()
{
    sem_init(&m_semaphore, 0, 0);
}

Semaphore::Semaphore(unsigned int in_initialCount) : Semaphore()
{
    for (unsigned int i = 0; i < in_initialCount; ++i)
        Up();
}

Semaphore::~Semaphore()
{
    sem_destroy(&m_semaphore);
}

void Semaphore::Up() const
{
    sem_post(&m_semaphore);
}

int Semaphore::GetCount() const
{
    int count = 0;
    sem_getvalue(&m_semaphore, &count);
    return count;
}

bool Semaphore::Down() const
{
    for (;;)
    {
        if (0 == sem_wait(&m_semaphore))
            return true;
        // A signal handler can interrupt the wait without lowering the count, so EINTR waits
        // again.
        if (EINTR != errno)
            return false;
    }
}
} // namespace Support
} // namespace Ovrin
