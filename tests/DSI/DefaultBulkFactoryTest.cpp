// The default bulk converter factory of a connection: the SQL type decides the part that answers, the cells that
// answer, and a type outside a part's range is refused.
#include "BulkCellLists.h"
#include "DSI/DSIMultiPartDefaultSqlToCBulkConverterFactory.h"
#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"
#include "Support/ovrin_wstring.h"
#include "TestDataStore.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"
#include "TypedDataWrapper/TypeConversionInfo.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include "TypedDataWrapper/BulkSegmentRunner.h"
#include "TypedDataWrapper/InjectedClock.h"
#include "TypedDataWrapper/SqlToCConversionTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
/// A part that records the SQL types it is asked for.
class RecordingPart : public ISqlToCBulkConverterFactory
{
public:
    explicit RecordingPart(std::vector<int>& io_calls) : m_calls(io_calls) {}
    AutoPtr<ISqlToCBulkConverter> Create(const SqlTypeMetadata& in_source, const SqlCTypeMetadata&,
                                         IWarningListener&) override
    {
        m_calls.push_back(in_source.GetTDWType());
        return AutoPtr<ISqlToCBulkConverter>();
    }

private:
    std::vector<int>& m_calls;
};

std::vector<int> g_firstPartCalls;
std::vector<int> g_secondPartCalls;

struct RecordingGenerator
{
    static AutoPtr<ISqlToCBulkConverterFactory> CreateFirstPart(IConnection&)
    {
        return AutoPtr<ISqlToCBulkConverterFactory>(new RecordingPart(g_firstPartCalls));
    }
    static AutoPtr<ISqlToCBulkConverterFactory> CreateSecondPart(IConnection&)
    {
        return AutoPtr<ISqlToCBulkConverterFactory>(new RecordingPart(g_secondPartCalls));
    }
};

class DefaultBulkFactoryTest : public DataStoreTest
{
protected:
    AutoPtr<SqlTypeMetadata> Sql(short in_sqlType, bool in_isUnsigned = false)
    {
        return m_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
    }
    AutoPtr<SqlCTypeMetadata> C(short in_cType)
    {
        return m_connection->GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(in_cType);
    }
    RecordingWarningListener m_listener;
};

TEST_F(DefaultBulkFactoryTest, SqlFloatGoesToTheFirstPartAndSqlDoubleToTheSecond)
{
    g_firstPartCalls.clear();
    g_secondPartCalls.clear();
    DSIMultiPartDefaultSqlToCBulkConverterFactory<RecordingGenerator> factory(*m_connection);
    factory.Create(*Sql(6), *C(1), m_listener);   // SQL_FLOAT, type code 60
    factory.Create(*Sql(8), *C(1), m_listener);   // SQL_DOUBLE, type code 61
    factory.Create(*Sql(1), *C(1), m_listener);   // SQL_CHAR, type code 39
    factory.Create(*Sql(-11), *C(1), m_listener); // SQL_GUID, type code 78
    EXPECT_EQ((std::vector<int>{TDW_SQL_FLOAT, TDW_SQL_CHAR}), g_firstPartCalls);
    EXPECT_EQ((std::vector<int>{TDW_SQL_DOUBLE, TDW_SQL_GUID}), g_secondPartCalls);
}

// The connection's default factory answers every cell of the reference lists that a builder makes and nothing
// else, through the part of each SQL type (C DEFAULT as the SQL type's default C type).
TEST_F(DefaultBulkFactoryTest, EveryBuiltCellAnswersAndNoOtherPair)
{
    ISqlToCBulkConverterFactory* factory = m_connection->GetSqlToCBulkConverterFactory();
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory, m_connection->GetSqlToCBulkConverterFactory());
    // Every cell of the character, BIT and binary rows (245), of the exact-numeric and integer rows (307), of the REAL,
    // FLOAT and DOUBLE rows (93), of the date, time and timestamp rows (16), of the interval rows (219), of the GUID
    // row (4), and their C DEFAULT (40 rows).
    EXPECT_EQ(924, CheckBulkTableAnswers(*factory, *m_connection, "default", TDW_SQL_CHAR, TDW_LAST_SQL_TYPE));
}

TEST_F(DefaultBulkFactoryTest, APartRefusesTypesOutsideItsRange)
{
    AutoPtr<ISqlToCBulkConverterFactory> first =
        InitializeDSIDefaultSqlToCBulkConverterFactory_CharToFloat(*m_connection);
    AutoPtr<ISqlToCBulkConverterFactory> second =
        InitializeDSIDefaultSqlToCBulkConverterFactory_DoubleToMax(*m_connection);
    try
    {
        second->Create(*Sql(6), *C(1), m_listener);
        FAIL() << "SQL_FLOAT accepted by the second part";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("sourceType >= StartSqlType")) << e.what();
    }
    EXPECT_THROW(first->Create(*Sql(8), *C(1), m_listener), std::runtime_error);
    EXPECT_TRUE(first->Create(*Sql(6), *C(91), m_listener).IsNull()); // SQL_C_TYPE_DATE: no cell of the row
}

/// One native value converted by the default cell of the pair, the binding's octet length and Convert's buffer length
/// given apart: the bytes written (up to the first NUL for text), the row's length word and its results.
struct NativeRow
{
    std::string text;
    long length;
    std::string posts;
};

NativeRow ConvertNative(ISqlToCBulkConverter& io_converter, const std::string& in_value, long in_bufferLength)
{
    std::int64_t sourceLength = static_cast<std::int64_t>(in_value.size());
    FixedRowSizeColumnSegment segment{};
    segment.kind = COLUMN_SEGMENT_FIXED_ROW_SIZE;
    segment.rowCount = 1;
    segment.data = in_value.data();
    segment.dataStride = static_cast<std::int64_t>(in_value.size());
    segment.lengths = &sourceLength;
    segment.lengthStride = sizeof(std::int64_t);
    char buffer[256];
    std::memset(buffer, 0, sizeof buffer);
    long length = -777;
    unsigned long row = 1;
    RecordingBulkListener listener(row);
    io_converter.Convert(segment, buffer, in_bufferLength, sizeof buffer, &length, sizeof(long), listener);
    return {std::string(buffer, sizeof buffer), length, listener.PostsOf(1)};
}

template <typename T> std::string Native(const T& in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof in_value);
}

// The default cells read native values: the smallest SBIGINT with an ordinary length is a value (only the length
// marks NULL); an integer's text takes the binding's octet length captured at build time, whatever buffer length
// Convert is given, while the exact value's text takes the buffer length Convert presets.
TEST_F(DefaultBulkFactoryTest, NativeCellsAndTheirTwoCapacities)
{
    ISqlToCBulkConverterFactory& factory = *m_connection->GetSqlToCBulkConverterFactory();
    const auto make = [&](short in_sqlType, bool in_unsigned, short in_cType, long in_octetLength)
    {
        AutoPtr<SqlCTypeMetadata> cType = C(in_cType);
        cType->SetOctetLength(in_octetLength);
        return factory.Create(*Sql(in_sqlType, in_unsigned), *cType, m_listener);
    };

    const NativeRow smallest =
        ConvertNative(*make(SQL_BIGINT, false, SQL_C_SBIGINT, 8), Native<std::int64_t>(INT64_MIN), 8);
    EXPECT_EQ(Native<std::int64_t>(INT64_MIN), smallest.text.substr(0, 8));
    EXPECT_EQ(8, smallest.length);
    EXPECT_EQ("", smallest.posts);

    AutoPtr<ISqlToCBulkConverter> tinyText = make(SQL_TINYINT, false, SQL_C_CHAR, 5);
    const NativeRow fits = ConvertNative(*tinyText, Native<signed char>(-128), 2);
    EXPECT_EQ("-128", std::string(fits.text.c_str()));
    EXPECT_EQ(4, fits.length);
    EXPECT_EQ("", fits.posts);
    const NativeRow refused = ConvertNative(*make(SQL_TINYINT, false, SQL_C_CHAR, 4), Native<signed char>(-128), 64);
    EXPECT_EQ(4, refused.length);
    EXPECT_EQ("22003 invalid", refused.posts);

    const TDWExactNumericType value("12.5", 4, true);
    const NativeRow exactText = ConvertNative(*make(SQL_NUMERIC, false, SQL_C_CHAR, 3), Native(value), 64);
    EXPECT_EQ("12.5", std::string(exactText.text.c_str()));
    EXPECT_EQ(4, exactText.length);
    const NativeRow exactCut = ConvertNative(*make(SQL_NUMERIC, false, SQL_C_CHAR, 64), Native(value), 3);
    EXPECT_EQ("12", std::string(exactCut.text.c_str()));
    EXPECT_EQ("01004", exactCut.posts);
    EXPECT_EQ("22003 invalid", ConvertNative(*make(SQL_NUMERIC, false, SQL_C_CHAR, 64), Native(value), 2).posts);
}

// The text cells of NUMERIC and DECIMAL read the connection's keep-leading-zero and truncate-zero options when they
// are built: a later change reaches only converters built after it. A connection without the properties refuses to
// build them ("DSIConnPropNotFound"); the cells that read no option build.
TEST_F(DefaultBulkFactoryTest, ExactTextCellsReadTheirOptionsWhenBuilt)
{
    ISqlToCBulkConverterFactory& factory = *m_connection->GetSqlToCBulkConverterFactory();
    const TDWExactNumericType half("0.5", 3, true);
    const TDWExactNumericType zero("0.00", 4, true);
    for (short cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        m_connection->SetProperty(DSI_CONN_KEEP_NUMSTRING_LEADING_ZERO,
                                  AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(1)));
        m_connection->SetProperty(DSI_CONN_TRUNCATE_NUMSTRING_ZERO,
                                  AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(0)));
        AutoPtr<SqlCTypeMetadata> binding = C(cType);
        binding->SetOctetLength(64);
        binding->SetEncoding(ENC_UTF_16LE);
        AutoPtr<ISqlToCBulkConverter> before = factory.Create(*Sql(SQL_NUMERIC), *binding, m_listener);
        m_connection->SetProperty(DSI_CONN_KEEP_NUMSTRING_LEADING_ZERO,
                                  AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(0)));
        m_connection->SetProperty(DSI_CONN_TRUNCATE_NUMSTRING_ZERO,
                                  AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(1)));
        AutoPtr<ISqlToCBulkConverter> after = factory.Create(*Sql(SQL_DECIMAL), *binding, m_listener);
        const auto text = [cType](const NativeRow& in_row)
        {
            std::string narrow;
            for (std::size_t i = 0; i < in_row.text.size() && '\0' != in_row.text[i]; i += SQL_C_WCHAR == cType ? 2 : 1)
                narrow.push_back(in_row.text[i]);
            return narrow;
        };
        EXPECT_EQ("0.5", text(ConvertNative(*before, Native(half), 64))) << cType;
        EXPECT_EQ("0.00", text(ConvertNative(*before, Native(zero), 64))) << cType;
        EXPECT_EQ(".5", text(ConvertNative(*after, Native(half), 64))) << cType;
        EXPECT_EQ("0", text(ConvertNative(*after, Native(zero), 64))) << cType;
    }

    TestConnection bare(m_environment.Get(), false);
    AutoPtr<ISqlToCBulkConverterFactory> first = InitializeDSIDefaultSqlToCBulkConverterFactory_CharToFloat(bare);
    for (short cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        EXPECT_EQ("DSIConnPropNotFound|DSI_CONN_KEEP_NUMSTRING_LEADING_ZERO",
                  KeyAndParams([&] { first->Create(*Sql(SQL_NUMERIC), *C(cType), m_listener); }))
            << cType;
    }
    EXPECT_FALSE(first->Create(*Sql(SQL_NUMERIC), *C(SQL_C_SLONG), m_listener).IsNull());
    EXPECT_FALSE(first->Create(*Sql(SQL_INTEGER), *C(SQL_C_CHAR), m_listener).IsNull());
}

/// The bytes of a SQL_TIMESTAMP_STRUCT.
std::string TimestampBytes(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, std::uint16_t in_hour,
                           std::uint16_t in_minute, std::uint16_t in_second, std::uint32_t in_fraction)
{
    TDWTimestamp value;
    value.Year = in_year;
    value.Month = in_month;
    value.Day = in_day;
    value.Hour = in_hour;
    value.Minute = in_minute;
    value.Second = in_second;
    value.Fraction = in_fraction;
    return Native(value);
}

std::string TimeValue(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                      std::uint32_t in_fraction)
{
    TDWTime value;
    value.Hour = in_hour;
    value.Minute = in_minute;
    value.Second = in_second;
    value.Fraction = in_fraction;
    return Native(value);
}

/// The bytes of a SQL_INTERVAL_STRUCT of type SQL_IS_DAY or SQL_IS_SECOND.
std::string IntervalBytes(int in_type, std::uint32_t in_day, std::uint32_t in_second, std::uint32_t in_fraction)
{
    SQL_INTERVAL_STRUCT value{};
    value.interval_type = static_cast<SQLINTERVAL>(in_type);
    value.intval.day_second.day = in_day;
    value.intval.day_second.second = in_second;
    value.intval.day_second.fraction = in_fraction;
    return Native(value);
}

// The default REAL, FLOAT, DOUBLE, date-time and GUID cells on native values: the intermediate type decides (REAL's
// 12.3 is a float: fraction 300000), text of 7 or 15 digits, the fixed and bound capacities, the column's precision
// for text and the bound one for C TYPE_TIMESTAMP (outside 0..9 clamped), today's date from the clock, GUID text
// in upper case.
TEST_F(DefaultBulkFactoryTest, NativeFloatingDateTimeAndGuidCells)
{
    ISqlToCBulkConverterFactory& factory = *m_connection->GetSqlToCBulkConverterFactory();
    TDWDate leapDay;
    leapDay.Year = 2024;
    leapDay.Month = 2;
    leapDay.Day = 29;
    TDWDate badMonth = leapDay;
    badMonth.Month = 13;
    TDWDate farFuture; // a year after 9999, which the date structures hold
    farFuture.Year = 12345;
    farFuture.Month = 6;
    farFuture.Day = 7;
    const std::string guid = Native(TDWGuid("12345678-9abc-def0-1234-56789abcdef0", true));
    struct Case
    {
        short sqlType;
        short cType;
        long octetLength;
        std::optional<short> columnPrecision;
        std::optional<short> boundPrecision;
        std::string value;
        std::string bytes; // the leading bytes written
        long length;
        const char* posts;
    };
    const std::optional<short> none;
    const Case cases[] = {
        {SQL_REAL, SQL_C_CHAR, 64, none, none, Native(1.0f / 3), "0.3333333", 9, ""},
        {SQL_DOUBLE, SQL_C_CHAR, 64, none, none, Native(1.0 / 3), "0.333333333333333", 17, ""},
        {SQL_FLOAT, SQL_C_CHAR, 64, none, none, Native(1.0 / 3), "0.333333333333333", 17, ""},
        {SQL_REAL, SQL_C_BINARY, 4, none, none, Native(1.5f), Native(1.5f), 4, ""},
        {SQL_REAL, SQL_C_BINARY, 3, none, none, Native(1.5f), std::string(3, '\0'), 3, "22003 invalid"},
        {SQL_DOUBLE, SQL_C_BINARY, 8, none, none, Native(1.5), Native(1.5), 8, ""},
        {SQL_FLOAT, SQL_C_BINARY, 7, none, none, Native(1.5), std::string(7, '\0'), 7, "22003 invalid"},
        // Into the integers the whole part must fit and a fraction is cut with 01S07, as for exact numbers.
        {SQL_DOUBLE, SQL_C_SLONG, 4, none, none, Native(2147483647.5), Native<std::int32_t>(2147483647), 4,
         "01S07 down"},
        {SQL_FLOAT, SQL_C_SLONG, 4, none, none, Native(-2147483648.5), Native<std::int32_t>(INT32_MIN), 4, "01S07 up"},
        {SQL_DOUBLE, SQL_C_SLONG, 4, none, none, Native(2147483648.0), std::string(4, '\0'), 4, "22003 large"},
        {SQL_REAL, SQL_C_UTINYINT, 1, none, none, Native(255.5f), "\xff", 1, "01S07 down"},
        {SQL_REAL, SQL_C_UTINYINT, 1, none, none, Native(-0.5f), std::string(1, '\0'), 1, "01S07 up"},
        {SQL_REAL, SQL_C_STINYINT, 1, none, none, Native(-129.0f), std::string(1, '\0'), 1, "22003 small"},
        {SQL_DOUBLE, SQL_C_UBIGINT, 8, none, none, Native(1e19 + 0.0), Native<std::uint64_t>(10000000000000000000ull),
         8, ""},
        {SQL_REAL, SQL_C_INTERVAL_DAY, 28, none, none, Native(12.0f), IntervalBytes(SQL_IS_DAY, 12, 0, 0), 28, ""},
        {SQL_REAL, SQL_C_INTERVAL_DAY, 28, none, none, Native(123.0f), IntervalBytes(SQL_IS_DAY, 0, 0, 0), 28,
         "22015 large"},
        {SQL_DOUBLE, SQL_C_INTERVAL_DAY_TO_SECOND, 28, none, none, Native(1.0), std::string(28, '\0'), 28,
         "22015 invalid"},
        {SQL_REAL, SQL_C_INTERVAL_SECOND, 28, none, none, Native(12.3f), IntervalBytes(SQL_IS_SECOND, 0, 12, 300000),
         28, "01S07 down"},
        {SQL_DOUBLE, SQL_C_INTERVAL_SECOND, 28, none, none, Native(12.000001), IntervalBytes(SQL_IS_SECOND, 0, 12, 0),
         28, "01S07 down"},
        {SQL_TYPE_DATE, SQL_C_TYPE_DATE, 6, none, none, Native(badMonth), Native(badMonth), 6, ""},
        {SQL_TYPE_DATE, SQL_C_TYPE_TIMESTAMP, 16, none, none, Native(leapDay), TimestampBytes(2024, 2, 29, 0, 0, 0, 0),
         16, ""},
        {SQL_TYPE_DATE, SQL_C_TYPE_DATE, 6, none, none, Native(farFuture), Native(farFuture), 6, ""},
        {SQL_TYPE_DATE, SQL_C_TYPE_TIMESTAMP, 16, none, none, Native(farFuture),
         TimestampBytes(12345, 6, 7, 0, 0, 0, 0), 16, ""},
        {SQL_TYPE_DATE, SQL_C_CHAR, 64, none, none, Native(leapDay), "2024-02-29", 10, ""},
        {SQL_TYPE_DATE, SQL_C_CHAR, 64, none, none, Native(badMonth), std::string(1, '\0'), 64, "22008"},
        {SQL_TYPE_DATE, SQL_C_BINARY, 6, none, none, Native(leapDay), Native(leapDay), 6, ""},
        {SQL_TYPE_DATE, SQL_C_BINARY, 5, none, none, Native(leapDay), std::string(5, '\0'), 5, "22003 invalid"},
        {SQL_TYPE_TIME, SQL_C_CHAR, 64, 6, none, TimeValue(10, 20, 30, 123456789), "10:20:30.123456", 15, "01004"},
        {SQL_TYPE_TIME, SQL_C_CHAR, 12, 6, none, TimeValue(10, 20, 30, 123456789), "10:20:30.12", 15, "01004"},
        // A cut fraction is truncated data (01004), also when no digit of it fits.
        {SQL_TYPE_TIME, SQL_C_CHAR, 10, 6, none, TimeValue(10, 20, 30, 123456789), "10:20:30", 15, "01004"},
        {SQL_TYPE_TIME, SQL_C_CHAR, 9, 6, none, TimeValue(10, 20, 30, 123456789), std::string(1, '\0'), 15,
         "22003 invalid"},
        {SQL_TYPE_TIME, SQL_C_CHAR, 64, 0, none, TimeValue(10, 20, 30, 123456789), "10:20:30", 8, ""},
        {SQL_TYPE_TIME, SQL_C_BINARY, 10, none, none, TimeValue(1, 2, 3, 4),
         TimeValue(1, 2, 3, 4).substr(0, 6) + std::string("\x04\0\0\0", 4), 10, ""},
        {SQL_TYPE_TIME, SQL_C_TYPE_TIME, 6, none, none, TimeValue(24, 0, 0, 0), std::string(6, '\0'), 6, "22008"},
        {SQL_TYPE_TIMESTAMP, SQL_C_CHAR, 64, 6, none, TimestampBytes(2024, 1, 2, 3, 4, 5, 123456789),
         "2024-01-02 03:04:05.123456", 26, ""},
        {SQL_TYPE_TIMESTAMP, SQL_C_CHAR, 22, 6, none, TimestampBytes(2024, 1, 2, 3, 4, 5, 123456789),
         "2024-01-02 03:04:05.1", 26, "01004"},
        {SQL_TYPE_TIMESTAMP, SQL_C_CHAR, 20, 6, none, TimestampBytes(2024, 1, 2, 3, 4, 5, 123456789),
         std::string(1, '\0'), 26, "22003 invalid"},
        {SQL_TYPE_TIMESTAMP, SQL_C_TYPE_DATE, 6, none, none, TimestampBytes(2024, 1, 2, 12, 0, 0, 0),
         TimestampBytes(2024, 1, 2, 12, 0, 0, 0).substr(0, 6), 6, "01S07 down"},
        {SQL_TYPE_TIMESTAMP, SQL_C_TYPE_DATE, 6, none, none, TimestampBytes(2024, 1, 2, 0, 0, 0, 0),
         TimestampBytes(2024, 1, 2, 0, 0, 0, 0).substr(0, 6), 6, ""},
        // TIMESTAMP to C TIMESTAMP cuts to the column's precision, as the single-value converter does: the binding's
        // is not looked at.
        {SQL_TYPE_TIMESTAMP, SQL_C_TYPE_TIMESTAMP, 16, 9, 3, TimestampBytes(2024, 1, 2, 3, 4, 5, 123456789),
         TimestampBytes(2024, 1, 2, 3, 4, 5, 123456789), 16, ""},
        {SQL_TYPE_TIMESTAMP, SQL_C_TYPE_TIMESTAMP, 16, 0, 9, TimestampBytes(2024, 1, 2, 3, 4, 5, 123456789),
         TimestampBytes(2024, 1, 2, 3, 4, 5, 0), 16, "01S07 down"},
        {SQL_TYPE_TIMESTAMP, SQL_C_TYPE_TIMESTAMP, 16, 3, 10, TimestampBytes(2024, 1, 2, 3, 4, 5, 123456789),
         TimestampBytes(2024, 1, 2, 3, 4, 5, 123000000), 16, "01S07 down"},
        {SQL_TYPE_TIMESTAMP, SQL_C_TYPE_TIMESTAMP, 16, 3, 32767, TimestampBytes(2024, 1, 2, 3, 4, 5, 123456789),
         TimestampBytes(2024, 1, 2, 3, 4, 5, 123000000), 16, "01S07 down"},
        {SQL_TYPE_TIMESTAMP, SQL_C_TYPE_TIMESTAMP, 16, 9, -1, TimestampBytes(2024, 1, 2, 3, 4, 5, 123456789),
         TimestampBytes(2024, 1, 2, 3, 4, 5, 123456789), 16, ""},
        {SQL_TYPE_TIME, SQL_C_TYPE_TIMESTAMP, 16, none, 12, TimeValue(13, 14, 15, 5),
         TimestampBytes(2024, 2, 29, 13, 14, 15, 5), 16, ""},
        {SQL_TYPE_TIME, SQL_C_TYPE_TIMESTAMP, 16, none, -3, TimeValue(13, 14, 15, 5),
         TimestampBytes(2024, 2, 29, 13, 14, 15, 0), 16, "01S07 down"},
        {SQL_GUID, SQL_C_CHAR, 37, none, none, guid, "12345678-9ABC-DEF0-1234-56789ABCDEF0", 36, ""},
        {SQL_GUID, SQL_C_CHAR, 36, none, none, guid, std::string(1, '\0'), 36, "22003 invalid"},
        {SQL_GUID, SQL_C_BINARY, 20, none, none, guid, guid, 20, ""},
        {SQL_GUID, SQL_C_BINARY, 19, none, none, guid, std::string(19, '\0'), 19, "22003 invalid"},
        {SQL_GUID, SQL_C_GUID, 16, none, none, guid, guid.substr(0, 16), 16, ""},
    };
    InjectedClock clock(1709236800, "UTC0"); // 2024-02-29 20:00:00
    for (const Case& c : cases)
    {
        const std::string where =
            std::to_string(c.sqlType) + "/" + std::to_string(c.cType) + " in " + std::to_string(c.octetLength);
        AutoPtr<SqlTypeMetadata> column = Sql(c.sqlType);
        if (c.columnPrecision)
            column->SetPrecision(*c.columnPrecision);
        AutoPtr<SqlCTypeMetadata> binding = C(c.cType);
        binding->SetOctetLength(c.octetLength);
        if (c.boundPrecision)
            binding->SetPrecision(*c.boundPrecision);
        AutoPtr<ISqlToCBulkConverter> converter = factory.Create(*column, *binding, m_listener);
        ASSERT_FALSE(converter.IsNull()) << where;
        const NativeRow row = ConvertNative(*converter, c.value, c.octetLength);
        EXPECT_EQ(Hex(c.bytes.data(), c.bytes.size()), Hex(row.text.data(), c.bytes.size())) << where;
        EXPECT_EQ(c.length, row.length) << where;
        EXPECT_EQ(c.posts, row.posts) << where;
    }
}

// The text cells of TIME and TIMESTAMP read the connection's keep-zero-fraction options when they are built: a
// fraction of 0 shows as digits of the column's precision only with the option, and a later change reaches only
// converters built after it.
TEST_F(DefaultBulkFactoryTest, TimeTextCellsReadTheKeepZeroFractionOptionsWhenBuilt)
{
    ISqlToCBulkConverterFactory& factory = *m_connection->GetSqlToCBulkConverterFactory();
    struct Case
    {
        short sqlType;
        DSIConnPropertyKey option;
        std::string value;
        const char* plain;
        const char* kept;
    };
    const Case cases[] = {
        {SQL_TYPE_TIME, DSI_CONN_KEEP_TIMESTRING_FRACTION_ZERO, TimeValue(10, 20, 30, 0), "10:20:30", "10:20:30.000"},
        {SQL_TYPE_TIMESTAMP, DSI_CONN_KEEP_TIMESTAMPSTRING_FRACTION_ZERO, TimestampBytes(2024, 1, 2, 10, 20, 30, 0),
         "2024-01-02 10:20:30", "2024-01-02 10:20:30.000"},
    };
    for (const Case& c : cases)
    {
        for (short cType : {SQL_C_CHAR, SQL_C_WCHAR})
        {
            AutoPtr<SqlTypeMetadata> column = Sql(c.sqlType);
            column->SetPrecision(3);
            AutoPtr<SqlCTypeMetadata> binding = C(cType);
            binding->SetOctetLength(64);
            binding->SetEncoding(ENC_UTF_16LE);
            m_connection->SetProperty(c.option, AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(1)));
            AutoPtr<ISqlToCBulkConverter> kept = factory.Create(*column, *binding, m_listener);
            m_connection->SetProperty(c.option, AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(0)));
            AutoPtr<ISqlToCBulkConverter> plain = factory.Create(*column, *binding, m_listener);
            const auto text = [cType](const NativeRow& in_row)
            {
                std::string narrow;
                for (std::size_t i = 0; i < in_row.text.size() && '\0' != in_row.text[i];
                     i += SQL_C_WCHAR == cType ? 2 : 1)
                    narrow.push_back(in_row.text[i]);
                return narrow;
            };
            EXPECT_EQ(c.kept, text(ConvertNative(*kept, c.value, 64))) << c.sqlType << "/" << cType;
            EXPECT_EQ(c.plain, text(ConvertNative(*plain, c.value, 64))) << c.sqlType << "/" << cType;
        }
    }
}

// GUID to C WCHAR writes in the driver manager's encoding as it stood when the cell was built, whatever the
// binding's description says and whatever the process holds later; the date-time rows' WCHAR cells take the
// binding's encoding.
TEST_F(DefaultBulkFactoryTest, WideCellsTakeTheirEncodings)
{
    ISqlToCBulkConverterFactory& factory = *m_connection->GetSqlToCBulkConverterFactory();
    const EncodingType saved = ovrin_wstring::s_driverManagerEncoding;
    const std::string guid = Native(TDWGuid("12345678-9abc-def0-1234-56789abcdef0", true));
    TDWDate date;
    date.Year = 2024;
    date.Month = 2;
    date.Day = 29;
    for (EncodingType driverManager : {ENC_UTF_16LE, ENC_UTF_32LE})
    {
        ovrin_wstring::s_driverManagerEncoding = driverManager;
        AutoPtr<SqlCTypeMetadata> binding = C(SQL_C_WCHAR);
        binding->SetOctetLength(200);
        binding->SetEncoding(ENC_UTF_32LE == driverManager ? ENC_UTF_16LE : ENC_UTF_32LE);
        AutoPtr<ISqlToCBulkConverter> fromGuid = factory.Create(*Sql(SQL_GUID), *binding, m_listener);
        AutoPtr<ISqlToCBulkConverter> fromDate = factory.Create(*Sql(SQL_TYPE_DATE), *binding, m_listener);
        ovrin_wstring::s_driverManagerEncoding = ENC_UTF_32LE == driverManager ? ENC_UTF_16LE : ENC_UTF_32LE;
        const long unit = ENC_UTF_32LE == driverManager ? 4 : 2;
        const NativeRow row = ConvertNative(*fromGuid, guid, 200);
        EXPECT_EQ(36 * unit, row.length) << driverManager;
        EXPECT_EQ("1", row.text.substr(0, 1)) << driverManager;
        EXPECT_EQ(std::string(static_cast<std::size_t>(unit - 1), '\0'), row.text.substr(1, unit - 1)) << driverManager;
        EXPECT_EQ(10 * (6 - unit), ConvertNative(*fromDate, Native(date), 200).length) << driverManager;
    }
    ovrin_wstring::s_driverManagerEncoding = saved;
}
} // namespace
