// Semaphore: a counting semaphore.
#pragma once

#include <semaphore.h>

namespace Ovrin
{
namespace Support
{
class Semaphore
{
public:
    /// Count 0.
    Semaphore();

    /// Count in_initialCount (raised once per unit).
    explicit Semaphore(unsigned int in_initialCount);
    ~Semaphore();

    /// Raises the count by one, waking one waiter if any.
    void Up() const;

    /// Waits without limit until it can lower the count; false only when the platform wait fails.
    bool Down() const;

    /// The count at this moment (a moment later it may have changed): for checks of a protocol that keeps it known.
    int GetCount() const;

    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

private:
    mutable sem_t m_semaphore;
};
} // namespace Support
} // namespace Ovrin
