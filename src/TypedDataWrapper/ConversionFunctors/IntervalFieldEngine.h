// IntervalFieldEngine: the fields of one interval re-expressed in the fields of another kind of its family, unit by
// unit (the same field copied, a coarser leading field split, finer leading fields carried into a sum), with the
// policies of the conversions that use it written as rows of one table.
#pragma once

#include "TypedDataWrapper/IntervalKindTraits.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
/// What becomes of the source fields finer than the target's last field.
enum class FinerFieldRule : std::uint8_t
{
    LOST,      // each is a lost part when it is not zero
    CARRIED_UP // each adds its whole units of the target's last field to it; its remainder is a lost part
};

/// The conversions that map interval fields, one policy row each.
enum class IntervalFieldPolicyRow : std::uint8_t
{
    C_PARAMETER, // C interval parameters to SQL intervals
    SQL_VALUE,   // SQL intervals to SQL intervals
    TEXT_RECORD, // the fields read from interval text to SQL intervals
    COUNT
};

struct IntervalFieldPolicy
{
    IntervalFieldPolicyRow row;
    FinerFieldRule finer;
    bool normalise; // each later target field keeps its remainder and carries its whole units into the coarser one
};

// clang-format off
inline constexpr IntervalFieldPolicy INTERVAL_FIELD_POLICIES[] = {
    // Trailing fields are copied as they stand: a minute of 75 stays 75.
    {.row = IntervalFieldPolicyRow::C_PARAMETER, .finer = FinerFieldRule::LOST, .normalise = false},
    {.row = IntervalFieldPolicyRow::SQL_VALUE, .finer = FinerFieldRule::LOST, .normalise = false},
    // Text fields carry: "1:75" into HOUR TO MINUTE is 2:15, and a minute of 120 into HOUR is 2 hours.
    {.row = IntervalFieldPolicyRow::TEXT_RECORD, .finer = FinerFieldRule::CARRIED_UP, .normalise = true},
};
// clang-format on

constexpr bool CheckIntervalFieldPolicies()
{
    for (int i = 0; i < static_cast<int>(IntervalFieldPolicyRow::COUNT); ++i)
    {
        if (static_cast<int>(INTERVAL_FIELD_POLICIES[i].row) != i)
            return false;
    }
    return sizeof(INTERVAL_FIELD_POLICIES) / sizeof(INTERVAL_FIELD_POLICIES[0]) ==
           static_cast<std::size_t>(IntervalFieldPolicyRow::COUNT);
}
static_assert(CheckIntervalFieldPolicies(), "one policy per conversion, in row order");

constexpr const IntervalFieldPolicy& IntervalFieldPolicyOf(IntervalFieldPolicyRow in_row)
{
    return INTERVAL_FIELD_POLICIES[static_cast<int>(in_row)];
}

/// An interval's fields by slot of its family (day, hour, minute, second; year, month), in 64 bits.
struct IntervalSlotValues
{
    std::uint64_t slots[4] = {};
};

/// What the engine made of a source for a target kind.
struct IntervalFieldMapping
{
    IntervalSlotValues target; // the target kind's fields by slot, the leading one possibly beyond 32 bits
    bool carried = false;      // the target's leading unit is finer than the source's: its field is a sum
    bool lostPart = false;     // a non-zero part that the target cannot hold

    /// The target's leading field.
    std::uint64_t Leading(const IntervalKindTraits& in_target) const;
};

/// Maps the source fields (of kind in_source, the slots outside it zero) onto the fields of in_target, of the same
/// family (assertion exception otherwise):
///   - the target's leading unit equal to or finer than the source's: its field is the sum of the source fields from
///     the source's leading one down to that unit, each in that unit (formed in 64 bits, so it never wraps);
///   - coarser: the source's leading field is split among the target fields down to its own unit, each taking the
///     whole units that remain; a remainder below the target's last field is a lost part;
///   - the source's further fields add to the target fields of the same slot;
///   - fields finer than the target's last field follow in_policy.finer; a non-zero fraction (in_fractionNonZero)
///     is a lost part when the target has no seconds;
///   - with in_policy.normalise the target's later fields carry into the coarser ones last.
IntervalFieldMapping MapIntervalFields(const IntervalKindTraits& in_source, const IntervalKindTraits& in_target,
                                       const IntervalSlotValues& in_fields, bool in_fractionNonZero,
                                       const IntervalFieldPolicy& in_policy);
/// Whether an interval field of the magnitude and sign fits the integer type T: on the positive side up to T's
/// largest value, on the negative side (a zero included) up to the magnitude of T's smallest, never for an unsigned T.
template <typename T> constexpr bool IntervalFieldFitsInteger(std::uint64_t in_magnitude, bool in_isNegative)
{
    static_assert(std::is_integral_v<T>, "an integer type");
    if (!in_isNegative)
        return in_magnitude <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    return std::is_signed_v<T> && in_magnitude <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1;
}

/// Writes the whole SQL interval value of the kind at out_target (any alignment): the target slots' fields in order
/// (cut to 32 bits), the fraction after the seconds for the kinds with seconds, the sign byte and zero padding.
void StoreSqlIntervalValue(const IntervalKindTraits& in_kind, const IntervalSlotValues& in_fields,
                           std::uint32_t in_fraction, bool in_isNegative, void* out_target);
} // namespace Support
} // namespace Ovrin
