// The differential harness of the bulk converters: every cell that the driver's table or the default tables answer
// converts random segments (both layouts, NULL rows, capacities from negative to ample, no buffer, both driver-manager
// encodings) and must give, row by row, the bytes, length and result of the single-value converter of the same cell:
// the driver's, on the text-backed holder as SQLGetData reads it, for the driver's table; the SQL-to-C table's, on the
// native value, for the default tables and for the interval rows of both (whose segments hold native values). The
// interval rows take random value images (extreme fields, both signs, any padding bytes) under random leading and
// seconds precisions of the column and the binding, and the connection's padding flag on and off; the driver's
// exact-numeric rows run again as money columns (server type 790) over money texts of several locales. Texts that do
// not parse are among the values of every text-parsed row: each is its row's error, as SQLGetData refuses it. The
// divergences by design are listed with their reasons in bulk-divergences.txt: a new one fails, and so does a listed
// one that no case shows.
#include "DSI/DSIMultiPartDefaultSqlToCBulkConverterFactory.h"
#include "DSI/SqlToCBulkCells.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDServerTextCell.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlConverterFactory.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlDataFactory.h"
#include "PostgreSQLODBC/unit/DriverTestSupport.h"
#include "Support/AttributeData.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/SqlToCConverterMatrix.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "TestPaths.h"
#include "TypedDataWrapper/BulkSegmentRunner.h"
#include "TypedDataWrapper/InjectedClock.h"
#include "TypedDataWrapper/SqlToCConversionTest.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace bulk_differential_test
{
/// What the single-value converter gave for one value.
struct Expected
{
    std::vector<unsigned char> bytes;
    long length = 0;
    std::string result;
    std::string thrown; // the message key (or text) of an exception
    std::string error;  // the exception as a refused text's result is written (SQLSTATE, key, parameters)
};

/// One listed divergence: the table, the SQL types, the C type and the aspect that differs.
struct Divergence
{
    std::string table;
    int firstSql = 0;
    int lastSql = 0;
    int cType = 0;
    std::string aspect; // bytes, length, result, thrown
    std::string reason;
    bool seen = false;
};

std::vector<Divergence> ReadDivergences()
{
    const std::string path =
        std::string(OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR)) + "/PostgreSQLODBC/bulk/bulk-divergences.txt";
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << "cannot read " << path;
    std::vector<Divergence> list;
    for (std::string line; std::getline(file, line);)
    {
        if (line.empty() || '#' == line[0])
            continue;
        std::stringstream fields(line);
        Divergence entry;
        std::string sql;
        std::string colon;
        fields >> entry.table >> sql >> entry.cType >> entry.aspect >> colon;
        std::getline(fields, entry.reason);
        if ("getdata" == entry.table)
            continue; // seen through SQLGetData only
        const std::size_t dash = sql.find('-');
        entry.firstSql = std::stoi(sql.substr(0, dash));
        entry.lastSql = std::string::npos == dash ? entry.firstSql : std::stoi(sql.substr(dash + 1));
        EXPECT_EQ(":", colon) << line;
        EXPECT_FALSE(entry.reason.empty()) << "a divergence without its reason: " << line;
        list.push_back(entry);
    }
    return list;
}

/// The values a column of the SQL type may deliver: character data of every width (and a byte that is no UTF-8),
/// among it texts that the typed targets read (numbers, dates, times, GUIDs, intervals, some of them out of range);
/// the byte of a BIT segment; binary values; or the server's text of the type's values.
const std::vector<std::string>& ValuesOf(TDWType in_sqlType)
{
    static const std::vector<std::string> text = {"",
                                                  "a",
                                                  "abc",
                                                  "Gr\xC3\xBC\xC3\x9F"
                                                  "e",
                                                  "\xE2\x82\xAC"
                                                  "100",
                                                  "\xF0\x9F\x98\x80x",
                                                  "na\xC3\xAFve caf\xC3\xA9",
                                                  std::string(300, 'x'),
                                                  "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
                                                  "\xFF",
                                                  "1",
                                                  " 42 ",
                                                  "-3.7",
                                                  "1e400",
                                                  "inf",
                                                  "99999999999",
                                                  "2024-02-29",
                                                  "2024-02-29 23:59:59.123456789",
                                                  "12:34:56.5",
                                                  "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11",
                                                  "3 04:05:06.789",
                                                  "-12:30",
                                                  "123",
                                                  "INTERVAL '5' DAY"};
    static const std::vector<std::string> bits = {std::string(1, '\0'), std::string(1, '\1')};
    static const std::vector<std::string> binary = {"", std::string("\0\xAB\x1F", 3), "\xFF", std::string(300, '\x5A')};
    static const std::vector<std::string> exact = {"0",
                                                   "-42",
                                                   "12.50",
                                                   "-0.001",
                                                   "99999999999.9999",
                                                   "NaN",
                                                   "Infinity",
                                                   "-Infinity",
                                                   "-922337203685477.5808",
                                                   "1e5",
                                                   std::string(140, '7'),
                                                   "-0",
                                                   "0.000"};
    static const std::vector<std::string> integers = {
        "0",          "-42", "127", "32767", "2147483647", "-9223372036854775808", "4294967295", "18446744073709551615",
        "2147483648", "-1",  "",    "+",     "-0"};
    // The last four are no number: each is its row's error, as SQLGetData refuses it.
    static const std::vector<std::string> approximate = {
        "0",     "1.5",      "-0.001",    "1.5e+300", "1.79769313486232e+308",
        "-0",    "Infinity", "-Infinity", "NaN",      "  +2.5",
        "1e400", "-1e-400",  "4.9e-324",  "3.5e38",   "nan",
        "-inf",  "abc",      "1.5x",      "",         "--1"};
    static const std::vector<std::string> dates = {
        "2024-02-29", "0044-03-15 BC", "9999-12-31", "0001-01-01", "12345-06-07",
        "2023-02-29", "2024-13-01",    "29.02.2024", "2024-2-9",   ""};
    static const std::vector<std::string> times = {
        "12:34:56",      "12:34:56.789", "00:00:00", "23:59:59.999999", "24:00:00", "12:34:56+05:30",
        "12:34:56.5-08", "25:00:00",     "12:3:56",  "12:34",           "",         "12:34:56.1234567891"};
    static const std::vector<std::string> timestamps = {"2024-02-29 23:59:59.5",         "1999-12-31 00:00:00",
                                                        "0044-03-15 12:00:00 BC",        "9999-12-31 23:59:59",
                                                        "2024-02-29 23:59:59.5+05:30",   "2024-02-29 23:59:59+00",
                                                        "2024-02-29 23:59:59.123456789", "12345-01-01 00:00:00",
                                                        "2024-02-30 00:00:00",           "2024-02-29",
                                                        "2024-02-29T12:00:00",           ""};
    static const std::vector<std::string> guids = {
        "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11",   "00000000-0000-0000-0000-000000000000",
        "{A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11}", "  a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11 ",
        "\ta0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", "{a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11",
        "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a1g",   ""};
    switch (DSI::GetSqlToCBulkRow(in_sqlType).family)
    {
    case DSI::SqlToCBulkFamily::EXACT_NUMERIC:
        return exact;
    case DSI::SqlToCBulkFamily::INTEGER:
        return integers;
    case DSI::SqlToCBulkFamily::APPROXIMATE:
        return approximate;
    case DSI::SqlToCBulkFamily::DATE_TIME:
        return TDW_SQL_TYPE_DATE == in_sqlType ? dates : TDW_SQL_TYPE_TIME == in_sqlType ? times : timestamps;
    case DSI::SqlToCBulkFamily::GUID:
        return guids;
    case DSI::SqlToCBulkFamily::BIT:
        return bits;
    case DSI::SqlToCBulkFamily::BINARY:
        return binary;
    default:
        return text;
    }
}

/// The texts of a money column (an exact-numeric column of server type 790) as the server prints them under
/// lc_monetary C and under other locales (other currency signs and separators, the sign in parentheses), its extremes,
/// and texts that are no money (their rows' errors).
const std::vector<std::string>& MoneyValues()
{
    static const std::vector<std::string> money = {"$12.50",
                                                   "-$1,234.56",
                                                   "($5.00)",
                                                   "1.250,00 \xE2\x82\xAC",
                                                   "-1.234,50 \xE2\x82\xAC",
                                                   "12,50 \xE2\x82\xAC",
                                                   "\xC2\xA3"
                                                   "0.01",
                                                   "$0.00",
                                                   "-$92,233,720,368,547,758.08",
                                                   "$92,233,720,368,547,758.07",
                                                   "12.5",
                                                   "abc",
                                                   ""};
    return money;
}

/// The native values of the approximate, date-time and GUID rows: the extremes and special values of float and
/// double, dates, times and timestamps in and out of range (the default cells take whatever the segment holds), GUIDs
/// with the valid flag set and clear.
std::vector<std::string> NativeStructValuesOf(TDWType in_sqlType)
{
    std::vector<std::string> values;
    const double numbers[] = {0.0,
                              1.5,
                              -0.001,
                              12.3,
                              12.000001,
                              -0.0,
                              1.5e+300,
                              DBL_MAX,
                              -DBL_MAX,
                              DBL_TRUE_MIN,
                              1e-310,
                              FLT_MAX,
                              FLT_TRUE_MIN,
                              123456789.0,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    switch (in_sqlType)
    {
    case TDW_SQL_REAL:
        for (double number : numbers)
            values.push_back(OvrinTest::ValueBytes(static_cast<float>(number)));
        break;
    case TDW_SQL_FLOAT:
    case TDW_SQL_DOUBLE:
        for (double number : numbers)
            values.push_back(OvrinTest::ValueBytes(number));
        break;
    case TDW_SQL_TYPE_DATE:
        for (const TDWDate& date : {TDWDate{2024, 2, 29}, TDWDate{-44, 3, 15}, TDWDate{9999, 12, 31}, TDWDate{1, 1, 1},
                                    TDWDate{2023, 2, 29}, TDWDate{0, 13, 40}})
            values.push_back(OvrinTest::ValueBytes(date));
        break;
    case TDW_SQL_TYPE_TIME:
    {
        for (const char* text : {"12:34:56", "12:34:56.789", "00:00:00", "23:59:59.999999999", "24:00:00"})
            values.push_back(OvrinTest::ValueBytes(TDWTime(text, std::strlen(text), false)));
        TDWTime odd;
        odd.Hour = 25;
        odd.Minute = 61;
        odd.Fraction = 1000000000;
        values.push_back(OvrinTest::ValueBytes(odd));
        break;
    }
    case TDW_SQL_TYPE_TIMESTAMP:
    {
        for (const char* text : {"2024-02-29 23:59:59.5", "1999-12-31 00:00:00", "-0044-03-15 12:00:00",
                                 "9999-12-31 23:59:59.999999999", "2000-01-01 00:00:00.000000001"})
            values.push_back(OvrinTest::ValueBytes(TDWTimestamp(text, std::strlen(text), false)));
        TDWTimestamp odd;
        odd.Month = 2;
        odd.Day = 30;
        odd.Hour = 24;
        odd.Fraction = 1000000000;
        values.push_back(OvrinTest::ValueBytes(odd));
        break;
    }
    default:
    {
        for (const char* text : {"a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}",
                                 "00000000-0000-0000-0000-000000000000"})
            values.push_back(OvrinTest::ValueBytes(TDWGuid(text, false)));
        TDWGuid cleared("12345678-9abc-def0-1234-56789abcdef0", false);
        cleared.Valid = false;
        values.push_back(OvrinTest::ValueBytes(cleared));
        break;
    }
    }
    return values;
}

/// A field of an interval image: mostly at the edges that the conversions test (digit counts around the precisions,
/// the 32-bit limit, the later fields' places), sometimes any 32-bit value.
std::uint32_t IntervalField(std::mt19937_64& io_random)
{
    // clang-format off
    static const std::uint32_t EDGES[] = {0, 1, 5, 9, 10, 23, 24, 59, 60, 99, 100, 999, 1000, 1439, 1440, 86399, 86400,
                                          99999, 100000, 999999, 1000000, 49711, 71582789, 999999999, 1000000000,
                                          2147483647, 2147483648u, 4294967295u};
    // clang-format on
    return 0 == io_random() % 5 ? static_cast<std::uint32_t>(io_random()) : EDGES[io_random() % std::size(EDGES)];
}

/// Random value images of an interval SQL type: its 32-bit fields and fraction, the sign byte (0, 1 or any other) and
/// padding bytes as a segment may hold them.
std::vector<std::string> IntervalValues(TDWType in_sqlType, std::mt19937_64& io_random)
{
    const IntervalKindTraits& kind = *GetIntervalKindForTDWType(in_sqlType);
    const std::size_t words = 1u + kind.followingFields + (kind.hasSeconds ? 1u : 0u);
    const bool days = in_sqlType >= TDW_SQL_INTERVAL_DAY_TO_HOUR && in_sqlType <= TDW_SQL_INTERVAL_DAY_TO_SECOND;
    std::vector<std::string> values;
    for (int i = 0; i < 12; ++i)
    {
        std::string image(4 * words + 4, '\0');
        for (std::size_t w = 0; w < words; ++w)
        {
            // Mostly valid later fields, so that the text cells get past them; any leading field and fraction.
            std::uint32_t field = IntervalField(io_random);
            if (w > 0 && w < 1u + kind.followingFields && 0 != io_random() % 4)
                field %= TDW_SQL_INTERVAL_YEAR_TO_MONTH == in_sqlType ? 12 : 1 == w && days ? 24 : 60;
            std::memcpy(&image[4 * w], &field, 4);
        }
        const std::uint8_t sign = static_cast<std::uint8_t>(io_random());
        image[4 * words] = static_cast<char>(sign < 100 ? 0 : sign < 200 ? 1 : sign);
        for (std::size_t b = 4 * words + 1; b < image.size(); ++b)
            image[b] = 0 == io_random() % 2 ? '\0' : static_cast<char>(io_random());
        values.push_back(image);
    }
    return values;
}

/// The values of the default tables, which read native values where the driver's table reads the server's text: an
/// integer's low bytes (any bit pattern of the width is a value), the exact value's 68-byte image and the images of
/// the other families' values.
std::vector<std::string> NativeValuesOf(TDWType in_sqlType)
{
    const std::vector<std::string>& texts = ValuesOf(in_sqlType);
    const DSI::SqlToCBulkFamily family = DSI::GetSqlToCBulkRow(in_sqlType).family;
    if (DSI::SqlToCBulkFamily::APPROXIMATE == family || DSI::SqlToCBulkFamily::DATE_TIME == family ||
        DSI::SqlToCBulkFamily::GUID == family)
        return NativeStructValuesOf(in_sqlType);
    if (DSI::SqlToCBulkFamily::EXACT_NUMERIC != family && DSI::SqlToCBulkFamily::INTEGER != family)
        return texts;
    std::vector<std::string> values;
    for (const std::string& text : texts)
    {
        if (DSI::SqlToCBulkFamily::EXACT_NUMERIC == family)
        {
            const TDWExactNumericType value(text.data(), text.size(), false);
            values.push_back(OvrinTest::ValueBytes(value));
            continue;
        }
        unsigned long long bits = 0;
        const bool negative = !text.empty() && '-' == text[0];
        const bool sign = !text.empty() && (negative || '+' == text[0]);
        for (std::size_t i = sign ? 1 : 0; i < text.size(); ++i)
            bits = bits * 10 + static_cast<unsigned long long>(text[i] - '0');
        bits = negative ? 0 - bits : bits;
        values.push_back(std::string(reinterpret_cast<const char*>(&bits), GetTDWImageSize(in_sqlType)));
    }
    // The extremes of every width, as bit patterns.
    for (unsigned long long bits : {0x7FFFFFFFFFFFFFFFULL, 0x8000000000000000ULL, ~0ULL, 0x80ULL, 0xFF80ULL})
    {
        if (DSI::SqlToCBulkFamily::INTEGER == family)
            values.push_back(std::string(reinterpret_cast<const char*>(&bits), GetTDWImageSize(in_sqlType)));
    }
    return values;
}

/// The ODBC code of a SQL type (an interval's from its kind) and of a C type (C CHAR's for the C types without
/// one).
std::int16_t SqlCode(TDWType in_type)
{
    const IntervalKindTraits* kind = GetIntervalKindForTDWType(in_type);
    return kind ? kind->odbcCode : TypeConversionInfo::GetSqlTypeForTDWType(in_type);
}

std::int16_t CCode(TDWType in_type)
{
    const std::int16_t code = TypeConversionInfo::GetSqlTypeForTDWType(in_type);
    return 0 == code ? std::int16_t{SQL_C_CHAR} : code;
}

/// Descriptions of a column of the SQL type and a binding of the C type, by the connection's factories.
AutoPtr<SqlTypeMetadata> SqlDescription(DSI::IConnection& in_connection, TDWType in_type)
{
    AutoPtr<SqlTypeMetadata> type = in_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(
        SqlCode(in_type), IsUnsignedIntegerSqlType(in_type));
    EXPECT_EQ(in_type, type->GetTDWType());
    return type;
}

AutoPtr<SqlCTypeMetadata> CDescription(DSI::IConnection& in_connection, TDWType in_type)
{
    AutoPtr<SqlCTypeMetadata> type =
        in_connection.GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(CCode(in_type));
    type->SetTDWType(in_type);
    return type;
}

class BulkDifferential : public OvrinTest::DriverFixture
{
protected:
    void TearDown() override
    {
        ovrin_wstring::s_driverManagerEncoding = m_driverManagerEncoding;
        m_connection.reset(); // before its environment
        OvrinTest::DriverFixture::TearDown();
    }

    /// The single-value converter's outcome for a value of the column into a buffer of in_capacity bytes (or
    /// none). The driver's holders take the text of a cell as SQLGetData reads it; a BIT holder the byte its
    /// row stores.
    Expected Convert(bool in_driver, const SqlTypeMetadata& in_sqlType, const SqlCTypeMetadata& in_cType,
                     const std::string& in_value, long in_capacity, bool in_withBuffer = true)
    {
        SqlDataFactory& data = in_driver ? static_cast<SqlDataFactory&>(m_driverData) : m_defaultData;
        SqlConverterFactory& converters =
            in_driver ? static_cast<SqlConverterFactory&>(m_driverConverters) : m_defaultConverters;
        AutoPtr<SqlData> value = data.CreateNewSqlData(in_sqlType);
        std::string text = in_value; // the cell's text; it outlives the holder's use of it
        auto* textValue = dynamic_cast<DSCharBaseDataType*>(value.Get());
        if (textValue && TDW_SQL_BIT != in_sqlType.GetTDWType())
            VUDServerTextCell::Attach(*textValue, in_sqlType.GetTDWType(), text.data(),
                                      static_cast<std::uint32_t>(text.size()), false);
        else
        {
            value->SetLength(static_cast<unsigned int>(text.size()));
            if (!text.empty())
                std::memcpy(value->GetBuffer(), text.data(), text.size());
        }
        SqlCData target(*m_connection->GetSqlCTypeMetadataFactory(), CCode(in_cType.GetTDWType()));
        target.GetMetadata()->SetTDWType(in_cType.GetTDWType());
        target.GetMetadata()->SetOctetLength(in_cType.GetOctetLength());
        target.GetMetadata()->SetEncoding(in_cType.GetEncoding());
        target.GetMetadata()->SetPrecision(in_cType.GetPrecision());
        target.GetMetadata()->SetScale(in_cType.GetScale());
        target.GetMetadata()->SetIntervalPrecision(in_cType.GetIntervalPrecision());
        std::vector<unsigned char> buffer(static_cast<std::size_t>(std::max<long>(in_capacity, 0)) + 1,
                                          OvrinTest::BULK_FILL);
        target.SetBuffer(buffer.data());
        target.SetBufferValid(in_withBuffer);
        Expected expected;
        OvrinTest::RecordingWarningListener warnings;
        const OvrinTest::ThrownError error = OvrinTest::Thrown(
            [&]
            {
                AutoPtr<ISqlToCConverter> converter = converters.CreateNewSqlToCConverter(*value, target, &warnings);
                AutoPtr<ConversionResult> result(converter->Convert(*value, target));
                expected.result = OvrinTest::DescribeResult(result.Get());
            });
        expected.thrown = error.thrown ? error.key : "";
        if (error.thrown)
        {
            expected.error = error.sqlState + " " + error.key;
            for (const std::string& param : error.params)
                expected.error += "|" + param;
        }
        expected.length = static_cast<long>(target.GetLength());
        expected.bytes.assign(buffer.begin(), buffer.end() - 1);
        return expected;
    }

    /// A binding of the C type with room for any value.
    AutoPtr<SqlCTypeMetadata> Ample(TDWType in_cType)
    {
        AutoPtr<SqlCTypeMetadata> type = CDescription(*m_connection, in_cType);
        type->SetOctetLength(4096);
        return type;
    }

    /// A difference in one aspect: listed (marked seen) or a failure.
    void Diverges(const std::string& in_table, int in_sqlType, int in_cType, const std::string& in_aspect,
                  const std::string& in_detail)
    {
        for (Divergence& entry : m_divergences)
        {
            if (entry.table == in_table && in_sqlType >= entry.firstSql && in_sqlType <= entry.lastSql &&
                entry.cType == in_cType && entry.aspect == in_aspect)
            {
                entry.seen = true;
                return;
            }
        }
        ADD_FAILURE() << in_table << " " << in_sqlType << " " << in_cType << " " << in_aspect << ": " << in_detail;
    }

    /// Random segments through the cell (S, C) of the factory, compared row by row.
    void RunCell(const std::string& in_table, ISqlToCBulkConverterFactory& in_factory, TDWType in_sqlType,
                 TDWType in_cType, std::mt19937_64& io_random, bool in_money = false);

    VUDSqlDataFactory m_driverData;
    VUDSqlConverterFactory m_driverConverters;
    SqlDataFactory m_defaultData;
    SqlConverterFactory m_defaultConverters;
    std::unique_ptr<VUDConnection> m_connection;
    std::vector<Divergence> m_divergences;
    const EncodingType m_driverManagerEncoding = ovrin_wstring::s_driverManagerEncoding;
};

void BulkDifferential::RunCell(const std::string& in_table, ISqlToCBulkConverterFactory& in_factory, TDWType in_sqlType,
                               TDWType in_cType, std::mt19937_64& io_random, bool in_money)
{
    const DSI::SqlToCBulkFamily family = DSI::GetSqlToCBulkRow(in_sqlType).family;
    const bool interval = DSI::SqlToCBulkFamily::INTERVAL == family;
    // The interval rows of the driver's table hold the SDK's native cells: their oracle is the SQL-to-C
    // table's.
    const bool driver = "driver" == in_table && !interval;
    // The cells that copy or transcode text: of the character rows, and of the driver's text-delivered rows
    // (the default tables format the native values of those rows).
    const bool copiesText =
        (TDW_C_CHAR == in_cType || TDW_C_WCHAR == in_cType) &&
        (DSI::SqlToCBulkFamily::CHARACTER == family ||
         (driver && DSI::SqlToCBulkFamily::BIT != family && DSI::SqlToCBulkFamily::BINARY != family));
    std::vector<std::string> values = interval   ? IntervalValues(in_sqlType, io_random)
                                      : in_money ? MoneyValues()
                                      : driver   ? ValuesOf(in_sqlType)
                                                 : NativeValuesOf(in_sqlType);
    // The text cells of a GUID pass the server's text on, which is always the canonical form (the first two values);
    // the other texts are for the cells that parse it.
    if (driver && copiesText && DSI::SqlToCBulkFamily::GUID == family)
        values.resize(2);
    AutoPtr<SqlTypeMetadata> sqlType = SqlDescription(*m_connection, in_sqlType);
    if (in_money)
        sqlType->SetDataSourceType(790);
    const std::string where =
        in_table + " " + std::to_string(in_sqlType) + "/" + std::to_string(in_cType) + (in_money ? " (money)" : "");
    SCOPED_TRACE(where);
    // The interval rows take fewer rounds: each draws its precisions too, and 438 cells of them run under the
    // sanitizers as well (the fuzz target goes deeper).
    for (int round = 0; round < (interval ? 20 : 40); ++round)
    {
        // Capacities from negative to ample; rows of random values and NULLs; either layout; sometimes no
        // buffer.
        static const long odd[] = {-1, LONG_MIN, 0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 256, 2048};
        const long requested = 0 == round % 3 ? odd[io_random() % std::size(odd)] : static_cast<long>(io_random() % 40);
        AutoPtr<SqlCTypeMetadata> cType = CDescription(*m_connection, in_cType);
        cType->SetOctetLength(requested);
        if (DSI::SqlToCBulkFamily::DATE_TIME == family)
        {
            // Fractional precisions of the column and of the binding, the binding's also outside 0..9.
            static const std::int16_t precisions[] = {0, 3, 6, 9, -3, 10, 12};
            sqlType->SetPrecision(precisions[io_random() % 4]);
            cType->SetPrecision(precisions[io_random() % std::size(precisions)]);
        }
        else if (interval)
        {
            // The column's and the binding's precisions, and the padding flag, as the builder reads them.
            sqlType->SetIntervalPrecision(static_cast<std::int32_t>(io_random() % 10));
            sqlType->SetPrecision(static_cast<std::int16_t>(io_random() % 10));
            cType->SetIntervalPrecision(static_cast<std::int32_t>(io_random() % 12));
            cType->SetPrecision(static_cast<std::int16_t>(static_cast<int>(io_random() % 14) - 2));
            cType->SetScale(static_cast<std::int16_t>(static_cast<int>(io_random() % 16) - 3));
            m_connection->SetProperty(DSI::DSI_CONN_PAD_LEADING_INTERVAL_FIELD,
                                      AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(
                                          static_cast<unsigned int>(io_random() % 2))));
        }
        // A fixed-length C type's buffer is its size, whatever the binding says (the cursor passes that size).
        const long capacity = static_cast<long>(cType->GetBufferLength());
        SCOPED_TRACE("capacity " + std::to_string(capacity) + " (bound " + std::to_string(requested) +
                     "), precisions " + std::to_string(sqlType->GetPrecision()) + " and " +
                     std::to_string(cType->GetPrecision()));
        std::vector<OvrinTest::BulkRow> rows(1 + io_random() % 6);
        for (OvrinTest::BulkRow& row : rows)
        {
            row.isNull = 0 == io_random() % 5;
            row.value = values[io_random() % values.size()];
        }
        const std::uint32_t kind = 0 == io_random() % 2 ? COLUMN_SEGMENT_DATA_LENGTH : COLUMN_SEGMENT_FIXED_ROW_SIZE;
        const bool withBuffer = 0 != io_random() % 4;

        std::vector<Expected> expected(rows.size());
        std::string firstThrown;
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            if (!rows[i].isNull)
                expected[i] = Convert(driver, *sqlType, *cType, rows[i].value, capacity);
            if (firstThrown.empty())
                firstThrown = expected[i].thrown;
        }
        OvrinTest::RecordingWarningListener unused;
        AutoPtr<ISqlToCBulkConverter> converter = in_factory.Create(*sqlType, *cType, unused);
        ASSERT_TRUE(converter.Get()) << where;
        std::vector<OvrinTest::BulkRowOutcome> outcomes;
        const OvrinTest::ThrownError thrown = OvrinTest::Thrown(
            [&] { outcomes = OvrinTest::RunBulkSegment(*converter, rows, kind, capacity, withBuffer); });
        if (thrown.thrown)
        {
            if (firstThrown != thrown.key)
                Diverges(in_table, in_sqlType, in_cType, "thrown",
                         "'" + firstThrown + "' against '" + thrown.key + "'");
            continue;
        }
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            if (rows[i].isNull)
                continue;
            const std::string row = where + " '" + OvrinTest::Hex(rows[i].value.data(), rows[i].value.size()) +
                                    "' in " + std::to_string(capacity) + (withBuffer ? "" : " without a buffer");
            if (!expected[i].thrown.empty())
            {
                // A text the single-value converter refuses by throwing: the bulk cell posts that error for the
                // row (the same SQLSTATE, key and parameters), writes nothing and leaves the preset length.
                const std::vector<unsigned char> untouched(withBuffer ? expected[i].bytes.size() : 0,
                                                           OvrinTest::BULK_FILL);
                if (expected[i].error != outcomes[i].posts || untouched != outcomes[i].bytes ||
                    (capacity < 0 ? -4 : capacity) != outcomes[i].length)
                    Diverges(in_table, in_sqlType, in_cType, "thrown",
                             row + ": '" + expected[i].error + "' against '" + outcomes[i].posts + "', length " +
                                 std::to_string(outcomes[i].length));
                continue;
            }
            // Without a buffer a copy or transcoding of text reports the whole value's length, as an ample
            // buffer gets it, and posts nothing; every other cell gives what the single-value converter gives
            // without one.
            const Expected& reference = withBuffer ? expected[i]
                                        : copiesText
                                            ? Convert(driver, *sqlType, *Ample(in_cType), rows[i].value, 4096)
                                            : Convert(driver, *sqlType, *cType, rows[i].value, capacity, false);
            const long length = reference.length < 0 ? -4 : reference.length;
            if (length != outcomes[i].length)
                Diverges(in_table, in_sqlType, in_cType, "length",
                         row + ": " + std::to_string(length) + " against " + std::to_string(outcomes[i].length));
            if (!withBuffer)
            {
                const std::string expectedPosts = copiesText ? "" : reference.result;
                if (expectedPosts != OvrinTest::LastPost(outcomes[i].posts))
                    Diverges(in_table, in_sqlType, in_cType, "result",
                             row + ": '" + expectedPosts + "' against '" + outcomes[i].posts + "'");
                continue;
            }
            // SQLGetData reports one result for a cell (the single-value converter's last): so must a bound cell.
            if (std::string::npos != outcomes[i].posts.find(", "))
                Diverges(in_table, in_sqlType, in_cType, "result",
                         row + ": more than one result, '" + outcomes[i].posts + "'");
            if (expected[i].bytes != outcomes[i].bytes)
                Diverges(in_table, in_sqlType, in_cType, "bytes",
                         row + ": " + OvrinTest::Hex(expected[i].bytes) + " against " +
                             OvrinTest::Hex(outcomes[i].bytes));
            if (expected[i].result != OvrinTest::LastPost(outcomes[i].posts))
                Diverges(in_table, in_sqlType, in_cType, "result",
                         row + ": '" + expected[i].result + "' against '" + outcomes[i].posts + "'");
        }
    }
}

// Every cell of the driver's table and of the default tables that answers, against its single-value converter.
TEST_F(BulkDifferential, EveryCellAgreesWithItsSingleValueConverter)
{
    m_connection = std::make_unique<VUDConnection>(m_environment.Get());
    m_divergences = ReadDivergences();
    const OvrinTest::InjectedClock clock(1709236800, "UTC0"); // today's date of a time, the same for both converters
    DSI::DSIMultiPartDefaultSqlToCBulkConverterFactory<> defaults(*m_connection);
    std::mt19937_64 random(58);
    std::mt19937_64 intervalRandom(62); // the interval rows draw apart: the other rows' cases stay as they were
    std::mt19937_64 moneyRandom(64);    // so do the money columns
    std::map<std::string, int> cells;
    for (EncodingType driverManager : {ENC_UTF_16LE, ENC_UTF_32LE})
    {
        ovrin_wstring::s_driverManagerEncoding = driverManager;
        for (const char* table : {"driver", "default"})
        {
            ISqlToCBulkConverterFactory& factory = 0 == std::strcmp("driver", table)
                                                       ? *m_connection->GetSqlToCBulkConverterFactory()
                                                       : static_cast<ISqlToCBulkConverterFactory&>(defaults);
            for (int s = TDW_FIRST_SQL_TYPE; s <= TDW_LAST_SQL_TYPE; ++s)
            {
                for (int c = 0; c < DSI::SQL_TO_C_BULK_COLUMN_COUNT; ++c)
                {
                    const TDWType sqlType = static_cast<TDWType>(s);
                    const TDWType cType = static_cast<TDWType>(c);
                    if (!DSI::HasSqlToCBulkCell(sqlType, cType) || TDW_C_DEFAULT == cType)
                        continue;
                    OvrinTest::RecordingWarningListener unused;
                    if (factory
                            .Create(*SqlDescription(*m_connection, sqlType), *CDescription(*m_connection, cType),
                                    unused)
                            .IsNull())
                        continue;
                    // The default tables' single-value oracle is the SQL-to-C table's cell.
                    ASSERT_NE(SQL_TO_C_EMPTY, SQL_TO_C_MATRIX.cells[s][c]) << table << " " << s << "/" << c;
                    const bool interval = DSI::SqlToCBulkFamily::INTERVAL == DSI::GetSqlToCBulkRow(sqlType).family;
                    RunCell(table, factory, sqlType, cType, interval ? intervalRandom : random);
                    ++cells[table];
                    // A money column: the column, not the text, makes its texts money, whatever the currency.
                    if (0 == std::strcmp("driver", table) &&
                        DSI::SqlToCBulkFamily::EXACT_NUMERIC == DSI::GetSqlToCBulkRow(sqlType).family)
                    {
                        RunCell(table, factory, sqlType, cType, moneyRandom, true);
                        ++cells["money"];
                    }
                }
            }
        }
    }
    // Under each driver-manager encoding: the driver's character, BIT and binary rows (245 cells), its exact-numeric
    // and integer rows (307), its REAL, FLOAT and DOUBLE rows (3 x 29 parsing cells), date, time and timestamp rows
    // (3 + 3 + 4) and GUID row (2), and the C CHAR and C WCHAR cells of those seven rows (14); the default tables'
    // rows 39 to 58 (552), their REAL, FLOAT and DOUBLE rows (3 x 31), date, time and timestamp rows (5 + 5 + 6) and
    // GUID row (4); the interval rows of both (219 cells each).
    EXPECT_EQ(2 * (245 + 307 + 87 + 10 + 2 + 14 + 219), cells["driver"]);
    EXPECT_EQ(2 * (552 + 93 + 16 + 4 + 219), cells["default"]);
    EXPECT_EQ(2 * 2 * 30, cells["money"]); // the 30 cells of rows 49 and 50 again, as money columns
    for (const Divergence& entry : m_divergences)
        EXPECT_TRUE(entry.seen) << "no longer diverges: " << entry.table << " " << entry.firstSql << "-"
                                << entry.lastSql << " " << entry.cType << " " << entry.aspect << " :" << entry.reason;
}
} // namespace bulk_differential_test
