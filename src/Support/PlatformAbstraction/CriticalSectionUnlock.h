// CriticalSectionUnlock: leaves a held critical section for the scope and enters it again at the end.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"

namespace Ovrin
{
namespace Support
{
class CriticalSectionUnlock
{
public:
    /// The caller holds the section (once).
    explicit CriticalSectionUnlock(const CriticalSection& in_criticalSection) : m_criticalSection(in_criticalSection)
    {
        m_criticalSection.Leave();
    }

    /// Enters again, also while unwinding.
    ~CriticalSectionUnlock() { m_criticalSection.Enter(); }

    CriticalSectionUnlock(const CriticalSectionUnlock&) = delete;
    CriticalSectionUnlock& operator=(const CriticalSectionUnlock&) = delete;

private:
    const CriticalSection& m_criticalSection;
};
} // namespace Support
} // namespace Ovrin
