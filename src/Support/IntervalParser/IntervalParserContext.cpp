// IntervalParserContext: the grammar actions' access to the data being filled.
#include "Support/IntervalParser/IntervalParserContext.h"

#include "Support/Assertions.h"

namespace Ovrin
{
namespace Support
{
IntervalData& IntervalParserContext::GetIntervalData()
{
    OVRIN_ASSERT(m_intervalData);
    return *m_intervalData;
}

void IntervalParserContext::OnIntervalStringParsed(std::span<const char> in_intervalString)
{
    OVRIN_ASSERT(in_intervalString.data());
    OVRIN_ASSERT(!m_intervalString);
    OVRIN_ASSERT(in_intervalString.size() >= 2);
    OVRIN_ASSERT(('\'' == in_intervalString[0]) && ('\'' == in_intervalString[in_intervalString.size() - 1]));
    m_intervalString = in_intervalString.subspan(1, in_intervalString.size() - 2);
}
} // namespace Support
} // namespace Ovrin
