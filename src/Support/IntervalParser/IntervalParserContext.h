// IntervalParserContext: what the grammar's actions see of a parse: the data being filled and the quoted text.
#pragma once

#include "Support/IntervalParser/IntervalData.h"

#include <optional>
#include <span>

namespace Ovrin
{
namespace Support
{
class IntervalParserContext
{
public:
    /// The data being filled; set only while a parse runs.
    IntervalData* m_intervalData = nullptr;

    /// The quoted text without its quotes, once the grammar has read it.
    std::optional<std::span<const char>> m_intervalString;

    /// The data being filled; outside a parse the assertion exception "m_intervalData".
    IntervalData& GetIntervalData();

    /// Records the quoted token without its first and last character. The token must be a quoted text seen for the
    /// first time in this parse (assertion exceptions otherwise).
    void OnIntervalStringParsed(std::span<const char> in_intervalString);
};
} // namespace Support
} // namespace Ovrin
