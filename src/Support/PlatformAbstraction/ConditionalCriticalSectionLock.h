// ConditionalCriticalSectionLock: enters a critical section for the scope only when told to.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"

namespace Ovrin
{
namespace Support
{
class ConditionalCriticalSectionLock
{
public:
    /// Enters only when in_take is true.
    ConditionalCriticalSectionLock(const CriticalSection& in_criticalSection, bool in_take)
        : m_criticalSection(in_criticalSection), m_entered(in_take)
    {
        if (m_entered)
            m_criticalSection.Enter();
    }

    /// Leaves only if it entered.
    ~ConditionalCriticalSectionLock()
    {
        if (m_entered)
            m_criticalSection.Leave();
    }

    ConditionalCriticalSectionLock(const ConditionalCriticalSectionLock&) = delete;
    ConditionalCriticalSectionLock& operator=(const ConditionalCriticalSectionLock&) = delete;

private:
    const CriticalSection& m_criticalSection;
    bool m_entered;
};
} // namespace Support
} // namespace Ovrin
