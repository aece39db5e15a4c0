// VUDServerInterval: the readers of the four IntervalStyles' texts, the interval structures made of their value, and
// the converters of interval columns into the C interval types.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDServerInterval.h"

#include "DSI/SqlToCBulkBuilders.h"
#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/QelSqlToCConverter.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>
#include <iterator>
#include <string_view>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
constexpr std::int64_t USECS_PER_SECOND = 1000000;
constexpr std::int64_t USECS_PER_MINUTE = 60 * USECS_PER_SECOND;
constexpr std::int64_t USECS_PER_HOUR = 60 * USECS_PER_MINUTE;
constexpr std::int64_t USECS_PER_DAY = 24 * USECS_PER_HOUR;
constexpr std::int64_t DAYS_PER_MONTH = 30;        // the service's measure of a month against days
constexpr unsigned int SERVER_FRACTION_DIGITS = 6; // microseconds
constexpr std::uint64_t LARGEST_LEADING_FIELD = 999999999;

/// Sums of fields are formed in 128 bits: a value's parts fit 64 bits only once every field of them is added (the
/// time of "@ 2562047788 hours 54.775808 secs ago" exceeds them before "ago" negates it).
using Wide = __int128;

/// What a text has said so far of the months, days and microseconds.
struct Sums
{
    Wide months = 0;
    Wide days = 0;
    Wide microseconds = 0;
};

/// io_value * in_factor + in_addend, false when that leaves 64 bits.
bool MultiplyAdd(std::int64_t& io_value, std::int64_t in_factor, std::int64_t in_addend)
{
    return !__builtin_mul_overflow(io_value, in_factor, &io_value) &&
           !__builtin_add_overflow(io_value, in_addend, &io_value);
}

/// The text still to read.
struct Text
{
    const char* at;
    const char* end;

    bool Done() const { return at == end; }
    bool Next(char in_c) const { return at != end && *at == in_c; }
    bool NextIsDigit() const { return at != end && *at >= '0' && *at <= '9'; }

    bool Take(char in_c)
    {
        if (!Next(in_c))
            return false;
        ++at;
        return true;
    }

    bool TakeWord(std::string_view in_word)
    {
        if (static_cast<std::size_t>(end - at) < in_word.size() || 0 != std::memcmp(at, in_word.data(), in_word.size()))
            return false;
        at += in_word.size();
        return true;
    }

    /// "+" or "-": -1 after a minus, else 1.
    std::int64_t TakeSign()
    {
        if (Take('-'))
            return -1;
        (void)Take('+');
        return 1;
    }

    /// One or more digits as a number of 64 bits; out_count counts them.
    bool TakeDigits(std::int64_t& out_value, unsigned int* out_count = nullptr)
    {
        if (!NextIsDigit())
            return false;
        out_value = 0;
        unsigned int count = 0;
        for (; NextIsDigit(); ++at, ++count)
        {
            if (!MultiplyAdd(out_value, 10, *at - '0'))
                return false;
        }
        if (out_count)
            *out_count = count;
        return true;
    }

    /// Exactly two digits below in_limit.
    bool TakeTwoDigits(std::int64_t in_limit, std::int64_t& out_value)
    {
        unsigned int count = 0;
        return TakeDigits(out_value, &count) && 2 == count && out_value < in_limit;
    }

    /// A signed whole number.
    bool TakeNumber(std::int64_t& out_value)
    {
        const std::int64_t sign = TakeSign();
        if (!TakeDigits(out_value))
            return false;
        out_value *= sign;
        return true;
    }

    /// Seconds and one to six fraction digits after a point, in microseconds (unsigned).
    bool TakeSeconds(std::int64_t in_seconds, std::int64_t& out_microseconds)
    {
        out_microseconds = in_seconds;
        if (!MultiplyAdd(out_microseconds, USECS_PER_SECOND, 0))
            return false;
        if (!Take('.'))
            return true;
        std::int64_t fraction = 0;
        unsigned int digits = 0;
        if (!TakeDigits(fraction, &digits) || digits > SERVER_FRACTION_DIGITS)
            return false;
        for (; digits < SERVER_FRACTION_DIGITS; ++digits)
            fraction *= 10;
        return !__builtin_add_overflow(out_microseconds, fraction, &out_microseconds);
    }

    /// A signed number of seconds with a fraction, in microseconds.
    bool TakeSignedSeconds(std::int64_t& out_microseconds)
    {
        const std::int64_t sign = TakeSign();
        std::int64_t seconds = 0;
        if (!TakeDigits(seconds) || !TakeSeconds(seconds, out_microseconds))
            return false;
        out_microseconds *= sign;
        return true;
    }

    /// hours:MM:SS[.f] without a sign, in microseconds.
    bool TakeClock(Wide& out_microseconds)
    {
        std::int64_t hours = 0, minutes = 0, seconds = 0, microseconds = 0;
        if (!TakeDigits(hours) || !Take(':') || !TakeTwoDigits(60, minutes) || !Take(':') ||
            !TakeTwoDigits(60, seconds) || !TakeSeconds(seconds, microseconds))
            return false;
        out_microseconds = Wide{hours} * USECS_PER_HOUR + Wide{minutes} * USECS_PER_MINUTE + microseconds;
        return true;
    }

    /// A whole unit word, singular or plural, before a blank or the end; nothing taken otherwise.
    bool TakeUnit(std::string_view in_unit)
    {
        const char* const start = at;
        if (TakeWord(in_unit))
        {
            (void)Take('s');
            if (Done() || Next(' '))
                return true;
        }
        at = start;
        return false;
    }

    /// Whether a sign stands here.
    bool NextIsSign() const { return Next('+') || Next('-'); }

    /// Whether the rest is exactly the word.
    bool IsExactly(std::string_view in_word) const
    {
        return static_cast<std::size_t>(end - at) == in_word.size() &&
               0 == std::memcmp(at, in_word.data(), in_word.size());
    }
};

/// Whether the text from here is a clock: a sign, digits and a colon.
bool StartsClock(Text in_text)
{
    (void)in_text.TakeSign();
    std::int64_t ignored = 0;
    return in_text.TakeDigits(ignored) && in_text.Next(':');
}

/// io_field += in_value * in_unit (no text has fields enough to leave 128 bits).
void AddUnits(Wide& io_field, std::int64_t in_value, std::int64_t in_unit)
{
    io_field += Wide{in_value} * in_unit;
}

/// The month, day and microsecond parts of the word units, in the order the texts write them.
struct WordUnit
{
    std::string_view word;
    Wide Sums::*part;
    std::int64_t scale;
};

/// The unit word at the text among in_units from io_next on (a text writes its units in the table's order, each
/// once); io_next then stands behind it. Null when none of them follows.
template <std::size_t N>
const WordUnit* TakeUnitInOrder(Text& io_text, const WordUnit (&in_units)[N], std::size_t& io_next)
{
    while (io_next < N && !io_text.TakeUnit(in_units[io_next].word))
        ++io_next;
    return io_next < N ? &in_units[io_next++] : nullptr;
}

/// IntervalStyle postgres: "[+-]N year(s)", "mon(s)", "day(s)" in that order, then a signed clock; at least one.
bool ReadPostgres(Text in_text, Sums& out_value)
{
    static constexpr WordUnit UNITS[] = {
        {"year", &Sums::months, 12}, {"mon", &Sums::months, 1}, {"day", &Sums::days, 1}};
    std::size_t nextUnit = 0;
    for (bool first = true;; first = false)
    {
        if (!first && !in_text.Take(' '))
            return false;
        if (StartsClock(in_text))
        {
            const std::int64_t sign = in_text.TakeSign();
            Wide clock = 0;
            if (!in_text.TakeClock(clock) || !in_text.Done())
                return false;
            out_value.microseconds = sign * clock;
            return true;
        }
        std::int64_t number = 0;
        if (!in_text.TakeNumber(number) || !in_text.Take(' '))
            return false;
        const WordUnit* unit = TakeUnitInOrder(in_text, UNITS, nextUnit);
        if (unit == nullptr)
            return false;
        AddUnits(out_value.*unit->part, number, unit->scale);
        if (in_text.Done())
            return true;
    }
}

/// IntervalStyle postgres_verbose: "@", then " N unit" for years, months, days, hours, minutes and (with a fraction)
/// seconds in that order, " ago" negating them all; "@ 0" is zero.
bool ReadPostgresVerbose(Text in_text, Sums& out_value)
{
    static constexpr WordUnit UNITS[] = {{"year", &Sums::months, 12},
                                         {"mon", &Sums::months, 1},
                                         {"day", &Sums::days, 1},
                                         {"hour", &Sums::microseconds, USECS_PER_HOUR},
                                         {"min", &Sums::microseconds, USECS_PER_MINUTE},
                                         {"sec", &Sums::microseconds, 1}};
    if (in_text.IsExactly("@ 0"))
        return true;
    if (!in_text.TakeWord("@ "))
        return false;
    std::size_t nextUnit = 0;
    for (bool first = true; !in_text.Done(); first = false)
    {
        if (!first && !in_text.Take(' '))
            return false;
        if (!first && in_text.TakeWord("ago"))
        {
            if (!in_text.Done())
                return false;
            out_value.months = -out_value.months;
            out_value.days = -out_value.days;
            out_value.microseconds = -out_value.microseconds;
            return true;
        }
        // Seconds may have a fraction: every number is read so, in microseconds, and whole for the other units.
        std::int64_t microseconds = 0;
        if (!in_text.TakeSignedSeconds(microseconds) || !in_text.Take(' '))
            return false;
        const WordUnit* unit = TakeUnitInOrder(in_text, UNITS, nextUnit);
        if (unit == nullptr)
            return false;
        const bool seconds = 1 == unit->scale && &Sums::microseconds == unit->part;
        if (!seconds && 0 != microseconds % USECS_PER_SECOND)
            return false;
        AddUnits(out_value.*unit->part, seconds ? microseconds : microseconds / USECS_PER_SECOND, unit->scale);
    }
    return nextUnit > 0;
}

/// A year-month field "Y-M" without a sign, in months.
bool TakeYearMonth(Text& io_text, std::int64_t& out_months)
{
    std::int64_t months = 0;
    return io_text.TakeDigits(out_months) && io_text.Take('-') && io_text.TakeDigits(months) && months < 12 &&
           MultiplyAdd(out_months, 12, months);
}

/// The three-part form of IntervalStyle sql_standard, "±Y-M ±D ±H:MM:SS[.f]", a sign each.
bool ReadSqlStandardParts(Text in_text, Sums& out_value)
{
    std::int64_t months = 0, days = 0;
    Wide clock = 0;
    if (!in_text.NextIsSign())
        return false;
    const std::int64_t monthSign = in_text.TakeSign();
    if (!TakeYearMonth(in_text, months) || !in_text.Take(' ') || !in_text.NextIsSign())
        return false;
    const std::int64_t daySign = in_text.TakeSign();
    if (!in_text.TakeDigits(days) || !in_text.Take(' ') || !in_text.NextIsSign())
        return false;
    const std::int64_t clockSign = in_text.TakeSign();
    if (!in_text.TakeClock(clock) || !in_text.Done())
        return false;
    out_value.months = monthSign * months;
    out_value.days = daySign * days;
    out_value.microseconds = clockSign * clock;
    return true;
}

/// IntervalStyle sql_standard: "0"; one sign for every field before "Y-M", "D H:MM:SS[.f]" or "H:MM:SS[.f]"; or the
/// three-part form. The postgres style's bare clock ("-00:00:01") reads alike.
bool ReadSqlStandard(Text in_text, Sums& out_value)
{
    if (in_text.IsExactly("0") || ReadSqlStandardParts(in_text, out_value))
        return true;
    const std::int64_t sign = in_text.TakeSign();
    std::int64_t first = 0;
    Wide clock = 0;
    if (StartsClock(in_text))
    {
        if (!in_text.TakeClock(clock) || !in_text.Done())
            return false;
        out_value.microseconds = sign * clock;
        return true;
    }
    Text yearMonth = in_text;
    if (TakeYearMonth(yearMonth, first) && yearMonth.Done())
    {
        out_value.months = sign * first;
        return true;
    }
    if (!in_text.TakeDigits(first) || !in_text.Take(' ') || !in_text.TakeClock(clock) || !in_text.Done())
        return false;
    out_value.days = sign * first;
    out_value.microseconds = sign * clock;
    return true;
}

/// IntervalStyle iso_8601: "P", signed numbers before Y, M and D, then "T" and signed numbers before H, M and S (the
/// seconds with a fraction), each designator at most once and in that order; "PT0S" is zero.
bool ReadIso8601(Text in_text, Sums& out_value)
{
    struct Designator
    {
        char letter;
        Wide Sums::*part;
        std::int64_t scale;
    };
    static constexpr Designator DATE_PART[] = {
        {'Y', &Sums::months, 12}, {'M', &Sums::months, 1}, {'D', &Sums::days, 1}};
    static constexpr Designator TIME_PART[] = {{'H', &Sums::microseconds, USECS_PER_HOUR},
                                               {'M', &Sums::microseconds, USECS_PER_MINUTE},
                                               {'S', &Sums::microseconds, 1}};
    if (!in_text.Take('P'))
        return false;
    bool any = false;
    auto readPart = [&](const Designator* in_designators, std::size_t in_count, bool in_fraction)
    {
        std::size_t next = 0;
        while (!in_text.Done() && !in_text.Next('T'))
        {
            std::int64_t microseconds = 0;
            if (!in_text.TakeSignedSeconds(microseconds))
                return false;
            while (next < in_count && !in_text.Take(in_designators[next].letter))
                ++next;
            if (next == in_count)
                return false;
            const Designator& designator = in_designators[next++];
            const bool seconds = in_fraction && 1 == designator.scale;
            if (!seconds && 0 != microseconds % USECS_PER_SECOND)
                return false;
            AddUnits(out_value.*designator.part, seconds ? microseconds : microseconds / USECS_PER_SECOND,
                     designator.scale);
            any = true;
        }
        return true;
    };
    if (!readPart(DATE_PART, std::size(DATE_PART), false))
        return false;
    if (in_text.Take('T'))
    {
        const bool before = any;
        any = false;
        if (!readPart(TIME_PART, std::size(TIME_PART), true) || !any)
            return false;
        any = any || before;
    }
    return any && in_text.Done();
}

/// The units of the day-time fields, coarsest first (the slots of SQL_INTERVAL_STRUCT), in microseconds.
constexpr std::int64_t DAY_TIME_UNITS[] = {USECS_PER_DAY, USECS_PER_HOUR, USECS_PER_MINUTE, USECS_PER_SECOND};

/// The value's magnitude (in microseconds) into the fields of a day-time kind; false when something was dropped.
bool FillDayTime(const Support::IntervalKindTraits& in_kind, unsigned __int128 in_magnitude,
                 std::int16_t in_fractionPrecision, unsigned __int128& out_leading, SQL_INTERVAL_STRUCT& out_interval)
{
    const unsigned int first = Support::Impl::LeadingSlot(in_kind);
    const unsigned int last = first + in_kind.followingFields;
    SQLUINTEGER* const fields[] = {&out_interval.intval.day_second.day, &out_interval.intval.day_second.hour,
                                   &out_interval.intval.day_second.minute, &out_interval.intval.day_second.second};
    out_leading = in_magnitude / DAY_TIME_UNITS[first];
    *fields[first] = static_cast<SQLUINTEGER>(out_leading);
    for (unsigned int i = first + 1; i <= last; ++i)
        *fields[i] =
            static_cast<SQLUINTEGER>(in_magnitude / DAY_TIME_UNITS[i] % (DAY_TIME_UNITS[i - 1] / DAY_TIME_UNITS[i]));
    const auto rest = static_cast<std::int64_t>(in_magnitude % DAY_TIME_UNITS[last]);
    if (!in_kind.hasSeconds)
        return 0 == rest;
    bool cut = false; // the rest is below a second here: microseconds
    out_interval.intval.day_second.fraction = Support::IntervalToIntervalTypesConversion::RescaleFraction(
        static_cast<std::uint32_t>(rest), static_cast<std::int16_t>(SERVER_FRACTION_DIGITS), in_fractionPrecision, cut);
    return !cut;
}

/// The functor of one cell: the text of a character source of the type S into the C interval of the target.
template <Support::TDWType S> class ServerIntervalFunctor
{
public:
    explicit ServerIntervalFunctor(const Support::SqlToCBuildContext& in_context)
        : m_reader(in_context), m_kind(Support::GetIntervalKindForTDWType(in_context.GetTarget().GetTDWType())),
          m_leadingPrecision(in_context.GetTargetLeadingPrecision()),
          m_fractionPrecision(in_context.GetTargetPrecision())
    {
        OVRIN_ASSERT(m_kind);
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    Support::IConversionListener& in_listener) const
    {
        io_length = sizeof(SQL_INTERVAL_STRUCT);
        m_reader(in_source, in_sourceLength, in_listener,
                 [&](const char* in_text, std::size_t in_length)
                 { Convert(in_text, in_length, io_target, in_listener); });
    }

private:
    void Convert(const char* in_text, std::size_t in_length, void* io_target,
                 Support::IConversionListener& in_listener) const
    {
        VUDIntervalValue value;
        if (!ReadServerInterval(in_text, in_length, value))
            return in_listener.Post(Support::ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        SQL_INTERVAL_STRUCT interval;
        const VUDIntervalFit fit = MakeCInterval(*m_kind, value, m_leadingPrecision, m_fractionPrecision, interval);
        const bool negative = SQL_TRUE == interval.interval_sign;
        if (VUDIntervalFit::LEADING_OVERFLOW == fit)
            return in_listener.Post(Support::ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(
                negative ? Support::CONV_OVERFLOW_TOO_SMALL : Support::CONV_OVERFLOW_TOO_LARGE));
        if (io_target)
            std::memcpy(io_target, &interval, sizeof interval);
        if (VUDIntervalFit::TRUNCATED == fit)
            in_listener.Post(Support::ConversionResult::MAKE_FRACTIONAL_TRUNCATION(
                negative ? Support::CONV_FRACTIONAL_ROUNDED_UP : Support::CONV_FRACTIONAL_ROUNDED_DOWN));
    }

    [[no_unique_address]] Support::CharacterTextReader<S> m_reader;
    const Support::IntervalKindTraits* m_kind;
    std::int32_t m_leadingPrecision;
    std::int16_t m_fractionPrecision;
};

/// The narrow and the wide functor (every narrow type reads its text alike, and so does every wide one).
typedef ServerIntervalFunctor<Support::TDW_SQL_VARCHAR> NarrowServerIntervalFunctor;
typedef ServerIntervalFunctor<Support::TDW_SQL_WVARCHAR> WideServerIntervalFunctor;

/// The sums, when each fits 64 bits.
bool Narrow(const Sums& in_sums, VUDIntervalValue& out_value)
{
    auto fits = [](Wide in_sum) { return in_sum >= INT64_MIN && in_sum <= INT64_MAX; };
    if (!fits(in_sums.months) || !fits(in_sums.days) || !fits(in_sums.microseconds))
        return false;
    out_value.months = static_cast<std::int64_t>(in_sums.months);
    out_value.days = static_cast<std::int64_t>(in_sums.days);
    out_value.microseconds = static_cast<std::int64_t>(in_sums.microseconds);
    return true;
}

/// The reader of the text's style.
bool ReadSums(Text in_text, Sums& out_sums)
{
    if (in_text.Next('@'))
        return ReadPostgresVerbose(in_text, out_sums);
    if (in_text.Next('P'))
        return ReadIso8601(in_text, out_sums);
    for (const char* c = in_text.at; c != in_text.end; ++c)
    {
        if (*c >= 'a' && *c <= 'z')
            return ReadPostgres(in_text, out_sums);
    }
    return ReadSqlStandard(in_text, out_sums);
}
} // namespace

bool ReadServerInterval(const char* in_text, std::size_t in_length, VUDIntervalValue& out_value)
{
    out_value = VUDIntervalValue();
    Sums sums;
    return ReadSums(Text{in_text, in_text + in_length}, sums) && Narrow(sums, out_value);
}

VUDIntervalFit MakeCInterval(const Support::IntervalKindTraits& in_kind, const VUDIntervalValue& in_value,
                             std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision,
                             SQL_INTERVAL_STRUCT& out_interval)
{
    using UnsignedWide = unsigned __int128;
    constexpr Wide USECS_PER_MONTH = Wide{DAYS_PER_MONTH} * USECS_PER_DAY;
    const Wide total =
        Wide{in_value.months} * USECS_PER_MONTH + Wide{in_value.days} * USECS_PER_DAY + Wide{in_value.microseconds};
    const UnsignedWide magnitude = static_cast<UnsignedWide>(total < 0 ? -total : total);
    std::memset(&out_interval, 0, sizeof out_interval);
    out_interval.interval_type = static_cast<SQLINTERVAL>(in_kind.sqlIsCode);
    out_interval.interval_sign = total < 0 ? SQL_TRUE : SQL_FALSE;
    UnsignedWide leading = 0;
    bool whole = true;
    switch (in_kind.sqlIsCode)
    {
    case SQL_IS_YEAR:
    case SQL_IS_MONTH:
    case SQL_IS_YEAR_TO_MONTH:
    {
        const UnsignedWide months = magnitude / static_cast<UnsignedWide>(USECS_PER_MONTH);
        whole = 0 == magnitude % static_cast<UnsignedWide>(USECS_PER_MONTH);
        leading = SQL_IS_MONTH == in_kind.sqlIsCode ? months : months / 12;
        whole = whole && (SQL_IS_YEAR != in_kind.sqlIsCode || 0 == months % 12);
        out_interval.intval.year_month.year = static_cast<SQLUINTEGER>(SQL_IS_MONTH == in_kind.sqlIsCode ? 0 : leading);
        out_interval.intval.year_month.month = static_cast<SQLUINTEGER>(
            SQL_IS_MONTH == in_kind.sqlIsCode ? leading
                                              : (SQL_IS_YEAR_TO_MONTH == in_kind.sqlIsCode ? months % 12 : 0));
        break;
    }
    default:
        whole = FillDayTime(in_kind, magnitude, in_fractionPrecision, leading, out_interval);
        break;
    }
    // The digits are counted only of a leading value that fits the field.
    if (leading > LARGEST_LEADING_FIELD ||
        static_cast<std::int64_t>(Support::NumberConverter::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(
            static_cast<unsigned long long>(leading))) > in_leadingPrecision)
        return VUDIntervalFit::LEADING_OVERFLOW;
    return whole ? VUDIntervalFit::WHOLE : VUDIntervalFit::TRUNCATED;
}

Support::AutoPtr<Support::ISqlToCConverter> MakeServerIntervalConverter(const Support::SqlTypeMetadata& in_source,
                                                                        const Support::SqlCTypeMetadata& in_target,
                                                                        Support::IConversionFlagsSource* in_flags)
{
    const Support::SqlToCBuildContext context(in_source, in_target, in_flags);
    if (Support::IsNarrowCharacterSqlType(in_source.GetTDWType()))
        return Support::AutoPtr<Support::ISqlToCConverter>(
            new Support::QelSqlToCConverter<NarrowServerIntervalFunctor>(NarrowServerIntervalFunctor(context)));
    return Support::AutoPtr<Support::ISqlToCConverter>(
        new Support::QelSqlToCConverter<WideServerIntervalFunctor>(WideServerIntervalFunctor(context)));
}

Support::AutoPtr<Support::ISqlToCBulkConverter>
BuildServerIntervalBulkConverter(DSI::IConnection& in_connection, const Support::SqlTypeMetadata& in_source,
                                 const Support::SqlCTypeMetadata& in_target)
{
    if (Support::IsNarrowCharacterSqlType(in_source.GetTDWType()))
        return DSI::BuildSqlToCBulkConverter<NarrowServerIntervalFunctor>(in_connection, in_source, in_target);
    return DSI::BuildSqlToCBulkConverter<WideServerIntervalFunctor>(in_connection, in_source, in_target);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
