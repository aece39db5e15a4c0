// CriticalSectionLock: enters a critical section for the lifetime of the scope.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"

namespace Ovrin
{
namespace Support
{
class CriticalSectionLock
{
public:
    explicit CriticalSectionLock(const CriticalSection& in_criticalSection) : m_criticalSection(in_criticalSection)
    {
        m_criticalSection.Enter();
    }

    /// Leaves the section, also while unwinding; a failing unlock ends the process.
    ~CriticalSectionLock() { m_criticalSection.Leave(); }

    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    const CriticalSection& m_criticalSection;
};
} // namespace Support
} // namespace Ovrin
