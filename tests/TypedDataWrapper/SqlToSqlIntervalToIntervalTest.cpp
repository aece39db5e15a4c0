// SQL-to-SQL intervals into intervals of their family: copied, split and carried fields, lost parts, the fraction
// rescaled between precisions, and the precedence of the results (a leading overflow replaces the others).
#include "TypedDataWrapper/Conversions/STSIntervalToIntervalCvt.h"

#include "IntervalVectorFields.h"
#include "SqlToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace SqlToSqlIntervalToIntervalCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlType;

// Builds the type description for either side of a conversion. The fraction precision comes before
// the leading precision, and both are integers, so swapped arguments would still compile:
// IntervalType(type, 6, 9) means six fraction digits and nine leading digits.
SqlType IntervalType(TDWType in_type, short in_precision, int in_leading)
{
    SqlType type{OvrinTest::SqlTypeCode(in_type)};
    type.precision = in_precision;
    type.leadingPrecision = in_leading;
    return type;
}

// One conversion between two interval kinds. The source's leading precision is not a column
// because ConvertCase fixes it at 9; the target's is one, since the result is checked against it.
struct IntervalCase
{
    TDWType source;
    // Fields above the target's leading field are carried into it, and larger units are split off
    // where the target has them. {1, 2, 3, 4} from DAY TO SECOND into MINUTE TO SECOND gives 1 *
    // 1440 + 2 * 60 + 3 = 1563 minutes and 4 seconds. 93784 seconds into DAY TO SECOND gives 1
    // day, 2 hours, 3 minutes and 4 seconds.
    std::initializer_list<std::uint32_t> fields;
    // Counted in units of the source precision and rescaled to the target's: 5 at precision 3
    // becomes 5000 at precision 6, and 123456 at precision 6 becomes 123 at precision 3, with a
    // warning because 456 is lost.
    std::uint32_t fraction;
    bool negative;
    short sourcePrecision;
    TDWType target;
    short targetPrecision;
    // Limits the digits of the target's leading field after carrying and splitting, not those of
    // the source: 1230 hours become 51 days, and two digits are refused at 1.
    int targetLeading;
    // The fields come first, then the fraction if the kind has seconds, then "-" for a negative
    // interval: "7 123 - ; 01S07 up".
    const char* expected; // Shown, and " ; " with the result when there is one
    const char* what;
};

class SqlToSqlIntervalToIntervalTest : public OvrinTest::SqlToSqlConversionTest
{
protected:
    // Shows the target's value beside errors as well as warnings, because these conversions write
    // the fields even when they report 22015: one day, two hours and three minutes into HOUR gives
    // "26 ; 22015 invalid".
    std::string ConvertCase(const IntervalCase& in_case)
    {
        const OvrinTest::SqlOutcome outcome =
            Convert(IntervalType(in_case.source, in_case.sourcePrecision, 9),
                    OvrinTest::SqlIntervalImage(in_case.source, in_case.fields, in_case.fraction, in_case.negative),
                    IntervalType(in_case.target, in_case.targetPrecision, in_case.targetLeading));
        // Holds for each row, failed ones included: the converted length is the size of the target
        // kind's image, whatever the fields contain.
        EXPECT_EQ(static_cast<std::int64_t>(GetTDWImageSize(in_case.target)), outcome.convertedLength) << in_case.what;
        return outcome.Shown() + (outcome.result.empty() ? "" : " ; " + outcome.result);
    }
};

// Only one result can be returned, so the rows also fix which one wins. A leading field that is
// too large replaces both a lost part and a cut fraction. 50000 days are 4,320,000,000 seconds,
// which exceeds 32 bits; the stored field is that number less 2^32, 25032704, and the error
// remains at leading precision 10 although the number has ten digits. 49710 days are 4,294,944,000
// seconds and still fit.
TEST_F(SqlToSqlIntervalToIntervalTest, FieldsLostPartsFractionsAndPrecedence)
{
    // clang-format off
    const IntervalCase cases[] = {
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, {3, 5}, 0, false, 6, TDW_SQL_INTERVAL_DAY, 6, 9, "3 ; 22015 invalid", "the hour lost"},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, {3, 0}, 0, false, 6, TDW_SQL_INTERVAL_DAY, 6, 9, "3", "nothing lost"},
        {TDW_SQL_INTERVAL_DAY_TO_MINUTE, {1, 2, 3}, 0, false, 6, TDW_SQL_INTERVAL_HOUR, 6, 9, "26 ; 22015 invalid", "the minute lost"},
        {TDW_SQL_INTERVAL_DAY_TO_MINUTE, {1, 2, 3}, 0, false, 6, TDW_SQL_INTERVAL_HOUR_TO_MINUTE, 6, 9, "26 3", "carried hours"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4}, 5, false, 6, TDW_SQL_INTERVAL_MINUTE_TO_SECOND, 6, 9, "1563 4 5", "carried minutes"},
        {TDW_SQL_INTERVAL_DAY, {2}, 0, false, 6, TDW_SQL_INTERVAL_SECOND, 6, 9, "172800 0", "days in seconds"},
        {TDW_SQL_INTERVAL_HOUR, {50}, 0, false, 6, TDW_SQL_INTERVAL_DAY_TO_HOUR, 6, 9, "2 2", "split"},
        {TDW_SQL_INTERVAL_HOUR, {50}, 0, false, 6, TDW_SQL_INTERVAL_DAY, 6, 9, "2 ; 22015 invalid", "two hours lost"},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {25, 3}, 0, false, 6, TDW_SQL_INTERVAL_DAY, 6, 9, "1 ; 22015 invalid", "hour and minute lost"},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {1501, 0}, 0, false, 6, TDW_SQL_INTERVAL_DAY_TO_HOUR, 6, 9, "1 1 ; 22015 invalid", "a minute lost"},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {1500, 0}, 7, false, 6, TDW_SQL_INTERVAL_DAY_TO_HOUR, 6, 9, "1 1 ; 22015 invalid", "the fraction lost"},
        {TDW_SQL_INTERVAL_SECOND, {93784}, 500000, false, 6, TDW_SQL_INTERVAL_DAY_TO_SECOND, 6, 9, "1 2 3 4 500000", "split to the second"},
        {TDW_SQL_INTERVAL_SECOND, {7200}, 1, false, 6, TDW_SQL_INTERVAL_HOUR, 6, 9, "2 ; 22015 invalid", "the fraction lost"},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {1, 75}, 0, false, 6, TDW_SQL_INTERVAL_HOUR_TO_MINUTE, 6, 9, "1 75", "a minute of 75 stays"},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, {2, 6}, 0, true, 6, TDW_SQL_INTERVAL_MONTH, 6, 9, "30 -", "carried months, negative"},
        {TDW_SQL_INTERVAL_MONTH, {27}, 0, false, 6, TDW_SQL_INTERVAL_YEAR_TO_MONTH, 6, 9, "2 3", "months split"},
        {TDW_SQL_INTERVAL_MONTH, {27}, 0, false, 6, TDW_SQL_INTERVAL_YEAR, 6, 9, "2 ; 22015 invalid", "three months lost"},
        {TDW_SQL_INTERVAL_YEAR, {4}, 0, false, 6, TDW_SQL_INTERVAL_YEAR_TO_MONTH, 6, 9, "4 0", "year copied"},
        // Fractions between precisions.
        {TDW_SQL_INTERVAL_SECOND, {7}, 123456, false, 6, TDW_SQL_INTERVAL_SECOND, 3, 9, "7 123 ; 01S07 down", "cut"},
        {TDW_SQL_INTERVAL_SECOND, {7}, 123456, true, 6, TDW_SQL_INTERVAL_SECOND, 3, 9, "7 123 - ; 01S07 up", "cut, negative"},
        {TDW_SQL_INTERVAL_SECOND, {7}, 123000, false, 6, TDW_SQL_INTERVAL_SECOND, 3, 9, "7 123", "only zeros cut"},
        {TDW_SQL_INTERVAL_SECOND, {7}, 5, false, 3, TDW_SQL_INTERVAL_SECOND, 6, 9, "7 5000", "scaled up"},
        {TDW_SQL_INTERVAL_SECOND, {7}, 12345, false, 3, TDW_SQL_INTERVAL_SECOND, 3, 9, "7 12345 ; 01S07 down", "a fraction still too long"},
        {TDW_SQL_INTERVAL_SECOND, {7}, 12345, false, 3, TDW_SQL_INTERVAL_SECOND, 6, 9, "7 12345000 ; 01S07 down", "too long once scaled up"},
        {TDW_SQL_INTERVAL_SECOND, {7}, 4294967295u, false, 0, TDW_SQL_INTERVAL_SECOND, 9, 9, "7 4294967295 ; 01S07 down", "kept at the largest value"},
        // Leading precision, and its precedence.
        {TDW_SQL_INTERVAL_DAY, {50000}, 0, false, 6, TDW_SQL_INTERVAL_SECOND, 6, 9, "25032704 0 ; 22015 large", "4,320,000,000 seconds at LT 9 (the stored field wraps)"},
        {TDW_SQL_INTERVAL_DAY, {50000}, 0, false, 6, TDW_SQL_INTERVAL_SECOND, 6, 10, "25032704 0 ; 22015 large", "beyond 32 bits at LT 10"},
        {TDW_SQL_INTERVAL_DAY, {49710}, 0, false, 6, TDW_SQL_INTERVAL_SECOND, 6, 10, "4294944000 0", "within 32 bits at LT 10"},
        {TDW_SQL_INTERVAL_HOUR, {1230}, 0, true, 6, TDW_SQL_INTERVAL_DAY, 6, 1, "51 - ; 22015 small", "replaces the lost hours"},
        {TDW_SQL_INTERVAL_SECOND, {123}, 123456, false, 6, TDW_SQL_INTERVAL_SECOND, 3, 2, "123 123 ; 22015 large", "replaces the cut fraction"},
        {TDW_SQL_INTERVAL_DAY, {0}, 0, false, 6, TDW_SQL_INTERVAL_DAY, 6, 0, "0 ; 22015 large", "LT 0 refuses even 0"},
    };
    // clang-format on
    for (const IntervalCase& c : cases)
        EXPECT_EQ(c.expected, ConvertCase(c)) << c.what;
}

TEST_F(SqlToSqlIntervalToIntervalTest, EveryPairOfAFamilyAndNoneAcross)
{
    int pairs = 0;
    // Walks the enumeration by value, so the interval kinds must stay contiguous between these two
    // ends. The lookups below are dereferenced without a test, and a value in between that is no
    // interval kind would break them.
    for (int s = TDW_SQL_INTERVAL_DAY; s <= TDW_SQL_INTERVAL_YEAR_TO_MONTH; ++s)
    {
        for (int t = TDW_SQL_INTERVAL_DAY; t <= TDW_SQL_INTERVAL_YEAR_TO_MONTH; ++t)
        {
            const IntervalKindTraits& source = *GetIntervalKindForTDWType(static_cast<TDWType>(s));
            const IntervalKindTraits& target = *GetIntervalKindForTDWType(static_cast<TDWType>(t));
            // The kinds share a family when the predicate gives the same answer for both, so two
            // day-time kinds match by both being false.
            const bool sameFamily =
                Impl::IsYearMonthInterval(source.sqlType) == Impl::IsYearMonthInterval(target.sqlType);
            // Asks just whether the factory has a builder for the pair; no converter is created or
            // run.
            const bool built =
                nullptr != m_factory.GetSqlToSqlBuilder(static_cast<TDWType>(s), static_cast<TDWType>(t));
            EXPECT_EQ(sameFamily, built) << s << " to " << t;
            pairs += built ? 1 : 0;
        }
    }
    // Ten day-time kinds and three year-month kinds give 10 * 10 + 3 * 3 = 109. The total catches
    // a range that has shrunk or grown, which the check of each pair would not notice.
    EXPECT_EQ(109, pairs);
}

// Uses a converter object directly, because the factory chooses by the metadata of both sides and
// so would not hand out one that mismatches them.
TEST_F(SqlToSqlIntervalToIntervalTest, ContractChecksNameTheExpectedTypes)
{
    AutoPtr<SqlTypeMetadata> hour = MakeSqlType(IntervalType(TDW_SQL_INTERVAL_HOUR, 6, 9));
    AutoPtr<SqlTypeMetadata> day = MakeSqlType(IntervalType(TDW_SQL_INTERVAL_DAY, 6, 9));
    AutoPtr<SqlData> source = MakeSource(*hour, OvrinTest::SqlIntervalImage(TDW_SQL_INTERVAL_HOUR, {5}, 0, false));
    AutoPtr<SqlData> target = MakeTarget(*hour, 1);
    // The class fixes the source kind as DAY TO HOUR and its argument fixes the target as DAY, so
    // the HOUR source and HOUR target made above are both wrong for it.
    STSIntervalDayHourToIntervalCvt<TDW_SQL_INTERVAL_DAY> converter;
    const auto message = [&](SqlData& in_source, SqlData& in_target)
    {
        try
        {
            // The result belongs to the caller and is discarded unread, as only an exception
            // matters here. Deleting a null pointer has no effect, so a plain success needs no
            // test.
            delete converter.Convert(in_source, in_target);
        }
        catch (const std::exception& e)
        {
            // Copied into a string because the exception, and the text it owns, end with the
            // handler. The other return must be a std::string as well, since the lambda's return
            // type is deduced.
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    // Both sides are wrong, yet the message names the source, so the source is checked first. The
    // expected text is the condition as written in the converter; renaming its parameter changes
    // the message and fails this test.
    EXPECT_NE(std::string::npos,
              message(*source, *target).find("TDW_SQL_INTERVAL_DAY_TO_HOUR == in_source.GetMetadata()->GetTDWType()"));
    AutoPtr<SqlTypeMetadata> dayHour = MakeSqlType(IntervalType(TDW_SQL_INTERVAL_DAY_TO_HOUR, 6, 9));
    AutoPtr<SqlData> dayHourSource =
        MakeSource(*dayHour, OvrinTest::SqlIntervalImage(TDW_SQL_INTERVAL_DAY_TO_HOUR, {5, 1}, 0, false));
    // With the source corrected, the same HOUR target now reaches the second check.
    EXPECT_NE(std::string::npos,
              message(*dayHourSource, *target).find("TDW_SQL_INTERVAL_DAY == in_target.GetMetadata()->GetTDWType()"));
    AutoPtr<SqlData> dayTarget = MakeTarget(*day, 1);
    // Five days and one hour into DAY loses the hour, which the converter reports through its
    // result and not by throwing. The contract is met, so no exception is expected.
    EXPECT_EQ("no exception", message(*dayHourSource, *dayTarget));
}
} // namespace SqlToSqlIntervalToIntervalCases
