// C interval parameters as SQL intervals of their family: the carry bounds, lost fields, the exact fraction rescaling
// and the order of the posts (the last one is the result), read only by the C kind (interval_type never read).
#include "TypedDataWrapper/ConversionFunctors/CIntervalTypesConversion.h"

#include "CToSqlConversionTest.h"
#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace CIntervalToSqlIntervalCases
{
using namespace Ovrin::Support;

/// An application interval structure from the five words of intval (year and month share day and hour).
std::string CInterval(std::initializer_list<std::uint32_t> in_words, short in_sign = 0, int in_tag = 0)
{
    // The structure is cleared before any field is set, so its unused fields and padding are zero
    // in the bytes returned.
    SQL_INTERVAL_STRUCT value;
    std::memset(&value, 0, sizeof value);
    // The tag is a parameter only so that a case can contradict the C type, such as a DAY tagged
    // SQL_IS_YEAR.
    value.interval_type = static_cast<SQLINTERVAL>(in_tag);
    value.interval_sign = in_sign;
    // Missing words count as zero and at most five may be given. {0, 48} is 48 hours: a HOUR value
    // needs the leading 0 to reach the second word.
    std::uint32_t words[5] = {};
    std::size_t i = 0;
    for (std::uint32_t word : in_words)
        words[i++] = word;
    // The copy relies on day, hour, minute, second and fraction being five consecutive 32-bit
    // words, with year and month lying over the first two.
    std::memcpy(&value.intval, words, sizeof words);
    return OvrinTest::ValueBytes(value);
}

// One interval conversion, with the fields and the result it must leave.
struct IntervalCase
{
    // Fields outside this kind are ignored, even when set: a HOUR built from {9, 3} is 3 hours,
    // not 9 days and 3 hours.
    short cType;
    std::string bytes;
    // The number of digits the C fraction stands for. It matters where the target keeps a
    // fraction, which is then rescaled from this precision to the target's.
    short sourcePrecision;
    // The target's fields decide what happens to the source's. Higher fields it lacks are carried
    // down: 1 day, 2 hours and 3 minutes become 1440 + 120 + 3 = 1563 minutes. Lower fields it
    // lacks are lost, and a result is posted unless they are zero.
    TDWType target;
    short targetPrecision;
    // The limit on the leading field's digits acts in two ways. A field taken over unchanged is
    // still written when it is too long: 100 days at 2 digits leave "100 5" with a large or small
    // result, by sign. A carried value is replaced by 0: 100 days and 5 hours are 2405 hours,
    // which is four digits.
    int targetLeading;
    const char* expected; // the target's fields ("-" when negative), and " ; " with the result
    const char* what;
};

// Describes both sides from a case and converts through the shared Convert. Unlike a literal, an
// interval is written even when a result is posted, so the tests compare both.
class CIntervalToSqlIntervalTest : public OvrinTest::CToSqlConversionTest
{
protected:
    /// The fields written and the result, whatever it is (the value is written whole in every case).
    std::string ConvertCase(const IntervalCase& in_case)
    {
        OvrinTest::CSource source{in_case.cType, in_case.bytes};
        source.precision = in_case.sourcePrecision;
        // The cases name the target by its TDWType, while the description needs the SQL type code,
        // hence the mapping.
        OvrinTest::SqlTarget target{OvrinTest::SqlTypeCode(in_case.target)};
        target.precision = in_case.targetPrecision;
        target.leadingPrecision = in_case.targetLeading;
        const OvrinTest::SqlOutcome outcome = Convert(source, target);
        // The length is checked on failures too: an interval has a fixed size, whatever was posted
        // about its value.
        EXPECT_EQ(static_cast<std::int64_t>(GetTDWImageSize(in_case.target)), outcome.convertedLength) << in_case.what;
        // The fields come first and the result is added only if there is one, so "2 ; 22015
        // invalid" means that 2 was written although something was lost.
        return outcome.Shown() + (outcome.result.empty() ? "" : " ; " + outcome.result);
    }
};

// The carry bounds come in pairs around 4294967295. 178956970 days times 24 is 4294967280 hours
// and fits; one more day gives 4294967304, so 0 is written with a result. A failed carry thus
// differs from a lost field, which keeps the value: 49 hours into days write 2 and report the hour
// left over. Splitting goes the other way: 90061 seconds are 86400 + 3600 + 60 + 1, one of each
// field. Trailing fields are not checked against their range, so 75 minutes stay 75 or are added
// in a carry.
TEST_F(CIntervalToSqlIntervalTest, CarriesSplitsAndLostFields)
{
    // clang-format off
    const IntervalCase cases[] = {
        {SQL_C_INTERVAL_DAY, CInterval({178956970}), 6, TDW_SQL_INTERVAL_HOUR, 6, 10, "4294967280", "the largest day into hours"},
        {SQL_C_INTERVAL_DAY, CInterval({178956971}), 6, TDW_SQL_INTERVAL_HOUR, 6, 10, "0 ; 22015 invalid", "one more: beyond 32 bits"},
        {SQL_C_INTERVAL_DAY, CInterval({2982616}), 6, TDW_SQL_INTERVAL_MINUTE, 6, 10, "4294967040", "the largest day into minutes"},
        {SQL_C_INTERVAL_DAY, CInterval({2982617}), 6, TDW_SQL_INTERVAL_MINUTE, 6, 10, "0 ; 22015 invalid", "one more"},
        {SQL_C_INTERVAL_DAY, CInterval({49710}), 6, TDW_SQL_INTERVAL_SECOND, 6, 10, "4294944000 0", "the largest day into seconds"},
        {SQL_C_INTERVAL_DAY, CInterval({49711}), 6, TDW_SQL_INTERVAL_SECOND, 6, 10, "0 0 ; 22015 invalid", "one more"},
        {SQL_C_INTERVAL_HOUR, CInterval({0, 71582788}), 6, TDW_SQL_INTERVAL_MINUTE, 6, 10, "4294967280", "the largest hour into minutes"},
        {SQL_C_INTERVAL_HOUR, CInterval({0, 71582789}), 6, TDW_SQL_INTERVAL_MINUTE, 6, 10, "0 ; 22015 invalid", "one more"},
        {SQL_C_INTERVAL_HOUR, CInterval({0, 1193046}), 6, TDW_SQL_INTERVAL_SECOND, 6, 10, "4294965600 0", "the largest hour into seconds"},
        {SQL_C_INTERVAL_HOUR, CInterval({0, 1193047}), 6, TDW_SQL_INTERVAL_SECOND, 6, 10, "0 0 ; 22015 invalid", "one more"},
        {SQL_C_INTERVAL_MINUTE, CInterval({0, 0, 71582788}), 6, TDW_SQL_INTERVAL_SECOND, 6, 10, "4294967280 0", "the largest minute into seconds"},
        {SQL_C_INTERVAL_MINUTE, CInterval({0, 0, 71582789}), 6, TDW_SQL_INTERVAL_SECOND, 6, 10, "0 0 ; 22015 invalid", "one more"},
        {SQL_C_INTERVAL_YEAR, CInterval({357913941}), 6, TDW_SQL_INTERVAL_MONTH, 6, 10, "4294967292", "the largest year into months"},
        {SQL_C_INTERVAL_YEAR, CInterval({357913942}), 6, TDW_SQL_INTERVAL_MONTH, 6, 10, "0 ; 22015 invalid", "one more"},
        {SQL_C_INTERVAL_DAY, CInterval({50000}), 6, TDW_SQL_INTERVAL_SECOND, 6, 9, "0 0 ; 22015 invalid",
         "4,320,000,000 seconds: the 32-bit wrap (25,032,704) would pass nine digits"},
        {SQL_C_INTERVAL_HOUR, CInterval({0, 48}), 6, TDW_SQL_INTERVAL_DAY, 6, 2, "2", "whole days"},
        {SQL_C_INTERVAL_HOUR, CInterval({0, 49}), 6, TDW_SQL_INTERVAL_DAY, 6, 2, "2 ; 22015 invalid", "an hour lost"},
        {SQL_C_INTERVAL_HOUR, CInterval({0, 50}), 6, TDW_SQL_INTERVAL_DAY_TO_HOUR, 6, 2, "2 2", "split"},
        {SQL_C_INTERVAL_MINUTE, CInterval({0, 0, 1500}), 6, TDW_SQL_INTERVAL_DAY_TO_MINUTE, 6, 2, "1 1 0", "split to the minute"},
        {SQL_C_INTERVAL_SECOND, CInterval({0, 0, 0, 90061, 0}), 6, TDW_SQL_INTERVAL_DAY_TO_SECOND, 6, 2, "1 1 1 1 0", "split to the second"},
        {SQL_C_INTERVAL_SECOND, CInterval({0, 0, 0, 3600, 1}), 6, TDW_SQL_INTERVAL_HOUR, 6, 2, "1 ; 22015 invalid", "the fraction lost"},
        {SQL_C_INTERVAL_DAY_TO_HOUR, CInterval({100, 5}), 6, TDW_SQL_INTERVAL_DAY_TO_HOUR, 6, 2, "100 5 ; 22015 large", "too many day digits"},
        {SQL_C_INTERVAL_DAY_TO_HOUR, CInterval({100, 5}, 1), 6, TDW_SQL_INTERVAL_DAY_TO_HOUR, 6, 2, "100 5 - ; 22015 small", "negative"},
        {SQL_C_INTERVAL_DAY_TO_HOUR, CInterval({100, 5}), 6, TDW_SQL_INTERVAL_HOUR, 6, 2, "0 ; 22015 invalid", "a carry of four digits"},
        {SQL_C_INTERVAL_DAY_TO_HOUR, CInterval({100, 5}), 6, TDW_SQL_INTERVAL_HOUR, 6, 0, "0 ; 22015 large", "LT 0: the last post wins"},
        {SQL_C_INTERVAL_DAY_TO_HOUR, CInterval({100, 5}, 1), 6, TDW_SQL_INTERVAL_HOUR, 6, 0, "0 - ; 22015 small", "LT 0, negative"},
        {SQL_C_INTERVAL_DAY, CInterval({1}), 6, TDW_SQL_INTERVAL_DAY, 6, 0, "1 ; 22015 large", "LT 0 refuses a same-field pair"},
        {SQL_C_INTERVAL_HOUR_TO_MINUTE, CInterval({0, 1, 75}), 6, TDW_SQL_INTERVAL_HOUR_TO_MINUTE, 6, 2, "1 75", "a trailing 75 stays"},
        {SQL_C_INTERVAL_HOUR_TO_MINUTE, CInterval({0, 1, 75}), 6, TDW_SQL_INTERVAL_MINUTE, 6, 3, "135", "carried: 60 + 75"},
        {SQL_C_INTERVAL_DAY, CInterval({12345}), 6, TDW_SQL_INTERVAL_DAY, 6, 5, "12345", "the C leading precision plays no part"},
        {SQL_C_INTERVAL_DAY, CInterval({7}, 0, SQL_IS_YEAR), 6, TDW_SQL_INTERVAL_DAY, 6, 2, "7", "interval_type is never read"},
        {SQL_C_INTERVAL_DAY, CInterval({7}, 2), 6, TDW_SQL_INTERVAL_DAY, 6, 2, "7", "sign 2 is positive"},
        {SQL_C_INTERVAL_DAY, CInterval({0}, 1), 6, TDW_SQL_INTERVAL_DAY, 6, 2, "0 -", "a negative zero stays negative"},
        {SQL_C_INTERVAL_HOUR, CInterval({9, 3}), 6, TDW_SQL_INTERVAL_HOUR, 6, 2, "3", "a C HOUR's day word plays no part"},
        {SQL_C_INTERVAL_YEAR_TO_MONTH, CInterval({2, 3}), 6, TDW_SQL_INTERVAL_YEAR, 6, 2, "2 ; 22015 invalid", "the month lost"},
        {SQL_C_INTERVAL_YEAR_TO_MONTH, CInterval({2, 3}), 6, TDW_SQL_INTERVAL_MONTH, 6, 2, "27", "carried into months"},
        {SQL_C_INTERVAL_MONTH, CInterval({0, 27}), 6, TDW_SQL_INTERVAL_YEAR_TO_MONTH, 6, 2, "2 3", "months split"},
        {SQL_C_INTERVAL_MONTH, CInterval({0, 27}), 6, TDW_SQL_INTERVAL_YEAR, 6, 2, "2 ; 22015 invalid", "three months lost"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, CInterval({1, 2, 3, 4, 5}), 6, TDW_SQL_INTERVAL_MINUTE_TO_SECOND, 6, 4, "1563 4 5", "carried minutes"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, CInterval({1, 2, 3, 4, 5}), 6, TDW_SQL_INTERVAL_DAY_TO_MINUTE, 6, 2, "1 2 3 ; 22015 invalid", "seconds and fraction lost"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, CInterval({1, 2, 3, 0, 5}), 6, TDW_SQL_INTERVAL_DAY_TO_MINUTE, 6, 2, "1 2 3 ; 22015 invalid", "the fraction alone lost"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, CInterval({1, 2, 3, 0, 0}), 6, TDW_SQL_INTERVAL_DAY_TO_MINUTE, 6, 2, "1 2 3", "nothing lost"},
    };
    // clang-format on
    for (const IntervalCase& c : cases)
        EXPECT_EQ(c.expected, ConvertCase(c)) << c.what;
}

// A coarser target divides and accepts no remainder: from 6 digits to 3, 123000 / 1000 is 123, but
// 123456 leaves 456 and fails. A finer one multiplies within 32 bits: 4294967 * 1000 is
// 4294967000, while 4294968 * 1000 exceeds 4294967295. On failure the fraction becomes 0 and the
// seconds are kept.
TEST_F(CIntervalToSqlIntervalTest, FractionsRescaleExactlyOrFail)
{
    struct FractionCase
    {
        std::uint32_t fraction;
        // Precision 0 on either side allows only a zero fraction, and that holds when both are 0,
        // although equal precisions otherwise pass the fraction unchanged, even 4000000000 at 6.
        short source;
        short target;
        const char* expected;
        const char* what;
    };
    // clang-format off
    const FractionCase cases[] = {
        {123000, 6, 3, "7 123", "coarser, exact"},
        {123456, 6, 3, "7 0 ; 22015 invalid", "coarser, digits lost"},
        {5, 3, 6, "7 5000", "finer"},
        {4294967, 3, 6, "7 4294967000", "finer, at the 32-bit limit"},
        {4294968, 3, 6, "7 0 ; 22015 invalid", "finer, beyond 32 bits"},
        {0, 0, 6, "7 0", "source precision 0, fraction 0"},
        {7, 0, 6, "7 0 ; 22015 invalid", "source precision 0, a fraction"},
        {7, 6, 0, "7 0 ; 22015 invalid", "target precision 0, a fraction"},
        {0, 6, 0, "7 0", "target precision 0, no fraction"},
        {4000000000u, 6, 6, "7 4000000000", "equal precisions pass anything"},
        {7, 0, 0, "7 0 ; 22015 invalid", "both 0: only a zero fraction"},
    };
    // clang-format on
    for (const FractionCase& c : cases)
    {
        // Only the fraction and the two precisions vary. The 7 seconds fit the leading precision
        // of 2, so a result can come only from the fraction.
        const IntervalCase interval{SQL_C_INTERVAL_SECOND,
                                    CInterval({0, 0, 0, 7, c.fraction}),
                                    c.source,
                                    TDW_SQL_INTERVAL_SECOND,
                                    c.target,
                                    2,
                                    c.expected,
                                    c.what};
        EXPECT_EQ(c.expected, ConvertCase(interval)) << c.what;
    }
    // The rescaling is called directly from here on, with precisions given as bare numbers and no
    // descriptions involved. The listener keeps the last result posted.
    OvrinTest::LastResultListener listener;
    // Going from 1 digit to 11 needs a factor of 10^10, which is beyond 32 bits. The call is
    // refused for that factor alone, although 0 would stay 0 at any scale.
    EXPECT_EQ(0u, CIntervalTypesConversion::CTSConvertFractionalSeconds(0, 1, 11, listener));
    EXPECT_EQ("22015 invalid", listener.last) << "ten digits to add, even for 0";
    // The descriptions refuse a negative precision; the rescaling refuses one too.
    for (const auto& [source, target] : {std::pair<short, short>{-1, 6}, {6, -1}})
    {
        // A new listener for each pair, so that a result posted for the first cannot satisfy the
        // check of the second.
        OvrinTest::LastResultListener negative;
        EXPECT_EQ(0u, CIntervalTypesConversion::CTSConvertFractionalSeconds(0, source, target, negative));
        EXPECT_EQ("22015 invalid", negative.last) << source << " to " << target;
    }
}

// Day-time intervals convert to day-time and year-month to year-month. The test asks only whether
// a builder exists and converts no value.
TEST_F(CIntervalToSqlIntervalTest, EveryPairOfAFamilyConvertsAndNoneAcross)
{
    int pairs = 0;
    // Both loops walk the enumeration by number, so they rely on the interval types of each side
    // lying together between the two end values.
    for (int c = TDW_C_INTERVAL_DAY; c <= TDW_C_INTERVAL_YEAR_TO_MONTH; ++c)
    {
        for (int s = TDW_SQL_INTERVAL_DAY; s <= TDW_SQL_INTERVAL_YEAR_TO_MONTH; ++s)
        {
            // A null builder is how the factory says that a pair is not supported.
            const bool built = nullptr != m_factory.GetCToSqlBuilder(static_cast<TDWType>(c), static_cast<TDWType>(s));
            const bool cYearMonth =
                TDW_C_INTERVAL_MONTH == c || TDW_C_INTERVAL_YEAR == c || TDW_C_INTERVAL_YEAR_TO_MONTH == c;
            const bool sYearMonth =
                TDW_SQL_INTERVAL_MONTH == s || TDW_SQL_INTERVAL_YEAR == s || TDW_SQL_INTERVAL_YEAR_TO_MONTH == s;
            // Comparing the two for equality checks both directions: a pair within a family must
            // have a builder, and a pair across families must have none.
            EXPECT_EQ(cYearMonth == sYearMonth, built) << c << " to " << s;
            pairs += built ? 1 : 0;
        }
    }
    // Ten day-time kinds and three year-month kinds on each side give 10 * 10 + 3 * 3 = 109. The
    // total also guards the loops: if the enumeration's order changed and they skipped types, the
    // check inside them could still pass.
    EXPECT_EQ(109, pairs);
}
} // namespace CIntervalToSqlIntervalCases
