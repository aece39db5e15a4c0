// The differential harness of the bulk converters: every cell that the driver's table or the default tables answer
// converts random segments (both layouts, NULL rows, capacities from negative to ample, no buffer, both driver-manager
// encodings) and must give, row by row, the bytes, length and result of the single-value converter of the same cell:
// the driver's, on the text-backed holder as SQLGetData reads it, for the driver's table; the SQL-to-C table's, on the
// native value, for the default tables and for the interval rows of both (whose segments hold native values). The
// interval rows take random value images (extreme fields, both signs, any padding bytes) under random leading and
// seconds precisions of the column and the binding, and the connection's padding flag on and off. The divergences
// by design are listed with their reasons in bulk-divergences.txt: a new one fails, and so does a listed one that no
// case shows.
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
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "TestPaths.h"
#include "TypedDataWrapper/BulkSegmentRunner.h"
#include "TypedDataWrapper/SqlToCConversionTest.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <climits>
#include <fstream>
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
    static const std::vector<std::string> exact = {
        "0", "-42", "12.50", "-0.001", "99999999999.9999", "NaN", "-922337203685477.5808"};
    static const std::vector<std::string> integers = {"0", "-42", "127", "32767", "2147483647", "-9223372036854775808"};
    static const std::vector<std::string> approximate = {
        "0", "1.5", "-0.001", "1.5e+300", "1.79769313486232e+308", "-0", "Infinity", "-Infinity", "NaN", "$1,234.56"};
    static const std::vector<std::string> dates = {"2024-02-29", "0044-03-15 BC", "9999-12-31", "0001-01-01"};
    static const std::vector<std::string> times = {"12:34:56", "12:34:56.789", "00:00:00", "23:59:59.999999"};
    static const std::vector<std::string> timestamps = {"2024-02-29 23:59:59.5", "1999-12-31 00:00:00",
                                                        "0044-03-15 12:00:00 BC", "9999-12-31 23:59:59"};
    static const std::vector<std::string> guids = {"a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11",
                                                   "00000000-0000-0000-0000-000000000000"};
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

/// The ODBC code of a SQL type (an interval's from its kind) and of a C type (C CHAR's for the C types without one).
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

    /// The single-value converter's outcome for a value of the column into a buffer of in_capacity bytes (or none).
    /// The driver's holders take the text of a cell as SQLGetData reads it; a BIT holder the byte its row stores.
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
                 TDWType in_cType, std::mt19937_64& io_random);

    VUDSqlDataFactory m_driverData;
    VUDSqlConverterFactory m_driverConverters;
    SqlDataFactory m_defaultData;
    SqlConverterFactory m_defaultConverters;
    std::unique_ptr<VUDConnection> m_connection;
    std::vector<Divergence> m_divergences;
    const EncodingType m_driverManagerEncoding = ovrin_wstring::s_driverManagerEncoding;
};

void BulkDifferential::RunCell(const std::string& in_table, ISqlToCBulkConverterFactory& in_factory, TDWType in_sqlType,
                               TDWType in_cType, std::mt19937_64& io_random)
{
    const DSI::SqlToCBulkFamily family = DSI::GetSqlToCBulkRow(in_sqlType).family;
    const bool interval = DSI::SqlToCBulkFamily::INTERVAL == family;
    // The interval rows of the driver's table hold the SDK's native cells: their oracle is the SQL-to-C table's.
    const bool driver = "driver" == in_table && !interval;
    // The cells that copy or transcode text.
    const bool copiesText = (TDW_C_CHAR == in_cType || TDW_C_WCHAR == in_cType) && !interval &&
                            DSI::SqlToCBulkFamily::BIT != family && DSI::SqlToCBulkFamily::BINARY != family;
    const std::vector<std::string> values = interval ? IntervalValues(in_sqlType, io_random) : ValuesOf(in_sqlType);
    AutoPtr<SqlTypeMetadata> sqlType = SqlDescription(*m_connection, in_sqlType);
    const std::string where = in_table + " " + std::to_string(in_sqlType) + "/" + std::to_string(in_cType);
    // The interval rows take fewer rounds: each draws its precisions too, and 438 cells of them run under the
    // sanitizers as well (the fuzz target goes deeper).
    for (int round = 0; round < (interval ? 20 : 40); ++round)
    {
        // Capacities from negative to ample; rows of random values and NULLs; either layout; sometimes no buffer.
        static const long odd[] = {-1, LONG_MIN, 0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 256, 2048};
        const long requested = 0 == round % 3 ? odd[io_random() % std::size(odd)] : static_cast<long>(io_random() % 40);
        AutoPtr<SqlCTypeMetadata> cType = CDescription(*m_connection, in_cType);
        cType->SetOctetLength(requested);
        if (interval)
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
        for (std::size_t i = 0; i < rows.size() && firstThrown.empty(); ++i)
        {
            if (!rows[i].isNull)
                firstThrown = (expected[i] = Convert(driver, *sqlType, *cType, rows[i].value, capacity)).thrown;
        }
        OvrinTest::RecordingWarningListener unused;
        AutoPtr<ISqlToCBulkConverter> converter = in_factory.Create(*sqlType, *cType, unused);
        ASSERT_TRUE(converter.Get()) << where;
        std::vector<OvrinTest::BulkRowOutcome> outcomes;
        const OvrinTest::ThrownError thrown = OvrinTest::Thrown(
            [&] { outcomes = OvrinTest::RunBulkSegment(*converter, rows, kind, capacity, withBuffer); });
        if (!firstThrown.empty() || thrown.thrown)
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
            // Without a buffer a copy or transcoding of text reports the whole value's length, as an ample buffer
            // gets it, and posts nothing; every other cell gives what the single-value converter gives without one.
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
    DSI::DSIMultiPartDefaultSqlToCBulkConverterFactory<> defaults(*m_connection);
    std::mt19937_64 random(58);
    std::mt19937_64 intervalRandom(62); // the interval rows draw apart: the other rows' cases stay as they were
    int cells = 0;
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
                    ++cells;
                }
            }
        }
    }
    // The driver's character, BIT and binary rows (245 cells) and its 34 text-delivered C CHAR and C WCHAR cells; the
    // default tables' rows 39 to 48; the interval rows of both (219 cells each), under each driver-manager encoding.
    EXPECT_EQ(2 * (279 + 245 + 2 * 219), cells);
    for (const Divergence& entry : m_divergences)
        EXPECT_TRUE(entry.seen) << "no longer diverges: " << entry.table << " " << entry.firstSql << "-"
                                << entry.lastSql << " " << entry.cType << " " << entry.aspect << " :" << entry.reason;
}
} // namespace bulk_differential_test
