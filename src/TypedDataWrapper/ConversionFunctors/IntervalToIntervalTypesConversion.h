// IntervalToIntervalTypesConversion: an SQL interval value re-expressed in the fields of a C interval type of its
// family (year-month or day-time), by one engine over the interval kinds table.
#pragma once

#include "Support/PlatformAbstraction/NumberConverter.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"
#include "TypedDataWrapper/IntervalKindTraits.h"

#include <sqltypes.h>

#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace Support
{
class IConversionListener;

/// The two interval families: a conversion never crosses from one to the other.
constexpr bool IsYearMonthIntervalKind(const IntervalKindTraits& in_kind)
{
    return TDW_SQL_INTERVAL_YEAR == in_kind.sqlType || TDW_SQL_INTERVAL_MONTH == in_kind.sqlType ||
           TDW_SQL_INTERVAL_YEAR_TO_MONTH == in_kind.sqlType;
}

/// A SQL interval type and a C interval type of the same family.
constexpr bool IsSameIntervalFamily(TDWType in_source, TDWType in_target)
{
    return in_source >= TDW_SQL_INTERVAL_DAY && in_source <= TDW_SQL_INTERVAL_YEAR_TO_MONTH &&
           in_target >= TDW_C_INTERVAL_DAY && in_target <= TDW_C_INTERVAL_YEAR_TO_MONTH &&
           IsYearMonthIntervalKind(IntervalKindOf(in_source)) == IsYearMonthIntervalKind(IntervalKindOf(in_target));
}

namespace Impl
{
/// The units of the fields of each family, coarsest first (in months, in seconds), and the slot of each in the
/// fields of SQL_INTERVAL_STRUCT (year and month; day, hour, minute, second).
inline constexpr std::uint64_t YEAR_MONTH_UNITS[] = {12, 1};
inline constexpr std::uint64_t DAY_TIME_UNITS[] = {86400, 3600, 60, 1};

/// The slot of a kind's leading field.
constexpr unsigned int LeadingSlot(const IntervalKindTraits& in_kind)
{
    switch (in_kind.sqlType)
    {
    case TDW_SQL_INTERVAL_MONTH:
    case TDW_SQL_INTERVAL_HOUR:
    case TDW_SQL_INTERVAL_HOUR_TO_MINUTE:
    case TDW_SQL_INTERVAL_HOUR_TO_SECOND:
        return 1;
    case TDW_SQL_INTERVAL_MINUTE:
    case TDW_SQL_INTERVAL_MINUTE_TO_SECOND:
        return 2;
    case TDW_SQL_INTERVAL_SECOND:
        return 3;
    default:
        return 0;
    }
}

/// The unit of a slot in the kind's family.
constexpr std::uint64_t SlotUnit(const IntervalKindTraits& in_kind, unsigned int in_slot)
{
    return IsYearMonthIntervalKind(in_kind) ? YEAR_MONTH_UNITS[in_slot] : DAY_TIME_UNITS[in_slot];
}

void PostFractionalTruncation(bool in_isNegative, IConversionListener& in_listener);
void PostIntervalFieldOverflow(bool in_isNegative, IConversionListener& in_listener);
void PostNumericOutOfRange(bool in_isNegative, IConversionListener& in_listener);
} // namespace Impl

class IntervalToIntervalTypesConversion
{
public:
    /// The fraction rule of the kinds with seconds on both sides: the fraction at precision p rescaled to precision
    /// q (both clamped to 0..9): cut (never rounded) with 01S07 when a non-zero part goes, or multiplied.
    static std::uint32_t CheckAndSetFraction(std::uint32_t in_fraction, std::int16_t in_sourcePrecision,
                                             std::int16_t in_targetPrecision, bool in_isNegative,
                                             IConversionListener& in_listener);

    /// The same rescaling without a result: io_cut is set when a non-zero part goes.
    static std::uint32_t RescaleFraction(std::uint32_t in_fraction, std::int16_t in_sourcePrecision,
                                         std::int16_t in_targetPrecision, bool& io_cut);

    /// Converts the SQL interval of kind S at in_source into the SQL_INTERVAL_STRUCT of C kind C at io_target
    /// (when not null): the length becomes 28; the value in months or seconds (64 bits) is carried into the
    /// target's leading field and split into its later fields; a dropped remainder (or a fraction the target cannot
    /// hold) posts 01S07, ROUNDED_DOWN or, for a negative value, ROUNDED_UP; both kinds with seconds rescale the
    /// fraction; a leading value of more digits than in_leadingPrecision (signed: 0 or less rejects every value) or
    /// above 4,294,967,295 posts 22015, TOO_LARGE or TOO_SMALL, instead of the warning (one result a value). The
    /// structure is written whole in every case, every byte it does not name zero; a leading value beyond 32 bits is
    /// stored as 4,294,967,295.
    template <TDWType S, TDWType C>
    static void Convert(const void* in_source, void* io_target, long& io_length, std::int32_t in_leadingPrecision,
                        std::int16_t in_sourcePrecision, std::int16_t in_targetPrecision,
                        IConversionListener& in_listener)
    {
        static_assert(IsSameIntervalFamily(S, C), "a conversion within one interval family");
        constexpr const IntervalKindTraits& source = IntervalKindOf(S);
        constexpr const IntervalKindTraits& target = IntervalKindOf(C);
        constexpr unsigned int sourceSlot = Impl::LeadingSlot(source);
        constexpr unsigned int targetSlot = Impl::LeadingSlot(target);
        io_length = sizeof(SQL_INTERVAL_STRUCT);
        const IntervalFields value = ReadIntervalFields(source, in_source);
        std::uint64_t total = 0;
        for (unsigned int i = 0; i <= source.followingFields; ++i)
            total += value.fields[i] * Impl::SlotUnit(source, sourceSlot + i);
        std::uint32_t slots[5] = {};
        const std::uint64_t leading = total / Impl::SlotUnit(target, targetSlot);
        std::uint64_t rest = total % Impl::SlotUnit(target, targetSlot);
        slots[targetSlot] = leading > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(leading);
        for (unsigned int i = 1; i <= target.followingFields; ++i)
        {
            slots[targetSlot + i] = static_cast<std::uint32_t>(rest / Impl::SlotUnit(target, targetSlot + i));
            rest %= Impl::SlotUnit(target, targetSlot + i);
        }
        const bool overflow = static_cast<std::int64_t>(
                                  NumberConverter::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(leading)) >
                                  in_leadingPrecision ||
                              leading > 0xFFFFFFFFull;
        bool cut = 0 != rest || (source.hasSeconds && !target.hasSeconds && 0 != value.fraction);
        if constexpr (source.hasSeconds && target.hasSeconds)
            slots[4] = RescaleFraction(value.fraction, in_sourcePrecision, in_targetPrecision, cut);
        // One result for the value, as a single value's conversion keeps one: the overflow, else the cut.
        if (overflow)
            Impl::PostIntervalFieldOverflow(value.isNegative, in_listener);
        else if (cut)
            Impl::PostFractionalTruncation(value.isNegative, in_listener);
        if (!io_target)
            return;
        SQL_INTERVAL_STRUCT structure;
        std::memset(&structure, 0, sizeof structure);
        structure.interval_type = static_cast<SQLINTERVAL>(target.sqlIsCode);
        structure.interval_sign = value.isNegative ? 1 : 0;
        std::memcpy(&structure.intval, slots, sizeof slots);
        std::memcpy(io_target, &structure, sizeof structure);
    }
};

static_assert(sizeof(SQL_INTERVAL_STRUCT) == 28 && 8 == offsetof(SQL_INTERVAL_STRUCT, intval) &&
                  sizeof(SQL_INTERVAL_STRUCT::intval) == 5 * sizeof(std::uint32_t),
              "the interval structure: type, sign, padding, five 32-bit fields");
} // namespace Support
} // namespace Ovrin
