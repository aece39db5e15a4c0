// The C-to-SQL table as the factory fills it: the rows of the character, binary, BIT, GUID, date-time, NUMERIC,
// integer, floating and interval sources hold exactly the 789 cells of the matrix with the builder it names, no other
// cell is filled, every filled cell builds a converter
// that converts a value, C DEFAULT takes the default C type's cell and a driver's custom converter comes first.
#include "Support/Exceptions/InvalidTypeConversionException.h"
#include "TypedDataWrapper/ConversionFunctors/CBinaryToSqlFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/CToSqlConverterMatrix.h"
#include "TypedDataWrapper/Conversions/CToSqlRowFiller.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "CToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace Ovrin::Support;

/// The rows, with their cell counts.
const std::map<int, int> FILLED_ROWS = []
{
    // clang-format off
    std::map<int, int> rows = {
        {TDW_C_CHAR, 40},     {TDW_C_BIT, 26},      {TDW_C_WCHAR, 40},    {TDW_C_BINARY, 40},        {TDW_C_GUID, 7},
        {TDW_C_NUMERIC, 26},  {TDW_C_TYPE_DATE, 8}, {TDW_C_TYPE_TIME, 8}, {TDW_C_TYPE_TIMESTAMP, 9}, {TDW_C_STINYINT, 26},
        {TDW_C_UTINYINT, 26}, {TDW_C_TINYINT, 26},  {TDW_C_SBIGINT, 26},  {TDW_C_UBIGINT, 26},       {TDW_C_SSHORT, 26},
        {TDW_C_USHORT, 26},   {TDW_C_SHORT, 26},    {TDW_C_SLONG, 26},    {TDW_C_ULONG, 26},         {TDW_C_LONG, 26},
        {TDW_C_FLOAT, 26},    {TDW_C_DOUBLE, 26}};
    // clang-format on
    // The C intervals: DAY, HOUR, MINUTE, SECOND 26; each multi-field day-time kind 16; MONTH, YEAR 19; YEAR TO
    // MONTH 9.
    for (TDWType c : {TDW_C_INTERVAL_DAY, TDW_C_INTERVAL_HOUR, TDW_C_INTERVAL_MINUTE, TDW_C_INTERVAL_SECOND})
        rows[c] = 26;
    // Sixteen is the 6 character types plus the 10 day-time intervals. The single-field kinds
    // above add the 10 exact number types to reach 26, which a value of several fields has no cell
    // for.
    for (TDWType c : {TDW_C_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_DAY_TO_MINUTE, TDW_C_INTERVAL_DAY_TO_SECOND,
                      TDW_C_INTERVAL_HOUR_TO_MINUTE, TDW_C_INTERVAL_HOUR_TO_SECOND, TDW_C_INTERVAL_MINUTE_TO_SECOND})
        rows[c] = 16;
    // The year-month family has only 3 SQL intervals, so these rows hold 6 character, 3 interval
    // and 10 number cells: 19.
    rows[TDW_C_INTERVAL_MONTH] = rows[TDW_C_INTERVAL_YEAR] = 19;
    // Two fields again mean no number cells: 6 character plus 3 interval cells.
    rows[TDW_C_INTERVAL_YEAR_TO_MONTH] = 9;
    return rows;
}();

// Adds one sample value per C type to the shared conversion fixture, so that a test can walk the
// whole table without a literal for each cell. A new filled row needs a sample here unless the
// integer default suits it.
class CToSqlTableTest : public OvrinTest::CToSqlConversionTest
{
protected:
    /// A value of the C type that every target of its row can take.
    static OvrinTest::CSource SampleSource(TDWType in_cType, TDWType in_target)
    {
        switch (in_cType)
        {
        case TDW_C_CHAR:
            return {SQL_C_CHAR, "1"};
        case TDW_C_WCHAR:
            return {SQL_C_WCHAR, OvrinTest::Utf16Le(u"1"), ENC_UTF_16LE};
        case TDW_C_BINARY:
            // The length follows the target, because binary data is taken as the image of the SQL
            // value; TIME gets a fixed 10 bytes instead of its image size. The count constructor
            // is needed, as a literal of zero bytes would end at the first one.
            return {SQL_C_BINARY, std::string(TDW_SQL_TYPE_TIME == in_target ? 10 : GetTDWImageSize(in_target), '\0')};
        case TDW_C_BIT:
            return {SQL_C_BIT, "\x01"};
        case TDW_C_GUID:
            return {SQL_C_GUID, std::string(16, '\x11')};
        case TDW_C_FLOAT:
            // The f suffix matters: a plain 1.0 is a double, whose bytes are not those of a C
            // FLOAT.
            return {SQL_C_FLOAT, OvrinTest::ValueBytes(1.0f)};
        case TDW_C_DOUBLE:
            return {SQL_C_DOUBLE, OvrinTest::ValueBytes(1.0)};
        case TDW_C_NUMERIC:
        {
            SQL_NUMERIC_STRUCT one{};
            // In ODBC a sign of 1 means positive and 0 negative. The value is little-endian, so
            // val[0] = 1 with the zero scale from the initializer reads as +1, which fits every
            // numeric target.
            one.sign = 1;
            one.val[0] = 1;
            return {SQL_C_NUMERIC, OvrinTest::ValueBytes(one)};
        }
        case TDW_C_TYPE_DATE:
        {
            const SQL_DATE_STRUCT date{2024, 2, 29};
            return {SQL_C_TYPE_DATE, OvrinTest::ValueBytes(date)};
        }
        case TDW_C_TYPE_TIME:
        {
            const SQL_TIME_STRUCT time{10, 20, 30};
            return {SQL_C_TYPE_TIME, OvrinTest::ValueBytes(time)};
        }
        case TDW_C_TYPE_TIMESTAMP:
        {
            // Midnight with no fraction, so that a DATE target has no time part to lose and no
            // fractional precision can cut anything.
            const SQL_TIMESTAMP_STRUCT ts{2024, 2, 29, 0, 0, 0, 0};
            return {SQL_C_TYPE_TIMESTAMP, OvrinTest::ValueBytes(ts)};
        }
        case TDW_C_INTERVAL_DAY:
        case TDW_C_INTERVAL_DAY_TO_HOUR:
        case TDW_C_INTERVAL_DAY_TO_MINUTE:
        case TDW_C_INTERVAL_DAY_TO_SECOND:
        case TDW_C_INTERVAL_HOUR:
        case TDW_C_INTERVAL_HOUR_TO_MINUTE:
        case TDW_C_INTERVAL_HOUR_TO_SECOND:
        case TDW_C_INTERVAL_MINUTE:
        case TDW_C_INTERVAL_MINUTE_TO_SECOND:
        case TDW_C_INTERVAL_MONTH:
        case TDW_C_INTERVAL_SECOND:
        case TDW_C_INTERVAL_YEAR:
        case TDW_C_INTERVAL_YEAR_TO_MONTH:
        {
            // Every field 1: valid for every kind.
            SQL_INTERVAL_STRUCT interval{};
            // The fields form a union. Writing the five day-time fields also sets year and month,
            // which overlay day and hour, so one assignment serves both families. The sign stays
            // 0, which is positive.
            interval.intval.day_second = {1, 1, 1, 1, 1};
            OvrinTest::CSource source{TypeConversionInfo::GetSqlTypeForTDWType(in_cType),
                                      OvrinTest::ValueBytes(interval)};
            source.type = in_cType;
            return source;
        }
        default:
        {
            // An integer: 1 in the type's width, the row's own code (plain TINYINT, SHORT and LONG have none).
            std::string one(GetTDWImageSize(in_cType), '\0');
            // The first byte is the lowest one on a little-endian machine: a four-byte type holds
            // 01 00 00 00, which is 1. In big-endian order the same bytes would read 16777216 and
            // overflow the small targets.
            one[0] = '\1';
            OvrinTest::CSource source{TypeConversionInfo::GetSqlTypeForTDWType(in_cType), one};
            source.type = in_cType;
            return source;
        }
        }
    }
};

// Compares the factory with the matrix cell by cell, then both with the written-out counts. A cell
// added to the matrix therefore also needs its row count and the totals below changed.
TEST_F(CToSqlTableTest, FilledRowsHoldTheMatrixCells)
{
    int filled = 0;
    int numericSources = 0; // the rows of C NUMERIC, the eleven integers, FLOAT and DOUBLE
    for (int c = 0; c < TDW_TYPE_COUNT; ++c)
    {
        int row = 0;
        for (int s = 0; s < TDW_TYPE_COUNT; ++s)
        {
            const CToSqlBuilderFunc builder =
                m_factory.GetCToSqlBuilder(static_cast<TDWType>(c), static_cast<TDWType>(s));
            const CToSqlCell cell = C_TO_SQL_MATRIX.cells[c][s];
            if (!FILLED_ROWS.count(c))
            {
                // Rows of later families stay empty: never a throwing placeholder.
                EXPECT_EQ(nullptr, builder) << c << "/" << s;
                continue;
            }
            // Checked in both directions: a matrix cell without a builder fails, and so does a
            // builder where the matrix is empty.
            EXPECT_EQ(C_TO_SQL_EMPTY != cell, nullptr != builder) << c << "/" << s;
            if (C_TO_SQL_CHARACTER_BUILDER == cell)
            {
                EXPECT_EQ(&CToSqlIdentCharCvtBuilder, builder) << c << "/" << s;
            }
            else if (builder)
            {
                // The character builder may stand only where the matrix names it; an empty cell
                // has a null builder and skips this check.
                EXPECT_NE(&CToSqlIdentCharCvtBuilder, builder) << c << "/" << s;
            }
            row += builder ? 1 : 0;
        }
        if (FILLED_ROWS.count(c))
        {
            EXPECT_EQ(FILLED_ROWS.at(c), row) << "row " << c;
        }
        filled += row;
        // Relies on the enumerators from TDW_C_NUMERIC to TDW_C_DOUBLE being contiguous and
        // holding just the numeric sources; a type inserted between them would be counted too.
        numericSources += c >= TDW_C_NUMERIC && c <= TDW_C_DOUBLE ? row : 0;
    }
    // Fourteen rows of 26 cells: 14 x 26 = 364.
    EXPECT_EQ(364, numericSources);
    // The sum of FILLED_ROWS: 120 for the character and binary rows, 26 for BIT, 7 for GUID, 25
    // for the date-time rows, 364 for the numeric ones and 247 for the intervals.
    EXPECT_EQ(789, filled);
}

// Sends one sample through each filled cell and expects no exception, the requested target type
// and a value that is not null. The result code is not compared here.
TEST_F(CToSqlTableTest, EveryFilledCellConvertsAValue)
{
    for (const auto& [c, count] : FILLED_ROWS)
    {
        for (int s = TDW_FIRST_SQL_TYPE; s <= TDW_LAST_SQL_TYPE; ++s)
        {
            const TDWType target = static_cast<TDWType>(s);
            if (C_TO_SQL_EMPTY == C_TO_SQL_MATRIX.cells[c][s])
                continue;
            OvrinTest::SqlTarget sqlTarget{OvrinTest::SqlTypeCode(target), 40};
            if (IsWideCharacterSqlType(target))
                sqlTarget.encoding = ENC_UTF_16LE;
            // Signed and unsigned integers share one ODBC code, so this flag alone tells them
            // apart. Without it the unsigned cells would be run as signed ones and the type check
            // below would fail.
            sqlTarget.isUnsigned = IsUnsignedIntegerSqlType(target);
            OvrinTest::SqlOutcome outcome;
            // The row number is copied into source by an init-capture because c is a structured
            // binding, which a lambda cannot capture by name before C++20.
            const OvrinTest::ThrownError error = OvrinTest::Thrown(
                [&, source = static_cast<TDWType>(c)] { outcome = Convert(SampleSource(source, target), sqlTarget); });
            EXPECT_FALSE(error.thrown) << c << "/" << s << ": " << error.key;
            EXPECT_EQ(target, outcome.type) << c << "/" << s;
            EXPECT_FALSE(outcome.isNull);
        }
    }
}

TEST_F(CToSqlTableTest, EmptyCellsAreNotSupported)
{
    struct Case
    {
        short cType;
        short sqlType;
        const char* what;
    };
    const Case cases[] = {
        {SQL_C_BIT, SQL_BINARY, "BIT to BINARY"},
        {SQL_C_BIT, SQL_TYPE_DATE, "BIT to DATE"},
        {SQL_C_BIT, SQL_GUID, "BIT to GUID"},
        {SQL_C_TYPE_DATE, SQL_INTEGER, "DATE to INTEGER"},
        {SQL_C_TYPE_DATE, SQL_TYPE_TIME, "DATE to TIME"},
        {SQL_C_TYPE_TIME, SQL_TYPE_DATE, "TIME to DATE"},
        {SQL_C_GUID, SQL_BINARY, "GUID to BINARY"},
        {SQL_C_SLONG, SQL_TYPE_DATE, "SLONG to DATE"},
        {SQL_C_SSHORT, SQL_INTERVAL_DAY_TO_SECOND, "an integer to a multi-field interval"},
        {SQL_C_UTINYINT, SQL_GUID, "UTINYINT to GUID"},
        {SQL_C_DOUBLE, SQL_TYPE_TIMESTAMP, "DOUBLE to TIMESTAMP"},
        {SQL_C_FLOAT, SQL_INTERVAL_YEAR_TO_MONTH, "FLOAT to a multi-field interval"},
        {SQL_C_NUMERIC, SQL_VARBINARY, "NUMERIC to VARBINARY"},
        {SQL_C_INTERVAL_DAY, SQL_DOUBLE, "an interval to a floating number"},
        {SQL_C_INTERVAL_SECOND, SQL_BIT, "an interval to BIT"},
        {SQL_C_INTERVAL_DAY, SQL_INTERVAL_MONTH, "across the interval families"},
        {SQL_C_INTERVAL_YEAR_TO_MONTH, SQL_INTERVAL_DAY_TO_SECOND, "across the interval families"},
        {SQL_C_INTERVAL_DAY_TO_HOUR, SQL_NUMERIC, "a multi-field interval to a number"},
    };
    for (const Case& c : cases)
    {
        // The same single byte serves every C type, even those whose values are longer, since the
        // expected failure is the missing converter and not the data.
        const OvrinTest::ThrownError error = OvrinTest::Thrown([&] { Convert({c.cType, "\x01"}, {c.sqlType}); });
        EXPECT_TRUE(error.thrown) << c.what;
        EXPECT_EQ("ErrorException", error.type) << c.what;
    }
    // C XML and the custom C type have no cell at all.
    for (TDWType cType : {TDW_C_XML, TDW_C_CUSTOM, TDW_TYPE_UNSET})
    {
        // Runs over all type numbers, not only the SQL ones, and expects a null builder for
        // TDW_TYPE_UNSET as well.
        for (int s = 0; s < TDW_TYPE_COUNT; ++s)
            EXPECT_EQ(nullptr, m_factory.GetCToSqlBuilder(cType, static_cast<TDWType>(s)));
    }
}

// The source names no C type, so the target alone decides how the bytes are read. For INTEGER the
// text 1234 is the bytes 31 32 33 34, little-endian 0x34333231, which is 875770417.
TEST_F(CToSqlTableTest, DefaultTakesTheDefaultCTypeOfTheTarget)
{
    // SQL VARCHAR's default C type is C CHAR: the text is copied.
    OvrinTest::CSource text{SQL_C_DEFAULT, "hello"};
    EXPECT_EQ("68656C6C6F", Convert(text, {SQL_VARCHAR, 10}).Brief());
    // SQL GUID's default is C GUID: 16 bytes.
    EXPECT_EQ("11111111-1111-1111-1111-111111111111",
              Convert({SQL_C_DEFAULT, std::string(16, '\x11')}, {SQL_GUID}).Brief());
    // SQL INTEGER's default is C SLONG: four bytes.
    EXPECT_EQ("875770417", Convert({SQL_C_DEFAULT, "1234"}, {SQL_INTEGER}).Brief());
}

/// A factory whose driver converts C BIT to SQL INTEGER itself (an empty cell) and leaves everything else alone.
class CustomFactory : public SqlConverterFactory
{
public:
    // A null pointer returned from this hook means that the driver declines the pair, and the
    // factory then goes on to its own table.
    AutoPtr<ICToSqlConverter> CreateNewCustomCToSqlConverter(const SqlCData& in_source, const SqlData& in_target,
                                                             IWarningListener*) override
    {
        // Counted before the types are tested, so that declined requests show up too.
        ++asked;
        if (TDW_C_BIT != in_source.GetMetadata()->GetTDWType() ||
            TDW_SQL_SINTEGER != in_target.GetMetadata()->GetTDWType())
            return AutoPtr<ICToSqlConverter>();
        // Deliberately borrows the builder for C BINARY, so that the result differs from what a
        // BIT conversion of 1 would give and reveals which converter ran.
        return QelCToSqlDefaultBuilder<TDW_C_BINARY, TDW_SQL_SINTEGER>::Builder(*in_source.GetMetadata(),
                                                                                *in_target.GetMetadata(), nullptr);
    }
    int asked = 0;
};

TEST_F(CToSqlTableTest, CustomHookComesFirst)
{
    CustomFactory factory;
    AutoPtr<SqlTypeMetadata> type = MakeSqlType({SQL_INTEGER});
    AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*type);
    SqlCData source(m_cFactory, SQL_C_BIT);
    std::string storage;
    DescribeSource({SQL_C_BIT, "\x01"}, source, storage);
    AutoPtr<ICToSqlConverter> converter = factory.CreateNewCToSqlConverter(source, *target, &m_listener);
    EXPECT_EQ(1, factory.asked);
    // The source holds one byte where the binary conversion to INTEGER wants four, hence 22003.
    EXPECT_EQ("22003 invalid", Run(*converter, source, *target).result) << "the driver's converter ran";

    AutoPtr<SqlTypeMetadata> varchar = MakeSqlType({SQL_VARCHAR, 5});
    AutoPtr<SqlData> text = m_dataFactory.CreateNewSqlData(*varchar);
    converter = factory.CreateNewCToSqlConverter(source, *text, &m_listener);
    EXPECT_EQ(2, factory.asked);
    // 31 is the hexadecimal form of the character 1, the text of a BIT that is set.
    EXPECT_EQ("31", Run(*converter, source, *text).Brief()) << "no custom converter: the table's cell";
}
} // namespace

// Splits the filled interval cells by kind of target, which the row totals alone cannot show.
TEST_F(CToSqlTableTest, IntervalRowsHoldTheirCellsByTarget)
{
    int text = 0;
    int intervals = 0;
    int numbers = 0;
    for (int c = TDW_C_INTERVAL_DAY; c <= TDW_C_INTERVAL_YEAR_TO_MONTH; ++c)
    {
        for (int s = TDW_FIRST_SQL_TYPE; s <= TDW_LAST_SQL_TYPE; ++s)
        {
            if (C_TO_SQL_EMPTY == C_TO_SQL_MATRIX.cells[c][s])
                continue;
            const TDWType target = static_cast<TDWType>(s);
            text += IsCharacterSqlType(target) ? 1 : 0;
            intervals += target >= TDW_SQL_INTERVAL_DAY && target <= TDW_SQL_INTERVAL_YEAR_TO_MONTH ? 1 : 0;
            numbers += target >= TDW_SQL_NUMERIC && target <= TDW_SQL_UBIGINT ? 1 : 0;
        }
    }
    // Thirteen C intervals times 6 character types.
    EXPECT_EQ(78, text) << "C intervals to character literals";
    // Ten day-time kinds among themselves give 100, three year-month kinds give 9.
    EXPECT_EQ(109, intervals) << "C intervals to SQL intervals of their family";
    // Six single-field kinds times 10 number types.
    EXPECT_EQ(60, numbers) << "single-field C intervals to integers, NUMERIC and DECIMAL";
    // Equals the interval rows of FILLED_ROWS, 4 x 26 + 6 x 16 + 2 x 19 + 9 = 247, so no filled
    // cell lies outside the three groups.
    EXPECT_EQ(247, text + intervals + numbers);
}
