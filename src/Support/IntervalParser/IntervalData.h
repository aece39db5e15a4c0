// IntervalType and IntervalData: the kinds of SQL interval and what the interval-literal parser reports of a literal.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace Ovrin
{
namespace Support
{
/// The interval kinds as the parser and the interval converters number them; single fields use the same codes.
enum IntervalType : std::int32_t
{
    INTERVAL_TYPE_NONE = -1, // no qualifier, or a start and end field that name no kind
    INTERVAL_TYPE_MONTH = 0,
    INTERVAL_TYPE_YEAR = 1,
    INTERVAL_TYPE_YEAR_TO_MONTH = 2,
    INTERVAL_TYPE_DAY = 3,
    INTERVAL_TYPE_HOUR = 4,
    INTERVAL_TYPE_MINUTE = 5,
    INTERVAL_TYPE_SECOND = 6,
    INTERVAL_TYPE_DAY_TO_HOUR = 7,
    INTERVAL_TYPE_DAY_TO_MINUTE = 8,
    INTERVAL_TYPE_DAY_TO_SECOND = 9,
    INTERVAL_TYPE_HOUR_TO_MINUTE = 10,
    INTERVAL_TYPE_HOUR_TO_SECOND = 11,
    INTERVAL_TYPE_MINUTE_TO_SECOND = 12
};

/// Filled by a parse.
struct IntervalData
{
    IntervalType m_intervalType = INTERVAL_TYPE_NONE;

    /// The text between the quotes (a doubled quote stays doubled); empty unless the parse succeeded. It points into
    /// the parser's own buffer and stays valid until that parser parses again or is destroyed.
    std::optional<std::span<const char>> m_intervalValue;

    bool m_isNegative = false;               // a minus sign stands before the quoted text
    std::uint32_t m_leadingPrecision = 2;    // the leading-field precision
    std::uint16_t m_fractionalPrecision = 6; // the fractional-seconds precision
    bool m_hasLeadingPrecision = false;      // the leading precision was written
    bool m_hasFractionalPrecision = false;   // the fractional precision was written
};
} // namespace Support
} // namespace Ovrin
