// A number delivered as a single-field interval, a C structure or a SQL value (the number counts the interval's one
// field): one set of tests for the exact, floating and integer numbers of every conversion direction, and the rules
// in which the directions differ (test order, specifiers, what a failure leaves in the target) as rows of one table.
#pragma once

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/ovrin_pow.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include <sql.h>
#include <sqltypes.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
class IConversionListener;

/// What the target holds before the tests, and so after a failure.
enum class IntervalPreparation : std::uint8_t
{
    SIGN_ONLY,         // C structure cleared with the sign written; the type is written with the field, so a
                       // failure leaves type 0
    TYPE_AND_SIGN,     // C structure cleared with type and sign written; they stand whatever the tests find
    SIGN_FIRST,        // SQL value: its sign is written, its fields only when the tests pass
    NOTHING_ON_FAILURE // SQL value: a failure leaves it as it was
};

/// Where the field limit of 999,999,999 is tested.
enum class IntervalLimitTest : std::uint8_t
{
    WITH_DIGITS,       // an integral part above the limit fails as one of too many digits does
    BEFORE_TRUNCATION, // the magnitude itself above the limit fails, before its integral part is taken
    BY_SOURCE_WIDTH    // after the digit test, an integral part of 10^9 or more fails as the integer width rules
};

/// The specifier of a failure or a dropped fraction.
enum class IntervalDirection : std::uint8_t
{
    BY_SIGN,     // TOO_LARGE and ROUNDED_DOWN for a value of zero or above, TOO_SMALL and ROUNDED_UP below zero
    BY_MAGNITUDE // TOO_LARGE and ROUNDED_DOWN whatever the sign: the magnitude is what is judged
};

/// The conversions that deliver numbers as single-field intervals, one row each.
enum class NumberToIntervalRow : std::uint8_t
{
    EXACT_RESULT,          // NUMERIC and DECIMAL results
    APPROXIMATE_RESULT,    // REAL, FLOAT and DOUBLE results
    INTEGER_RESULT,        // the eight integer results
    EXACT_PARAMETER,       // C NUMERIC parameters; integer parameters, with the C scale of the 8- and 16-bit ones,
                           // into YEAR, MONTH, DAY, HOUR and MINUTE
    INTEGER_PARAMETER,     // integer parameters into SECOND (scale 0)
    APPROXIMATE_PARAMETER, // C FLOAT and DOUBLE parameters
    EXACT_SQL,             // SQL NUMERIC and DECIMAL values into SQL intervals
    INTEGER_SQL,           // SQL BIT and integer values into SQL intervals
    APPROXIMATE_SQL,       // SQL REAL, FLOAT and DOUBLE values into SQL intervals
    COUNT
};

struct NumberToIntervalRules
{
    NumberToIntervalRow row;
    bool nanIsInvalid; // a NaN posts 22015 INVALID before anything is written
    IntervalPreparation preparation;
    IntervalLimitTest limitTest;
    IntervalDirection overflow;       // the specifier of 22015
    IntervalDirection fraction;       // the 01S07 of a fraction that YEAR, MONTH, DAY, HOUR or MINUTE drops
    IntervalDirection secondFraction; // the 01S07 of SECOND's fraction digits beyond its precision
    bool droppedZerosWarn;            // SECOND posts that 01S07 whenever the scale exceeds the precision, even when the
                                      // dropped digits are zeros (exact numbers only)
};

// clang-format off
inline constexpr NumberToIntervalRules NUMBER_TO_INTERVAL_RULES[] = {
    {.row = NumberToIntervalRow::EXACT_RESULT, .nanIsInvalid = false,
     .preparation = IntervalPreparation::SIGN_ONLY, .limitTest = IntervalLimitTest::WITH_DIGITS,
     .overflow = IntervalDirection::BY_SIGN, .fraction = IntervalDirection::BY_SIGN,
     .secondFraction = IntervalDirection::BY_MAGNITUDE, .droppedZerosWarn = false},
    {.row = NumberToIntervalRow::APPROXIMATE_RESULT, .nanIsInvalid = true,
     .preparation = IntervalPreparation::TYPE_AND_SIGN, .limitTest = IntervalLimitTest::BEFORE_TRUNCATION,
     .overflow = IntervalDirection::BY_MAGNITUDE, .fraction = IntervalDirection::BY_MAGNITUDE,
     .secondFraction = IntervalDirection::BY_MAGNITUDE, .droppedZerosWarn = false},
    {.row = NumberToIntervalRow::INTEGER_RESULT, .nanIsInvalid = false,
     .preparation = IntervalPreparation::TYPE_AND_SIGN, .limitTest = IntervalLimitTest::BY_SOURCE_WIDTH,
     .overflow = IntervalDirection::BY_SIGN, .fraction = IntervalDirection::BY_SIGN,  // integers have no fraction
     .secondFraction = IntervalDirection::BY_SIGN, .droppedZerosWarn = false},
    {.row = NumberToIntervalRow::EXACT_PARAMETER, .nanIsInvalid = false,
     .preparation = IntervalPreparation::SIGN_FIRST, .limitTest = IntervalLimitTest::WITH_DIGITS,
     .overflow = IntervalDirection::BY_SIGN, .fraction = IntervalDirection::BY_SIGN,
     .secondFraction = IntervalDirection::BY_SIGN, .droppedZerosWarn = false},
    {.row = NumberToIntervalRow::INTEGER_PARAMETER, .nanIsInvalid = false,
     .preparation = IntervalPreparation::NOTHING_ON_FAILURE, .limitTest = IntervalLimitTest::WITH_DIGITS,
     .overflow = IntervalDirection::BY_SIGN, .fraction = IntervalDirection::BY_SIGN,  // integers have no fraction
     .secondFraction = IntervalDirection::BY_SIGN, .droppedZerosWarn = false},
    // A NaN passes no range test: refused before anything is written rather than converted to an integer.
    {.row = NumberToIntervalRow::APPROXIMATE_PARAMETER, .nanIsInvalid = true,
     .preparation = IntervalPreparation::SIGN_FIRST, .limitTest = IntervalLimitTest::BEFORE_TRUNCATION,
     .overflow = IntervalDirection::BY_MAGNITUDE, .fraction = IntervalDirection::BY_MAGNITUDE,
     .secondFraction = IntervalDirection::BY_MAGNITUDE, .droppedZerosWarn = false},
    // The sign is written first; any overflow and any dropped fraction judge the magnitude.
    {.row = NumberToIntervalRow::EXACT_SQL, .nanIsInvalid = false,
     .preparation = IntervalPreparation::SIGN_FIRST, .limitTest = IntervalLimitTest::WITH_DIGITS,
     .overflow = IntervalDirection::BY_MAGNITUDE, .fraction = IntervalDirection::BY_MAGNITUDE,
     .secondFraction = IntervalDirection::BY_MAGNITUDE, .droppedZerosWarn = true},
    {.row = NumberToIntervalRow::INTEGER_SQL, .nanIsInvalid = false,
     .preparation = IntervalPreparation::NOTHING_ON_FAILURE, .limitTest = IntervalLimitTest::WITH_DIGITS,
     .overflow = IntervalDirection::BY_SIGN, .fraction = IntervalDirection::BY_SIGN,  // integers have no fraction
     .secondFraction = IntervalDirection::BY_SIGN, .droppedZerosWarn = false},
    // A NaN is refused (22015 invalid) before anything is written, as infinities are: never a field of 0.
    {.row = NumberToIntervalRow::APPROXIMATE_SQL, .nanIsInvalid = true,
     .preparation = IntervalPreparation::SIGN_FIRST, .limitTest = IntervalLimitTest::BEFORE_TRUNCATION,
     .overflow = IntervalDirection::BY_MAGNITUDE, .fraction = IntervalDirection::BY_MAGNITUDE,
     .secondFraction = IntervalDirection::BY_MAGNITUDE, .droppedZerosWarn = false},
};
// clang-format on

constexpr bool CheckNumberToIntervalRules()
{
    for (int i = 0; i < static_cast<int>(NumberToIntervalRow::COUNT); ++i)
    {
        if (static_cast<int>(NUMBER_TO_INTERVAL_RULES[i].row) != i)
            return false;
    }
    return sizeof(NUMBER_TO_INTERVAL_RULES) / sizeof(NUMBER_TO_INTERVAL_RULES[0]) ==
           static_cast<std::size_t>(NumberToIntervalRow::COUNT);
}
static_assert(CheckNumberToIntervalRules(), "one row per conversion, in row order");

/// Under IntervalLimitTest::BY_SOURCE_WIDTH, what an integral part of 10^9 or more does for an integer source.
struct IntegerFieldLimitRule
{
    bool storesLowBits;         // the field still receives the low 32 bits of the magnitude (signed sources)
    IntervalDirection overflow; // the specifier of 22015
};

/// Only 32- and 64-bit sources reach the limit (a smaller magnitude has at most five digits).
template <typename T> constexpr IntegerFieldLimitRule IntegerFieldLimitRuleOf()
{
    if constexpr (std::is_signed_v<T> && 4 == sizeof(T))
        return {true, IntervalDirection::BY_SIGN};
    else if constexpr (std::is_signed_v<T>)
        return {true, IntervalDirection::BY_MAGNITUDE};
    else
        return {false, IntervalDirection::BY_MAGNITUDE};
}

/// An exact value as the interval template reads it.
class ExactIntervalNumber
{
public:
    explicit ExactIntervalNumber(const TDWExactNumericType& in_value) : m_value(in_value) {}

    /// The value a NUMERIC or DECIMAL source holds; a null source raises the assertion exception.
    static ExactIntervalNumber FromSource(const void* in_source)
    {
        OVRIN_ASSERT(in_source);
        return ExactIntervalNumber(*static_cast<const TDWExactNumericType*>(in_source));
    }

    bool IsNaN() const { return false; }
    bool IsNegative() const { return !m_value.IsPositive(); }
    bool ExceedsFieldLimit() const { return IntegralMagnitude() > 999999999; }

    /// |integral part|; beyond the 32-bit signed range, the largest 64-bit value.
    std::uint64_t IntegralMagnitude() const
    {
        bool overflow = false;
        const std::int32_t integral = m_value.GetInt32(overflow);
        return overflow ? UINT64_MAX : integral < 0 ? 0 - static_cast<std::uint64_t>(integral) : integral;
    }

    bool HasFraction() const { return m_value.HasFraction(); }

    /// Whether the value has more digits below the point than in_precision, zeros included.
    bool ScaleExceeds(std::int16_t in_precision) const { return m_value.GetScale() > in_precision; }

    /// The first in_precision digits below the point, cut toward zero; out_cut tells that a non-zero one was dropped.
    std::uint32_t FractionDigits(std::int16_t in_precision, bool& out_cut) const
    {
        out_cut = false;
        if (m_value.GetScale() <= 0)
            return 0;
        bool overflow = false;
        const std::uint32_t digits = m_value.GetFraction(out_cut, overflow, static_cast<std::uint16_t>(in_precision));
        return overflow ? 0 : digits;
    }

private:
    const TDWExactNumericType& m_value;
};

/// A float or double as the interval template reads it: every test in the value's own precision.
template <typename F> class FloatingIntervalNumber
{
    static_assert(std::is_same_v<F, float> || std::is_same_v<F, double>, "float or double");

public:
    explicit FloatingIntervalNumber(F in_value) : m_value(in_value), m_magnitude(std::fabs(in_value)) {}

    /// The value at a source pointer that need not be aligned.
    static FloatingIntervalNumber FromSource(const void* in_source)
    {
        F value;
        std::memcpy(&value, in_source, sizeof value);
        return FloatingIntervalNumber(value);
    }

    bool IsNaN() const { return m_value != m_value; }
    bool IsNegative() const { return m_value < 0; }

    /// The magnitude above 999,999,999, exactly: a float beyond 2^24 is an integer, so above the limit means from
    /// 10^9 (a float) up.
    bool ExceedsFieldLimit() const
    {
        if constexpr (std::numeric_limits<F>::digits >= 30)
            return m_magnitude > F(999999999);
        else
            return m_magnitude >= F(1000000000);
    }

    /// Called once the magnitude is known to be within the limit.
    std::uint64_t IntegralMagnitude() const { return static_cast<std::uint64_t>(m_magnitude); }

    bool HasFraction() const { return F(0) != m_magnitude - std::floor(m_magnitude); }

    /// The fraction of the magnitude times 10^in_precision (0 to 9), cut toward zero; out_cut tells that the product
    /// had more.
    std::uint32_t FractionDigits(std::int16_t in_precision, bool& out_cut) const
    {
        const F fraction = m_magnitude - std::floor(m_magnitude);
        const F product = fraction * static_cast<F>(Impl::POWERS_OF_TEN[in_precision]);
        const std::uint32_t digits = static_cast<std::uint32_t>(product);
        out_cut = product > static_cast<F>(digits);
        return digits;
    }

private:
    F m_value;
    F m_magnitude;
};

/// An integer as the interval template reads it.
template <typename T> class IntegerIntervalNumber
{
    static_assert(std::is_integral_v<T>, "an integer type");

public:
    static constexpr IntegerFieldLimitRule FIELD_LIMIT = IntegerFieldLimitRuleOf<T>();

    explicit IntegerIntervalNumber(T in_value) : m_value(in_value) {}

    /// The value at a source pointer that need not be aligned; a null source raises the assertion exception.
    static IntegerIntervalNumber FromSource(const void* in_source)
    {
        OVRIN_ASSERT(in_source);
        T value;
        std::memcpy(&value, in_source, sizeof value);
        return IntegerIntervalNumber(value);
    }

    bool IsNaN() const { return false; }
    bool IsNegative() const { return m_value < 0; }
    bool ExceedsFieldLimit() const { return IntegralMagnitude() > 999999999; }

    /// The magnitude, the minimum of a signed type included.
    std::uint64_t IntegralMagnitude() const
    {
        return m_value < 0 ? 0 - static_cast<std::uint64_t>(m_value) : static_cast<std::uint64_t>(m_value);
    }

    bool HasFraction() const { return false; }

    std::uint32_t FractionDigits(std::int16_t, bool& out_cut) const
    {
        out_cut = false;
        return 0;
    }

private:
    T m_value;
};

namespace Impl
{
inline bool IsBelow(IntervalDirection in_direction, bool in_negative)
{
    return IntervalDirection::BY_SIGN == in_direction && in_negative;
}
} // namespace Impl

/// What the tests of a row found for a number.
enum class IntervalFieldStatus : std::uint8_t
{
    STORED,           // the field (and SECOND's fraction) take the values
    REFUSED_NAN,      // 22015 INVALID, nothing written
    OVERFLOW,         // 22015, the field not written
    OVERFLOW_LOW_BITS // 22015, the field takes the low 32 bits of the magnitude (Number::FIELD_LIMIT.storesLowBits)
};

struct IntervalFieldValues
{
    IntervalFieldStatus status = IntervalFieldStatus::STORED;
    bool negative = false;
    std::uint64_t integral = 0; // |integral part|
    std::uint32_t fraction = 0; // SECOND's fraction digits
};

/// The tests of Row on the number, posting what they find: a NaN (where the row says so) 22015 INVALID; an integral
/// part of more than in_leadingPrecision digits (a precision of 0 or less takes none, zero included) or above
/// 999,999,999 22015; a dropped fraction 01S07; with Seconds, in_fractionPrecision (clamped to 0..9) digits kept.
template <NumberToIntervalRow Row, bool Seconds, typename Number>
IntervalFieldValues EvaluateIntervalField(const Number& in_number, std::int32_t in_leadingPrecision,
                                          std::int16_t in_fractionPrecision, IConversionListener& in_listener)
{
    constexpr const NumberToIntervalRules& rules = NUMBER_TO_INTERVAL_RULES[static_cast<int>(Row)];
    IntervalFieldValues found;
    if constexpr (rules.nanIsInvalid)
    {
        if (in_number.IsNaN())
        {
            FunctorResults::PostInvalidIntervalFieldOverflow(in_listener);
            found.status = IntervalFieldStatus::REFUSED_NAN;
            return found;
        }
    }
    found.negative = in_number.IsNegative();
    const auto fail = [&](IntervalDirection in_direction, IntervalFieldStatus in_status)
    {
        FunctorResults::PostIntervalFieldOverflow(Impl::IsBelow(in_direction, found.negative), in_listener);
        found.status = in_status;
        return found;
    };

    if constexpr (IntervalLimitTest::BEFORE_TRUNCATION == rules.limitTest)
    {
        if (in_number.ExceedsFieldLimit())
            return fail(rules.overflow, IntervalFieldStatus::OVERFLOW);
    }
    found.integral = in_number.IntegralMagnitude();
    bool tooWide = static_cast<std::int64_t>(NumberConverter::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(
                       found.integral)) > in_leadingPrecision;
    if constexpr (IntervalLimitTest::WITH_DIGITS == rules.limitTest)
        tooWide = tooWide || found.integral > 999999999;
    if (tooWide)
        return fail(rules.overflow, IntervalFieldStatus::OVERFLOW);
    if constexpr (IntervalLimitTest::BY_SOURCE_WIDTH == rules.limitTest)
    {
        if (found.integral > 999999999)
            return fail(Number::FIELD_LIMIT.overflow, Number::FIELD_LIMIT.storesLowBits
                                                          ? IntervalFieldStatus::OVERFLOW_LOW_BITS
                                                          : IntervalFieldStatus::OVERFLOW);
    }

    if constexpr (Seconds)
    {
        bool cut = false;
        const std::int16_t precision = ClampFractionPrecision(in_fractionPrecision);
        found.fraction = in_number.FractionDigits(precision, cut);
        if constexpr (rules.droppedZerosWarn)
            cut = cut || in_number.ScaleExceeds(precision);
        if (cut)
            FunctorResults::PostFractionalTruncation(Impl::IsBelow(rules.secondFraction, found.negative), in_listener);
    }
    else if (in_number.HasFraction())
    {
        FunctorResults::PostFractionalTruncation(Impl::IsBelow(rules.fraction, found.negative), in_listener);
    }
    return found;
}

/// The number into the single-field C interval C by the rules of Row (EvaluateIntervalField): the length becomes
/// 28; a refused NaN writes nothing, any other outcome the whole structure as the row prepares it. A null target
/// receives nothing; the tests and posts are the same.
template <NumberToIntervalRow Row, TDWType C, typename Number>
void ConvertNumberToSingleFieldInterval(const Number& in_number, void* io_target, long& io_length,
                                        std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision,
                                        IConversionListener& in_listener)
{
    constexpr const NumberToIntervalRules& rules = NUMBER_TO_INTERVAL_RULES[static_cast<int>(Row)];
    static_assert(IntervalPreparation::SIGN_ONLY == rules.preparation ||
                      IntervalPreparation::TYPE_AND_SIGN == rules.preparation,
                  "a row of the C structures");
    constexpr const IntervalKindTraits& kind = IntervalKindOf(C);
    static_assert(0 == kind.followingFields, "a single-field interval");
    constexpr unsigned int slot = Impl::LeadingSlot(kind);

    io_length = sizeof(SQL_INTERVAL_STRUCT);
    const IntervalFieldValues found =
        EvaluateIntervalField<Row, kind.hasSeconds>(in_number, in_leadingPrecision, in_fractionPrecision, in_listener);
    if (IntervalFieldStatus::REFUSED_NAN == found.status || !io_target)
        return;
    SQL_INTERVAL_STRUCT interval;
    std::memset(&interval, 0, sizeof interval);
    interval.interval_sign = found.negative ? SQL_TRUE : SQL_FALSE;
    if (IntervalPreparation::TYPE_AND_SIGN == rules.preparation || IntervalFieldStatus::STORED == found.status)
        interval.interval_type = static_cast<SQLINTERVAL>(kind.sqlIsCode);
    std::uint32_t fields[5] = {};
    if (IntervalFieldStatus::OVERFLOW != found.status)
        fields[slot] = static_cast<std::uint32_t>(found.integral);
    if (IntervalFieldStatus::STORED == found.status)
        fields[4] = found.fraction;
    std::memcpy(&interval.intval, fields, sizeof fields);
    std::memcpy(io_target, &interval, sizeof interval);
}

/// The number into the single-field SQL interval S by the rules of Row (EvaluateIntervalField): the length becomes
/// the size of the value (TDWSecondInterval for SECOND, else TDWSingleFieldInterval); a refused NaN writes nothing, a
/// failure the sign or nothing as the row prepares it, a success the sign and the fields. A null target receives
/// nothing; the tests and posts are the same.
template <NumberToIntervalRow Row, TDWType S, typename Number>
void ConvertNumberToSqlSingleFieldInterval(const Number& in_number, void* io_target, long& io_length,
                                           std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision,
                                           IConversionListener& in_listener)
{
    constexpr const NumberToIntervalRules& rules = NUMBER_TO_INTERVAL_RULES[static_cast<int>(Row)];
    static_assert(IntervalPreparation::SIGN_FIRST == rules.preparation ||
                      IntervalPreparation::NOTHING_ON_FAILURE == rules.preparation,
                  "a row of the SQL values");
    static_assert(IsSingleFieldIntervalSqlType(S), "a single-field interval");
    constexpr bool seconds = TDW_SQL_INTERVAL_SECOND == S;
    typedef std::conditional_t<seconds, TDWSecondInterval, TDWSingleFieldInterval> Value;

    io_length = sizeof(Value);
    const IntervalFieldValues found =
        EvaluateIntervalField<Row, seconds>(in_number, in_leadingPrecision, in_fractionPrecision, in_listener);
    const bool stored = IntervalFieldStatus::STORED == found.status;
    if (IntervalFieldStatus::REFUSED_NAN == found.status ||
        (!stored && IntervalPreparation::NOTHING_ON_FAILURE == rules.preparation))
        return;
    UpdateTargetValue<Value>(io_target,
                             [&](Value& io_value)
                             {
                                 io_value.IsNegative = found.negative;
                                 if (!stored)
                                     return;
                                 if constexpr (seconds)
                                 {
                                     io_value.Second = static_cast<std::uint32_t>(found.integral);
                                     io_value.Fraction = found.fraction;
                                 }
                                 else
                                     io_value.Value = static_cast<std::uint32_t>(found.integral);
                             });
}

/// The functor of a cell from a number source to the single-field C interval C: the C description's leading and
/// fractional-seconds precisions are captured when it is built.
template <NumberToIntervalRow Row, TDWType C, typename Number> struct NumberToIntervalFunctor
{
    explicit NumberToIntervalFunctor(const SqlToCBuildContext& in_context)
        : leadingPrecision(in_context.GetTargetLeadingPrecision()), fractionPrecision(in_context.GetTargetPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        ConvertNumberToSingleFieldInterval<Row, C>(Number::FromSource(in_source), io_target, io_length,
                                                   leadingPrecision, fractionPrecision, in_listener);
    }

    std::int32_t leadingPrecision;  // digits the field may have
    std::int16_t fractionPrecision; // SECOND's fraction digits
};
} // namespace Support
} // namespace Ovrin
