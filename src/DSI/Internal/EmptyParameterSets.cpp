// The empty parameter set, its iterator and status set.
#include "DSI/Internal/EmptyParameterSets.h"

#include "Support/Assertions.h"

namespace Ovrin
{
namespace DSI
{
// Lets a statement without parameters run through the same interfaces as one with parameter sets.
// The iterator yields itself once with no parameter sources, and the status set keeps a single
// value that SetStatus overwrites and GetStatus reads back.
IParameterSet::~IParameterSet() = default;

IParameterSetIter::~IParameterSetIter() = default;

IParameterSetStatusSet::~IParameterSetStatusSet() = default;

namespace Internal
{
EmptyParameterSet::~EmptyParameterSet() = default;

void EmptyParameterSet::GetParamSources(std::vector<IParameterSource*>& out_sources)
{
    out_sources.clear();
}

EmptyParamSetIter::~EmptyParamSetIter() = default;

bool EmptyParamSetIter::Next()
{
    // The flag is never reset, so an iterator serves one pass only.
    if (m_started)
        return false;
    m_started = true;
    return true;
}

EmptyParamSetStatusSet::~EmptyParamSetStatusSet() = default;

DSIParamSetStatus EmptyParamSetStatusSet::GetStatus(std::uint64_t in_statusIndex)
{
    // Set numbers start at 1, so 0 is refused too.
    OVRIN_ASSERT(in_statusIndex == 1);
    return m_status;
}

void EmptyParamSetStatusSet::SetStatus(std::uint64_t in_statusIndex, DSIParamSetStatus in_status)
{
    OVRIN_ASSERT(in_statusIndex == 1);
    m_status = in_status;
}
} // namespace Internal
} // namespace DSI
} // namespace Ovrin
