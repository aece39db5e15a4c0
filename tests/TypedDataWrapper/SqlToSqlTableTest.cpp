// The SQL-to-SQL table: the matrix against the converter table as it is listed (every one of the 81 x 81 cells), the
// factory's table holding exactly the cells of the built families, every filled cell passing a NULL source through,
// the empty cells refused and a driver's custom converter asked first.
#include "Support/Exceptions/InvalidTypeConversionException.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverterMatrix.h"
#include "TypedDataWrapper/Conversions/SqlToSqlRowFiller.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"

#include "SqlToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <map>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace SqlToSqlTableCases
{
using namespace Ovrin::Support;

/// The SQL types by the groups the converter table names.
enum class Group
{
    // Types the listing does not name, among them NOTYPE and CUSTOM; no row of the listing uses
    // this group, so their cells come out empty.
    NONE,
    TEXT,
    BIT,
    BINARY,
    EXACT,
    INTEGER,
    REAL,
    DOUBLE, // FLOAT and DOUBLE
    DATE,
    TIME,
    TIMESTAMP,
    // The ten interval types made of days, hours, minutes and seconds, single fields and ranges
    // alike.
    DAY_TIME,
    // MONTH, YEAR and YEAR TO MONTH. They are apart from the group above because no conversion
    // leads from one to the other.
    YEAR_MONTH,
    GUID
};

// Maps a type number to its group. The range tests come first and rely on the order of the TDWType
// enumerators: a type added inside one of these ranges joins that group without a change here.
Group GroupOf(int in_type)
{
    if (in_type >= TDW_SQL_CHAR && in_type <= TDW_SQL_WLONGVARCHAR)
        return Group::TEXT;
    if (in_type >= TDW_SQL_BINARY && in_type <= TDW_SQL_LONGVARBINARY)
        return Group::BINARY;
    if (in_type >= TDW_SQL_STINYINT && in_type <= TDW_SQL_UBIGINT)
        return Group::INTEGER;
    switch (in_type)
    {
    case TDW_SQL_BIT:
        return Group::BIT;
    case TDW_SQL_NUMERIC:
    case TDW_SQL_DECIMAL:
        return Group::EXACT;
    case TDW_SQL_REAL:
        return Group::REAL;
    case TDW_SQL_FLOAT:
    case TDW_SQL_DOUBLE:
        return Group::DOUBLE;
    case TDW_SQL_TYPE_DATE:
        return Group::DATE;
    case TDW_SQL_TYPE_TIME:
        return Group::TIME;
    case TDW_SQL_TYPE_TIMESTAMP:
        return Group::TIMESTAMP;
    // These have to be named in the switch: YEAR TO MONTH is the upper end of the interval range
    // tested under default and would otherwise be taken for a day-time type.
    case TDW_SQL_INTERVAL_MONTH:
    case TDW_SQL_INTERVAL_YEAR:
    case TDW_SQL_INTERVAL_YEAR_TO_MONTH:
        return Group::YEAR_MONTH;
    case TDW_SQL_GUID:
        return Group::GUID;
    default:
        // What is left of the interval range is day-time. A number outside it belongs to no group.
        return in_type >= TDW_SQL_INTERVAL_DAY && in_type <= TDW_SQL_INTERVAL_YEAR_TO_MONTH ? Group::DAY_TIME
                                                                                            : Group::NONE;
    }
}

/// The converter table as it is listed, by source group: each target group reached and the family serving it.
struct Listed
{
    Group source;
    Group target;
    SqlToSqlFamily family;
};

// Written out by hand and not derived from the matrix, so that the two can check each other. One
// row stands for all pairs of its groups: TEXT to EXACT covers six sources times two targets,
// twelve cells. A pair without a row, such as BINARY to BIT, is meant to be empty, so a conversion
// added to the matrix needs its row here as well.
const Listed LISTED[] = {
    // Narrow and wide character sources.
    {Group::TEXT, Group::TEXT, STS_CHARACTER},
    {Group::TEXT, Group::BIT, STS_CHAR_TO_BIT},
    {Group::TEXT, Group::BINARY, STS_CHAR_TO_BINARY},
    {Group::TEXT, Group::EXACT, STS_CHAR_TO_EXACT},
    {Group::TEXT, Group::INTEGER, STS_CHAR_TO_INTEGER},
    {Group::TEXT, Group::REAL, STS_CHAR_TO_APPROX},
    {Group::TEXT, Group::DOUBLE, STS_CHAR_TO_APPROX},
    {Group::TEXT, Group::DATE, STS_CHAR_TO_DATETIME},
    {Group::TEXT, Group::TIME, STS_CHAR_TO_DATETIME},
    {Group::TEXT, Group::TIMESTAMP, STS_CHAR_TO_DATETIME},
    {Group::TEXT, Group::DAY_TIME, STS_CHAR_TO_INTERVAL},
    {Group::TEXT, Group::YEAR_MONTH, STS_CHAR_TO_INTERVAL},
    {Group::TEXT, Group::GUID, STS_CHAR_TO_GUID},
    // BIT.
    {Group::BIT, Group::TEXT, STS_BIT},
    {Group::BIT, Group::BIT, STS_IDENT_FIXED},
    {Group::BIT, Group::BINARY, STS_BIT},
    {Group::BIT, Group::EXACT, STS_BIT},
    {Group::BIT, Group::INTEGER, STS_BIT},
    {Group::BIT, Group::REAL, STS_BIT},
    {Group::BIT, Group::DOUBLE, STS_BIT},
    {Group::BIT, Group::DAY_TIME, STS_NUMBER_TO_INTERVAL},
    {Group::BIT, Group::YEAR_MONTH, STS_NUMBER_TO_INTERVAL},
    // Binary sources.
    {Group::BINARY, Group::TEXT, STS_BINARY_TO_CHAR},
    {Group::BINARY, Group::BINARY, STS_IDENT_VAR_LEN},
    // NUMERIC, DECIMAL.
    {Group::EXACT, Group::TEXT, STS_EXACT_TO_CHAR},
    {Group::EXACT, Group::BIT, STS_NUM_TO_BIT},
    {Group::EXACT, Group::BINARY, STS_FIXED_TO_BINARY},
    {Group::EXACT, Group::EXACT, STS_EXACT_TO_EXACT},
    {Group::EXACT, Group::INTEGER, STS_EXACT_TO_NUMBER},
    {Group::EXACT, Group::REAL, STS_EXACT_TO_NUMBER},
    {Group::EXACT, Group::DOUBLE, STS_EXACT_TO_NUMBER},
    {Group::EXACT, Group::DAY_TIME, STS_NUMBER_TO_INTERVAL},
    {Group::EXACT, Group::YEAR_MONTH, STS_NUMBER_TO_INTERVAL},
    // The integers (a type to itself is a plain copy, below).
    {Group::INTEGER, Group::TEXT, STS_INTEGER_TO_CHAR},
    {Group::INTEGER, Group::BIT, STS_NUM_TO_BIT},
    {Group::INTEGER, Group::BINARY, STS_FIXED_TO_BINARY},
    {Group::INTEGER, Group::EXACT, STS_NUMBER_TO_EXACT},
    {Group::INTEGER, Group::INTEGER, STS_INTEGER},
    {Group::INTEGER, Group::REAL, STS_TO_FLOATING},
    {Group::INTEGER, Group::DOUBLE, STS_TO_FLOATING},
    {Group::INTEGER, Group::DAY_TIME, STS_NUMBER_TO_INTERVAL},
    {Group::INTEGER, Group::YEAR_MONTH, STS_NUMBER_TO_INTERVAL},
    // REAL.
    {Group::REAL, Group::TEXT, STS_APPROX_TO_CHAR},
    {Group::REAL, Group::BIT, STS_APPROX_TO_BIT},
    {Group::REAL, Group::BINARY, STS_FIXED_TO_BINARY},
    {Group::REAL, Group::EXACT, STS_NUMBER_TO_EXACT},
    {Group::REAL, Group::INTEGER, STS_APPROX_TO_INTEGER},
    {Group::REAL, Group::REAL, STS_IDENT_FIXED},
    {Group::REAL, Group::DOUBLE, STS_TO_FLOATING},
    {Group::REAL, Group::DAY_TIME, STS_NUMBER_TO_INTERVAL},
    {Group::REAL, Group::YEAR_MONTH, STS_NUMBER_TO_INTERVAL},
    // FLOAT, DOUBLE.
    {Group::DOUBLE, Group::TEXT, STS_APPROX_TO_CHAR},
    {Group::DOUBLE, Group::BIT, STS_APPROX_TO_BIT},
    {Group::DOUBLE, Group::BINARY, STS_FIXED_TO_BINARY},
    {Group::DOUBLE, Group::EXACT, STS_NUMBER_TO_EXACT},
    {Group::DOUBLE, Group::INTEGER, STS_APPROX_TO_INTEGER},
    {Group::DOUBLE, Group::REAL, STS_DOUBLE_TO_SINGLE},
    {Group::DOUBLE, Group::DOUBLE, STS_IDENT_FIXED},
    {Group::DOUBLE, Group::DAY_TIME, STS_NUMBER_TO_INTERVAL},
    {Group::DOUBLE, Group::YEAR_MONTH, STS_NUMBER_TO_INTERVAL},
    // Dates and times.
    {Group::DATE, Group::TEXT, STS_DATE},
    {Group::DATE, Group::BINARY, STS_FIXED_TO_BINARY},
    {Group::DATE, Group::DATE, STS_IDENT_FIXED},
    {Group::DATE, Group::TIMESTAMP, STS_DATE},
    {Group::TIME, Group::TEXT, STS_TIME},
    {Group::TIME, Group::BINARY, STS_FIXED_TO_BINARY},
    {Group::TIME, Group::TIME, STS_TIME},
    {Group::TIME, Group::TIMESTAMP, STS_TIME},
    {Group::TIMESTAMP, Group::TEXT, STS_TIMESTAMP},
    {Group::TIMESTAMP, Group::BINARY, STS_FIXED_TO_BINARY},
    {Group::TIMESTAMP, Group::DATE, STS_TIMESTAMP},
    {Group::TIMESTAMP, Group::TIME, STS_TIMESTAMP},
    {Group::TIMESTAMP, Group::TIMESTAMP, STS_TIMESTAMP},
    // Intervals: the other family's intervals are no target.
    {Group::DAY_TIME, Group::TEXT, STS_INTERVAL_TO_OTHER},
    {Group::DAY_TIME, Group::EXACT, STS_INTERVAL_TO_OTHER},
    {Group::DAY_TIME, Group::INTEGER, STS_INTERVAL_TO_OTHER},
    {Group::DAY_TIME, Group::BINARY, STS_FIXED_TO_BINARY},
    {Group::DAY_TIME, Group::DAY_TIME, STS_INTERVAL_TO_INTERVAL},
    {Group::YEAR_MONTH, Group::TEXT, STS_INTERVAL_TO_OTHER},
    {Group::YEAR_MONTH, Group::EXACT, STS_INTERVAL_TO_OTHER},
    {Group::YEAR_MONTH, Group::INTEGER, STS_INTERVAL_TO_OTHER},
    {Group::YEAR_MONTH, Group::BINARY, STS_FIXED_TO_BINARY},
    {Group::YEAR_MONTH, Group::YEAR_MONTH, STS_INTERVAL_TO_INTERVAL},
    // GUID.
    {Group::GUID, Group::TEXT, STS_GUID_TO_CHAR},
    {Group::GUID, Group::GUID, STS_IDENT_FIXED},
};

/// The family of a cell by the listing; an integer to itself is a plain copy.
SqlToSqlFamily ListedFamily(int in_source, int in_target)
{
    // The first matching row wins, so a second row for the same pair of groups would never be
    // seen.
    for (const Listed& listed : LISTED)
    {
        // The exception applies to the integer block alone: SINTEGER to SINTEGER is a plain copy,
        // while SINTEGER to UINTEGER keeps the listed family. Other groups name their plain copies
        // in the listing itself.
        if (listed.source == GroupOf(in_source) && listed.target == GroupOf(in_target))
            return STS_INTEGER == listed.family && in_source == in_target ? STS_IDENT_FIXED : listed.family;
    }
    // No row matched, which is the answer for unlisted pairs and for types without a group.
    return STS_EMPTY;
}

class SqlToSqlTableTest : public OvrinTest::SqlToSqlConversionTest
{
protected:
    /// Calls in_check(source, target, source description, target description) for every cell the factory fills.
    template <typename Check> void ForEachFilledCell(Check&& in_check)
    {
        for (int s = TDW_FIRST_SQL_TYPE; s <= TDW_LAST_SQL_TYPE; ++s)
        {
            for (int t = TDW_FIRST_SQL_TYPE; t <= TDW_LAST_SQL_TYPE; ++t)
            {
                // Asks the factory and not the matrix, so the walk covers what can really be
                // built. A cell lost from the factory is skipped without a failure here; the
                // counts in the tests catch that.
                if (!m_factory.GetSqlToSqlBuilder(static_cast<TDWType>(s), static_cast<TDWType>(t)))
                    continue;
                // Both descriptions belong to this round of the loop. The check gets references to
                // them and must not keep these beyond its call.
                AutoPtr<SqlTypeMetadata> sourceType = MakeSqlType(OvrinTest::TypeOf(static_cast<TDWType>(s)));
                AutoPtr<SqlTypeMetadata> targetType = MakeSqlType(OvrinTest::TypeOf(static_cast<TDWType>(t)));
                in_check(s, t, *sourceType, *targetType);
            }
        }
    }
};

// Compares cell by cell in both directions: a family missing from the matrix fails, and so does
// one the listing does not have.
TEST_F(SqlToSqlTableTest, MatrixIsTheListedTable)
{
    int cells = 0;
    for (int s = 0; s < TDW_TYPE_COUNT; ++s)
    {
        for (int t = 0; t < TDW_TYPE_COUNT; ++t)
        {
            // The families are compared by their names so that a failure prints a readable name
            // instead of a number.
            EXPECT_EQ(SQL_TO_SQL_FAMILIES[ListedFamily(s, t)].name,
                      SQL_TO_SQL_FAMILIES[SQL_TO_SQL_MATRIX.cells[s][t]].name)
                << s << " to " << t;
            cells += STS_EMPTY != SQL_TO_SQL_MATRIX.cells[s][t] ? 1 : 0;
        }
    }
    // The sum follows from the listing: six text types with 40 targets each are 240, fourteen
    // numbers and BIT with 36 are 504, three binary types with 9 are 27, date, time and timestamp
    // are 11 + 11 + 12 = 34, the intervals are 10 * 29 + 3 * 22 = 356 and GUID has 7. The number
    // guards against a slip made in the matrix and the listing alike.
    EXPECT_EQ(1168, cells);
    // The empty cells the table names.
    for (const auto& [source, target] : {std::pair{TDW_SQL_BIT, TDW_SQL_TYPE_DATE},
                                         {TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIME},
                                         {TDW_SQL_TYPE_TIME, TDW_SQL_TYPE_DATE},
                                         {TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_MONTH},
                                         {TDW_SQL_INTERVAL_SECOND, TDW_SQL_DOUBLE},
                                         {TDW_SQL_GUID, TDW_SQL_BINARY},
                                         {TDW_SQL_BINARY, TDW_SQL_BIT}})
        EXPECT_EQ(STS_EMPTY, SQL_TO_SQL_MATRIX.cells[source][target]) << source << " to " << target;
    // Checks the rows and the columns of both types, over all type numbers and not just the SQL
    // ones.
    for (int type = 0; type < TDW_TYPE_COUNT; ++type)
    {
        for (TDWType none : {TDW_SQL_NOTYPE, TDW_SQL_CUSTOM})
        {
            EXPECT_EQ(STS_EMPTY, SQL_TO_SQL_MATRIX.cells[none][type]);
            EXPECT_EQ(STS_EMPTY, SQL_TO_SQL_MATRIX.cells[type][none]);
        }
    }
}

// Ties three things together: the matrix names a family, the family says whether it is built, and
// the factory has a builder exactly when it is.
TEST_F(SqlToSqlTableTest, FactoryHoldsTheCellsOfTheBuiltFamilies)
{
    int filled = 0;
    for (int s = 0; s < TDW_TYPE_COUNT; ++s)
    {
        for (int t = 0; t < TDW_TYPE_COUNT; ++t)
        {
            const SqlToSqlFamily family = SQL_TO_SQL_MATRIX.cells[s][t];
            const SqlToSqlBuilderFunc builder =
                m_factory.GetSqlToSqlBuilder(static_cast<TDWType>(s), static_cast<TDWType>(t));
            // Cells of families still to come stay empty: never a throwing placeholder.
            EXPECT_EQ(SQL_TO_SQL_FAMILIES[family].built, nullptr != builder) << s << " to " << t;
            // An equality of two conditions, so it fails both ways: when a character cell has
            // another builder, and when this builder turns up in a cell of another family.
            EXPECT_EQ(STS_CHARACTER == family, &SqlToSqlIdentCharCvtBuilder == builder) << s << " to " << t;
            filled += builder ? 1 : 0;
        }
    }
    // Counted again from the matrix alone, without asking the factory. Together with the fixed
    // number below this means that no family with cells may be left unbuilt.
    int expected = 0;
    for (int s = 0; s < TDW_TYPE_COUNT; ++s)
    {
        for (int t = 0; t < TDW_TYPE_COUNT; ++t)
            expected += SQL_TO_SQL_FAMILIES[SQL_TO_SQL_MATRIX.cells[s][t]].built ? 1 : 0;
    }
    EXPECT_EQ(expected, filled);
    EXPECT_EQ(1168, filled) << "every cell";
}

// A NULL source normally makes the target NULL, with no result and with both lengths left as they
// were. Two groups of pairs are refused before the NULL is looked at; they are checked separately
// and counted, so that a pair cannot slip from one treatment to the other unnoticed.
TEST_F(SqlToSqlTableTest, EveryFilledCellPassesANullSource)
{
    int exempt = 0;
    ForEachFilledCell(
        [&](int s, int t, const SqlTypeMetadata& in_sourceType, const SqlTypeMetadata& in_targetType)
        {
            AutoPtr<SqlData> source = m_dataFactory.CreateNewSqlData(in_sourceType);
            source->SetNull(true);
            AutoPtr<SqlData> target = MakeTarget(in_targetType, 3);
            // Planted so that the checks can tell an untouched converted length from a written
            // one.
            target->SetConvertedLength(-5);
            // Remembered before the run, since the length the target starts with differs from type
            // to type.
            const unsigned int length = target->GetLength();
            AutoPtr<ISqlToSqlConverter> converter = m_factory.CreateNewSqlToSqlConverter(*source, *target, &m_listener);
            // Exempt: a multi-field interval into a number is refused (07006) whatever the source, a NULL one
            // included, and the target keeps its NULL flag; only its converted length is set.
            const IntervalKindTraits* kind = GetIntervalKindForTDWType(static_cast<TDWType>(s));
            // The traits pointer is null for a type that is not an interval, so it is tested
            // before it is read.
            const bool multiFieldToNumber = kind && (0 != kind->followingFields) &&
                                            (in_targetType.IsIntegerType() || in_targetType.IsExactNumericType());
            const IntervalKindTraits* targetKind = GetIntervalKindForTDWType(static_cast<TDWType>(t));
            // Interval and text sources are left out because they have real conversions into these
            // targets and pass a NULL on. What remains among the filled cells is the numbers and
            // BIT.
            if (targetKind && 0 != targetKind->followingFields && !kind && !in_sourceType.IsAnyCharacterType())
            {
                // Exempt too: a number into a multi-field interval is refused (22015 invalid), a NULL one included,
                // and the target is not touched.
                target->SetNull(false);
                // The NULL flag was cleared just before, so finding it still clear shows that the
                // source's NULL was not passed on.
                const OvrinTest::SqlOutcome refused = Run(*converter, *source, *target);
                EXPECT_FALSE(refused.isNull) << s << " to " << t;
                EXPECT_EQ("22015 invalid", refused.result) << s << " to " << t;
                EXPECT_EQ(-5, refused.convertedLength) << s << " to " << t;
                ++exempt;
                return;
            }
            // Reached for interval sources only, since a number into a multi-field interval has
            // already returned.
            if (multiFieldToNumber)
            {
                target->SetNull(false);
                const OvrinTest::SqlOutcome refused = Run(*converter, *source, *target);
                EXPECT_FALSE(refused.isNull) << s << " to " << t;
                EXPECT_EQ("07006", refused.result) << s << " to " << t;
                // Unlike the refusal above, this one writes the converted length, the size of the
                // target's type, before it fails.
                EXPECT_EQ(static_cast<std::int64_t>(GetTDWImageSize(static_cast<TDWType>(t))), refused.convertedLength)
                    << s << " to " << t;
                ++exempt;
                return;
            }
            const OvrinTest::SqlOutcome outcome = Run(*converter, *source, *target);
            // The ordinary path: the target becomes NULL, and the checks below make sure that
            // nothing else is reported or changed.
            EXPECT_TRUE(outcome.isNull) << s << " to " << t;
            EXPECT_EQ("", outcome.result) << s << " to " << t;
            EXPECT_EQ(length, outcome.length) << s << " to " << t;
            EXPECT_EQ(-5, outcome.convertedLength) << s << " to " << t;
        });
    // 70 + 98 = 168 pairs. The ten number types are the eight integers with NUMERIC and DECIMAL;
    // the fourteen add REAL, FLOAT, DOUBLE and BIT. Without this count, a condition above that
    // matches too little or too much could go unnoticed.
    EXPECT_EQ(7 * 10 + 14 * 7, exempt) << "the seven multi-field kinds into the ten exact and integer types, and the "
                                          "fourteen numbers into the seven multi-field kinds";
}

/// Records the options asked, in order.
struct RecordingFlags : IConversionFlagsSource
{
    // Answers yes to every question, so that a builder which asks a second option only after a
    // first one was granted gets that far.
    bool Ask(const char* in_name) const
    {
        // Joins the names with commas and puts none before the first, giving
        // "keep-leading-zero,truncate-zero" after two questions.
        asked += (asked.empty() ? "" : ",") + std::string(in_name);
        return true;
    }
    bool ShouldNumericToStringKeepLeadingZero() const override { return Ask("keep-leading-zero"); }
    bool ShouldNumericToStringTruncateZero() const override { return Ask("truncate-zero"); }
    bool IsPaddingIntervalLeadingField() const override { return Ask("pad"); }
    bool IsKeepTimestampZeroFraction() const override { return Ask("timestamp-zero"); }
    bool IsKeepTimeZeroFraction() const override { return Ask("time-zero"); }
    // Mutable because the questions of the interface are const and still have to leave a trace.
    mutable std::string asked;
};

// The options are read while a converter is created; none is run here. Because the whole record is
// compared as one string, a question asked twice, left out or asked in another order fails.
TEST_F(SqlToSqlTableTest, BuildersAskTheirOptionsOnceInOrder)
{
    RecordingFlags flags;
    // The factory asks this very object and not a copy, as the record shows, so it has to stay
    // alive while converters are created.
    m_factory.AssociateConversionFlagsSource(flags);
    ForEachFilledCell(
        [&](int s, int t, const SqlTypeMetadata& in_sourceType, const SqlTypeMetadata& in_targetType)
        {
            AutoPtr<SqlData> source = m_dataFactory.CreateNewSqlData(in_sourceType);
            AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(in_targetType);
            // Cleared after the source and the target exist and right before the converter is
            // created, so the record holds the questions of this one creation.
            flags.asked.clear();
            m_factory.CreateNewSqlToSqlConverter(*source, *target, &m_listener);
            const bool text = t >= TDW_SQL_CHAR && t <= TDW_SQL_WLONGVARCHAR;
            // Only text targets have options to ask. Integers, floating values, BIT, dates, GUIDs,
            // binary and text sources ask nothing even then, which is the empty string at the end
            // of the chain.
            const std::string expected = !text ? ""
                                         : s == TDW_SQL_NUMERIC || s == TDW_SQL_DECIMAL
                                             ? "keep-leading-zero,truncate-zero"
                                         : s == TDW_SQL_TYPE_TIME      ? "time-zero"
                                         : s == TDW_SQL_TYPE_TIMESTAMP ? "timestamp-zero"
                                         : s >= TDW_SQL_INTERVAL_DAY && s <= TDW_SQL_INTERVAL_YEAR_TO_MONTH ? "pad"
                                                                                                            : "";
            EXPECT_EQ(expected, flags.asked) << s << " to " << t;
        });
}

// The two ways into the table answer an empty cell differently: creating a converter throws, while
// asking for the builder returns null. A caller of the second has to test the pointer before using
// it.
TEST_F(SqlToSqlTableTest, EmptyCellsAreNotSupported)
{
    const std::pair<TDWType, TDWType> cases[] = {
        {TDW_SQL_BIT, TDW_SQL_TYPE_DATE},
        {TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIME},
        {TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_MONTH},
        {TDW_SQL_INTERVAL_SECOND, TDW_SQL_DOUBLE},
        {TDW_SQL_GUID, TDW_SQL_BINARY},
    };
    for (const auto& [s, t] : cases)
    {
        AutoPtr<SqlTypeMetadata> sourceType = MakeSqlType(OvrinTest::TypeOf(s));
        AutoPtr<SqlTypeMetadata> targetType = MakeSqlType(OvrinTest::TypeOf(t));
        AutoPtr<SqlData> source = m_dataFactory.CreateNewSqlData(*sourceType);
        AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*targetType);
        // Creating the converter is the step that has to throw; the data objects are made outside
        // the lambda, so an error from them could not be mistaken for it.
        const OvrinTest::ThrownError error =
            OvrinTest::Thrown([&] { m_factory.CreateNewSqlToSqlConverter(*source, *target, &m_listener); });
        EXPECT_TRUE(error.thrown) << s << " to " << t;
        EXPECT_EQ("ErrorException", error.type) << s << " to " << t;
    }
    // Checks the null answer for both types as source and as target, against every type number.
    for (int type = 0; type < TDW_TYPE_COUNT; ++type)
    {
        for (TDWType none : {TDW_SQL_NOTYPE, TDW_SQL_CUSTOM})
        {
            EXPECT_EQ(nullptr, m_factory.GetSqlToSqlBuilder(none, static_cast<TDWType>(type)));
            EXPECT_EQ(nullptr, m_factory.GetSqlToSqlBuilder(static_cast<TDWType>(type), none));
        }
    }
}

/// A factory whose driver converts VARCHAR to BIT itself, before the table is looked at.
class CustomFactory : public SqlConverterFactory
{
public:
    // Takes VARCHAR to VARBINARY and declines the rest. Declining means returning an empty
    // pointer, after which the factory goes on to its table.
    AutoPtr<ISqlToSqlConverter> CreateNewCustomSqlToSqlConverter(const SqlData& in_source, const SqlData& in_target,
                                                                 IWarningListener*) override
    {
        // Counted before the types are looked at, so a declined request counts too.
        ++asked;
        if (TDW_SQL_VARCHAR != in_source.GetMetadata()->GetTDWType() ||
            TDW_SQL_VARBINARY != in_target.GetMetadata()->GetTDWType())
            return AutoPtr<ISqlToSqlConverter>();
        // Uses the builder of the character copy for a binary target. In the table this pair
        // belongs to another family, so the result tells which of the two was used.
        return SqlToSqlIdentCharCvtBuilder(*in_source.GetMetadata(), *in_target.GetMetadata(), nullptr);
    }
    int asked = 0;
};

TEST_F(SqlToSqlTableTest, CustomHookComesFirst)
{
    CustomFactory factory;
    AutoPtr<SqlTypeMetadata> varchar = MakeSqlType({SQL_VARCHAR, 10});
    AutoPtr<SqlTypeMetadata> varbinary = MakeSqlType({SQL_VARBINARY, 10});
    // Four characters whose bytes are 34 31 34 32. A plain copy therefore shows as 34313432, while
    // reading the text as hexadecimal digits would give the two bytes 4142.
    AutoPtr<SqlData> source = MakeSource(*varchar, "4142");
    AutoPtr<SqlData> binary = MakeTarget(*varbinary, 1);
    AutoPtr<ISqlToSqlConverter> converter = factory.CreateNewSqlToSqlConverter(*source, *binary, &m_listener);
    // Creating the converter asks the hook exactly once, before any value is converted.
    EXPECT_EQ(1, factory.asked);
    EXPECT_EQ("34313432", Run(*converter, *source, *binary).HexValue()) << "the driver's converter copies the bytes";

    AutoPtr<SqlTypeMetadata> longText = MakeSqlType({SQL_LONGVARCHAR, 10});
    AutoPtr<SqlData> text = MakeTarget(*longText, 1);
    // The hook declines LONGVARCHAR, so this converter comes from the character cell of the table.
    // It also copies the bytes, which is why the count and not the value shows that the hook was
    // asked first.
    converter = factory.CreateNewSqlToSqlConverter(*source, *text, &m_listener);
    EXPECT_EQ(2, factory.asked);
    EXPECT_EQ("34313432", Run(*converter, *source, *text).HexValue()) << "no custom converter: the table's cell";
}

TEST_F(SqlToSqlTableTest, IntervalFamiliesHoldTheirCells)
{
    // Indexing a missing family inserts it with 0, so the loop can count without preparing the
    // entries. Empty cells are counted as well, under their own key.
    std::map<SqlToSqlFamily, int> cells;
    for (int s = 0; s < TDW_TYPE_COUNT; ++s)
    {
        for (int t = 0; t < TDW_TYPE_COUNT; ++t)
            ++cells[SQL_TO_SQL_MATRIX.cells[s][t]];
    }
    // Six text types times three date and time types are 18, and times thirteen interval types are
    // 78.
    EXPECT_EQ(18 + 78, cells[STS_CHAR_TO_DATETIME] + cells[STS_CHAR_TO_INTERVAL]) << "text to dates, times, intervals";
    // Fourteen sources, the eight integers, NUMERIC, DECIMAL, REAL, FLOAT, DOUBLE and BIT, times
    // thirteen interval types.
    EXPECT_EQ(182, cells[STS_NUMBER_TO_INTERVAL]) << "numbers and BIT to intervals";
    // Thirteen interval types times sixteen targets: six text, two exact and eight integer types.
    // Floating types and BIT are no targets.
    EXPECT_EQ(208, cells[STS_INTERVAL_TO_OTHER]) << "intervals to text and numbers";
    // Intervals convert within their own group: 10 * 10 day-time pairs and 3 * 3 year-month pairs.
    // A type to itself belongs to this family too and is not a plain copy.
    EXPECT_EQ(109, cells[STS_INTERVAL_TO_INTERVAL]) << "intervals to intervals";
}
} // namespace SqlToSqlTableCases
