// The SQL-to-SQL table: the matrix against the converter table as it is listed (every one of the 81 x 81 cells), the
// factory's table holding exactly the cells of the built families, every filled cell passing a NULL source through,
// the empty cells refused and a driver's custom converter asked first.
#include "Support/Exceptions/InvalidTypeConversionException.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverterMatrix.h"
#include "TypedDataWrapper/Conversions/SqlToSqlRowFiller.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"

#include "SqlToSqlConversionTest.h"

#include <gtest/gtest.h>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace SqlToSqlTableCases
{
using namespace Ovrin::Support;

/// The SQL types by the groups the converter table names.
enum class Group
{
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
    DAY_TIME,
    YEAR_MONTH,
    GUID
};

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
    case TDW_SQL_INTERVAL_MONTH:
    case TDW_SQL_INTERVAL_YEAR:
    case TDW_SQL_INTERVAL_YEAR_TO_MONTH:
        return Group::YEAR_MONTH;
    case TDW_SQL_GUID:
        return Group::GUID;
    default:
        return in_type >= TDW_SQL_INTERVAL_DAY && in_type <= TDW_SQL_INTERVAL_YEAR_TO_MONTH ? Group::DAY_TIME
                                                                                            : Group::NONE;
    }
}

bool IsNumber(Group in_group)
{
    return Group::EXACT == in_group || Group::INTEGER == in_group || Group::REAL == in_group ||
           Group::DOUBLE == in_group;
}

bool IsInterval(Group in_group)
{
    return Group::DAY_TIME == in_group || Group::YEAR_MONTH == in_group;
}

/// The family of a cell as the converter table lists it by source, written apart from the matrix's construction.
SqlToSqlFamily ListedFamily(int in_source, int in_target)
{
    const Group s = GroupOf(in_source);
    const Group t = GroupOf(in_target);
    switch (s)
    {
    case Group::TEXT:
        switch (t)
        {
        case Group::TEXT:
            return STS_CHARACTER;
        case Group::BIT:
            return STS_CHAR_TO_BIT;
        case Group::BINARY:
            return STS_CHAR_TO_BINARY;
        case Group::EXACT:
            return STS_CHAR_TO_EXACT;
        case Group::INTEGER:
            return STS_CHAR_TO_INTEGER;
        case Group::REAL:
        case Group::DOUBLE:
            return STS_CHAR_TO_APPROX;
        case Group::DATE:
        case Group::TIME:
        case Group::TIMESTAMP:
            return STS_CHAR_TO_DATETIME;
        case Group::DAY_TIME:
        case Group::YEAR_MONTH:
            return STS_CHAR_TO_INTERVAL;
        case Group::GUID:
            return STS_CHAR_TO_GUID;
        default:
            return STS_EMPTY;
        }
    case Group::BIT:
        if (Group::BIT == t)
            return STS_IDENT_FIXED;
        if (Group::TEXT == t || Group::BINARY == t || IsNumber(t))
            return STS_BIT;
        return IsInterval(t) ? STS_NUMBER_TO_INTERVAL : STS_EMPTY;
    case Group::BINARY:
        return Group::TEXT == t ? STS_BINARY_TO_CHAR : Group::BINARY == t ? STS_IDENT_VAR_LEN : STS_EMPTY;
    case Group::EXACT:
    case Group::INTEGER:
    case Group::REAL:
    case Group::DOUBLE:
        if (Group::BINARY == t)
            return STS_FIXED_TO_BINARY;
        if (IsInterval(t))
            return STS_NUMBER_TO_INTERVAL;
        if (Group::EXACT == s)
        {
            const SqlToSqlFamily row[] = {STS_EXACT_TO_CHAR, STS_NUM_TO_BIT, STS_EXACT_TO_EXACT, STS_EXACT_TO_NUMBER};
            return Group::TEXT == t    ? row[0]
                   : Group::BIT == t   ? row[1]
                   : Group::EXACT == t ? row[2]
                   : IsNumber(t)       ? row[3]
                                       : STS_EMPTY;
        }
        if (Group::INTEGER == s)
        {
            if (Group::INTEGER == t)
                return in_source == in_target ? STS_IDENT_FIXED : STS_INTEGER;
            const SqlToSqlFamily row[] = {STS_INTEGER_TO_CHAR, STS_NUM_TO_BIT, STS_NUMBER_TO_EXACT, STS_TO_FLOATING};
            return Group::TEXT == t    ? row[0]
                   : Group::BIT == t   ? row[1]
                   : Group::EXACT == t ? row[2]
                   : IsNumber(t)       ? row[3]
                                       : STS_EMPTY;
        }
        switch (t)
        {
        case Group::TEXT:
            return STS_APPROX_TO_CHAR;
        case Group::BIT:
            return STS_APPROX_TO_BIT;
        case Group::EXACT:
            return STS_NUMBER_TO_EXACT;
        case Group::INTEGER:
            return STS_APPROX_TO_INTEGER;
        case Group::REAL:
            return Group::REAL == s ? STS_IDENT_FIXED : STS_DOUBLE_TO_SINGLE;
        case Group::DOUBLE:
            return Group::REAL == s ? STS_TO_FLOATING : STS_IDENT_FIXED;
        default:
            return STS_EMPTY;
        }
    case Group::DATE:
        if (Group::DATE == t)
            return STS_IDENT_FIXED;
        return Group::BINARY == t                          ? STS_FIXED_TO_BINARY
               : Group::TEXT == t || Group::TIMESTAMP == t ? STS_DATE
                                                           : STS_EMPTY;
    case Group::TIME:
        return Group::BINARY == t                                              ? STS_FIXED_TO_BINARY
               : Group::TEXT == t || Group::TIME == t || Group::TIMESTAMP == t ? STS_TIME
                                                                               : STS_EMPTY;
    case Group::TIMESTAMP:
        return Group::BINARY == t                                                                  ? STS_FIXED_TO_BINARY
               : Group::TEXT == t || Group::DATE == t || Group::TIME == t || Group::TIMESTAMP == t ? STS_TIMESTAMP
                                                                                                   : STS_EMPTY;
    case Group::DAY_TIME:
    case Group::YEAR_MONTH:
        if (Group::BINARY == t)
            return STS_FIXED_TO_BINARY;
        if (Group::TEXT == t || Group::EXACT == t || Group::INTEGER == t)
            return STS_INTERVAL_TO_OTHER;
        return s == t ? STS_INTERVAL_TO_INTERVAL : STS_EMPTY;
    case Group::GUID:
        return Group::TEXT == t ? STS_GUID_TO_CHAR : Group::GUID == t ? STS_IDENT_FIXED : STS_EMPTY;
    default:
        return STS_EMPTY;
    }
}

class SqlToSqlTableTest : public OvrinTest::SqlToSqlConversionTest
{
};

TEST_F(SqlToSqlTableTest, MatrixIsTheListedTable)
{
    int cells = 0;
    for (int s = 0; s < TDW_TYPE_COUNT; ++s)
    {
        for (int t = 0; t < TDW_TYPE_COUNT; ++t)
        {
            EXPECT_EQ(SQL_TO_SQL_FAMILIES[ListedFamily(s, t)].name,
                      SQL_TO_SQL_FAMILIES[SQL_TO_SQL_MATRIX.cells[s][t]].name)
                << s << " to " << t;
            cells += STS_EMPTY != SQL_TO_SQL_MATRIX.cells[s][t] ? 1 : 0;
        }
    }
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
    for (int type = 0; type < TDW_TYPE_COUNT; ++type)
    {
        for (TDWType none : {TDW_SQL_NOTYPE, TDW_SQL_CUSTOM})
        {
            EXPECT_EQ(STS_EMPTY, SQL_TO_SQL_MATRIX.cells[none][type]);
            EXPECT_EQ(STS_EMPTY, SQL_TO_SQL_MATRIX.cells[type][none]);
        }
    }
}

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
            EXPECT_EQ(STS_CHARACTER == family, &SqlToSqlIdentCharCvtBuilder == builder) << s << " to " << t;
            filled += builder ? 1 : 0;
        }
    }
    int expected = 0;
    for (int s = 0; s < TDW_TYPE_COUNT; ++s)
    {
        for (int t = 0; t < TDW_TYPE_COUNT; ++t)
            expected += SQL_TO_SQL_FAMILIES[SQL_TO_SQL_MATRIX.cells[s][t]].built ? 1 : 0;
    }
    EXPECT_EQ(expected, filled);
    EXPECT_EQ(573, filled) << "every family but those into and out of intervals and of text into dates and times";
}

TEST_F(SqlToSqlTableTest, EveryFilledCellPassesANullSource)
{
    for (int s = TDW_FIRST_SQL_TYPE; s <= TDW_LAST_SQL_TYPE; ++s)
    {
        for (int t = TDW_FIRST_SQL_TYPE; t <= TDW_LAST_SQL_TYPE; ++t)
        {
            if (!m_factory.GetSqlToSqlBuilder(static_cast<TDWType>(s), static_cast<TDWType>(t)))
                continue;
            AutoPtr<SqlTypeMetadata> sourceType = MakeSqlType(OvrinTest::TypeOf(static_cast<TDWType>(s)));
            AutoPtr<SqlTypeMetadata> targetType = MakeSqlType(OvrinTest::TypeOf(static_cast<TDWType>(t)));
            AutoPtr<SqlData> source = m_dataFactory.CreateNewSqlData(*sourceType);
            source->SetNull(true);
            AutoPtr<SqlData> target = MakeTarget(*targetType, 3);
            target->SetConvertedLength(-5);
            const unsigned int length = target->GetLength();
            AutoPtr<ISqlToSqlConverter> converter = m_factory.CreateNewSqlToSqlConverter(*source, *target, &m_listener);
            const OvrinTest::SqlOutcome outcome = Run(*converter, *source, *target);
            EXPECT_TRUE(outcome.isNull) << s << " to " << t;
            EXPECT_EQ("", outcome.result) << s << " to " << t;
            EXPECT_EQ(length, outcome.length) << s << " to " << t;
            EXPECT_EQ(-5, outcome.convertedLength) << s << " to " << t;
        }
    }
}

/// Records the options asked, in order.
struct RecordingFlags : IConversionFlagsSource
{
    bool Ask(const char* in_name) const
    {
        asked += (asked.empty() ? "" : ",") + std::string(in_name);
        return true;
    }
    bool ShouldNumericToStringKeepLeadingZero() const override { return Ask("keep-leading-zero"); }
    bool ShouldNumericToStringTruncateZero() const override { return Ask("truncate-zero"); }
    bool IsPaddingIntervalLeadingField() const override { return Ask("pad"); }
    bool IsKeepTimestampZeroFraction() const override { return Ask("timestamp-zero"); }
    bool IsKeepTimeZeroFraction() const override { return Ask("time-zero"); }
    mutable std::string asked;
};

TEST_F(SqlToSqlTableTest, BuildersAskTheirOptionsOnceInOrder)
{
    RecordingFlags flags;
    m_factory.AssociateConversionFlagsSource(flags);
    for (int s = TDW_FIRST_SQL_TYPE; s <= TDW_LAST_SQL_TYPE; ++s)
    {
        for (int t = TDW_FIRST_SQL_TYPE; t <= TDW_LAST_SQL_TYPE; ++t)
        {
            if (!m_factory.GetSqlToSqlBuilder(static_cast<TDWType>(s), static_cast<TDWType>(t)))
                continue;
            AutoPtr<SqlTypeMetadata> sourceType = MakeSqlType(OvrinTest::TypeOf(static_cast<TDWType>(s)));
            AutoPtr<SqlTypeMetadata> targetType = MakeSqlType(OvrinTest::TypeOf(static_cast<TDWType>(t)));
            AutoPtr<SqlData> source = m_dataFactory.CreateNewSqlData(*sourceType);
            AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*targetType);
            flags.asked.clear();
            m_factory.CreateNewSqlToSqlConverter(*source, *target, &m_listener);
            const bool text = t >= TDW_SQL_CHAR && t <= TDW_SQL_WLONGVARCHAR;
            const std::string expected = !text ? ""
                                         : s == TDW_SQL_NUMERIC || s == TDW_SQL_DECIMAL
                                             ? "keep-leading-zero,truncate-zero"
                                         : s == TDW_SQL_TYPE_TIME      ? "time-zero"
                                         : s == TDW_SQL_TYPE_TIMESTAMP ? "timestamp-zero"
                                                                       : "";
            EXPECT_EQ(expected, flags.asked) << s << " to " << t;
        }
    }
}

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
        const OvrinTest::ThrownError error =
            OvrinTest::Thrown([&] { m_factory.CreateNewSqlToSqlConverter(*source, *target, &m_listener); });
        EXPECT_TRUE(error.thrown) << s << " to " << t;
        EXPECT_EQ("ErrorException", error.type) << s << " to " << t;
    }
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
    AutoPtr<ISqlToSqlConverter> CreateNewCustomSqlToSqlConverter(const SqlData& in_source, const SqlData& in_target,
                                                                 IWarningListener*) override
    {
        ++asked;
        if (TDW_SQL_VARCHAR != in_source.GetMetadata()->GetTDWType() ||
            TDW_SQL_VARBINARY != in_target.GetMetadata()->GetTDWType())
            return AutoPtr<ISqlToSqlConverter>();
        return SqlToSqlIdentCharCvtBuilder(*in_source.GetMetadata(), *in_target.GetMetadata(), nullptr);
    }
    int asked = 0;
};

TEST_F(SqlToSqlTableTest, CustomHookComesFirst)
{
    CustomFactory factory;
    AutoPtr<SqlTypeMetadata> varchar = MakeSqlType({SQL_VARCHAR, 10});
    AutoPtr<SqlTypeMetadata> varbinary = MakeSqlType({SQL_VARBINARY, 10});
    AutoPtr<SqlData> source = MakeSource(*varchar, "4142");
    AutoPtr<SqlData> binary = MakeTarget(*varbinary, 1);
    AutoPtr<ISqlToSqlConverter> converter = factory.CreateNewSqlToSqlConverter(*source, *binary, &m_listener);
    EXPECT_EQ(1, factory.asked);
    EXPECT_EQ("34313432", Run(*converter, *source, *binary).HexValue()) << "the driver's converter copies the bytes";

    AutoPtr<SqlTypeMetadata> longText = MakeSqlType({SQL_LONGVARCHAR, 10});
    AutoPtr<SqlData> text = MakeTarget(*longText, 1);
    converter = factory.CreateNewSqlToSqlConverter(*source, *text, &m_listener);
    EXPECT_EQ(2, factory.asked);
    EXPECT_EQ("34313432", Run(*converter, *source, *text).HexValue()) << "no custom converter: the table's cell";
}
} // namespace SqlToSqlTableCases
