// TryableCriticalSection: a critical section that can also be entered only when no other thread holds it.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"

namespace Ovrin
{
namespace Support
{
class TryableCriticalSection : public CriticalSection
{
public:
    /// Enters without waiting when no other thread holds the section (its owner enters again); false when another
    /// thread holds it. A true answer needs a matching Leave.
    bool TryEnter() const;
};
} // namespace Support
} // namespace Ovrin
