// The driver connection's bulk converter factory: the driver's table (never the default ones), every cell of the
// reference lists that a builder makes, made once however many threads ask first, and Create and Convert from
// eight threads at once.
#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"
#include "DSI/SqlToCBulkBuilders.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDSqlToCBulkBuilders.h"
#include "PostgreSQLODBC/unit/DriverTestSupport.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/MultiRowsConversionListener.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "DSI/BulkCellLists.h"
#include "Support/ThreadRace.h"
#include "TypedDataWrapper/BulkSegmentRunner.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace driver_bulk_factory_test
{
class DriverBulkFactory : public OvrinTest::DriverFixture
{
};

// The driver's connection answers with the driver's table, the same object each time, and it answers every cell
// that a builder makes: every cell of the character, BIT and binary rows (245), of the exact-numeric and integer rows
// (307), of the REAL, FLOAT and DOUBLE rows (87), of the date, time and timestamp rows (10), of the GUID row (2), the
// C CHAR and C WCHAR cells of those 7 rows (14), every cell of the interval rows (219), and C DEFAULT of each of the
// 40 rows.
TEST_F(DriverBulkFactory, TheConnectionGivesTheDriversTable)
{
    VUDConnection connection(m_environment.Get());
    ISqlToCBulkConverterFactory* factory = connection.GetSqlToCBulkConverterFactory();
    ASSERT_NE(nullptr, dynamic_cast<DSI::DSISqlToCBulkConverterFactory*>(factory));
    EXPECT_EQ(factory, connection.GetSqlToCBulkConverterFactory());
    EXPECT_EQ(924, OvrinTest::CheckBulkTableAnswers(*factory, connection, "driver", TDW_SQL_CHAR, TDW_LAST_SQL_TYPE));
}

// The driver's BIT, binary and interval rows are the rows the default tables hold: the same builders, so the same
// functors with the same captures. Its character rows are its own, and every cell of them builds the default cell's
// converter but an interval column's into a C interval type, which reads the service's interval texts.
TEST_F(DriverBulkFactory, TheDefaultTablesRowsButAnIntervalColumnsIntoTheIntervalTypes)
{
    EXPECT_EQ(&DSI::DSI_BULK_BIT_ROWS[0], VUD_SQL_TO_C_BULK_BUILDERS[TDW_SQL_BIT - TDW_SQL_CHAR]);
    for (int s = TDW_SQL_BINARY; s <= TDW_SQL_LONGVARBINARY; ++s)
        EXPECT_EQ(&DSI::DSI_BULK_BINARY_ROWS[s - TDW_SQL_BINARY], VUD_SQL_TO_C_BULK_BUILDERS[s - TDW_SQL_CHAR]) << s;
    for (int s = TDW_SQL_INTERVAL_DAY; s <= TDW_SQL_INTERVAL_YEAR_TO_MONTH; ++s)
        EXPECT_EQ(&DSI::DSI_BULK_INTERVAL_ROWS[s - TDW_SQL_INTERVAL_DAY], VUD_SQL_TO_C_BULK_BUILDERS[s - TDW_SQL_CHAR])
            << s;
    VUDConnection connection(m_environment.Get());
    SqlTypeMetadataFactory& sqlTypes = *connection.GetSqlTypeMetadataFactory();
    SqlCTypeMetadataFactory& cTypes = *connection.GetSqlCTypeMetadataFactory();
    int intervalCells = 0;
    for (int s = TDW_SQL_CHAR; s <= TDW_SQL_WLONGVARCHAR; ++s)
    {
        const DSI::DSISqlToCBulkBuilderRow& row = *VUD_SQL_TO_C_BULK_BUILDERS[s - TDW_SQL_CHAR];
        const DSI::DSISqlToCBulkBuilderRow& standard = DSI::DSI_BULK_CHARACTER_ROWS[s - TDW_SQL_CHAR];
        AutoPtr<SqlTypeMetadata> text = sqlTypes.CreateNewSqlTypeMetadata(
            TypeConversionInfo::GetSqlTypeForTDWType(static_cast<TDWType>(s)), true, TDW_BUFFER_ATTACHED);
        AutoPtr<SqlTypeMetadata> interval(text->Clone());
        interval->SetDataSourceType(1186);
        interval->SetTypeName(ovrin_wstring("interval"));
        for (int c = 0; c < DSI::SQL_TO_C_BULK_COLUMN_COUNT; ++c)
        {
            ASSERT_EQ(nullptr == standard[c], nullptr == row[c]) << s << " " << c;
            if (nullptr == row[c] || TDW_C_DEFAULT == c)
                continue;
            AutoPtr<SqlCTypeMetadata> target =
                cTypes.CreateNewSqlCTypeMetadata(TypeConversionInfo::GetSqlTypeForTDWType(static_cast<TDWType>(c)));
            const bool reads = c >= TDW_C_INTERVAL_DAY && c <= TDW_C_INTERVAL_YEAR_TO_MONTH;
            AutoPtr<ISqlToCBulkConverter> own = row[c](connection, *text, *target);
            AutoPtr<ISqlToCBulkConverter> theirs = standard[c](connection, *text, *target);
            AutoPtr<ISqlToCBulkConverter> ofInterval = row[c](connection, *interval, *target);
            AutoPtr<ISqlToCBulkConverter> standardOfInterval = standard[c](connection, *interval, *target);
            const ISqlToCBulkConverter& a = *own;
            const ISqlToCBulkConverter& b = *theirs;
            const ISqlToCBulkConverter& d = *ofInterval;
            const ISqlToCBulkConverter& e = *standardOfInterval;
            EXPECT_EQ(typeid(b), typeid(a)) << s << " " << c << ": another character column";
            EXPECT_EQ(reads, typeid(e) != typeid(d)) << s << " " << c;
            intervalCells += reads ? 1 : 0;
        }
    }
    EXPECT_EQ(6 * 13, intervalCells);
}

// Threads that ask a new connection for its factory at the same moment all get the one factory.
TEST_F(DriverBulkFactory, FirstRequestsRacingShareOne)
{
    for (int round = 0; round < 20; ++round)
    {
        VUDConnection connection(m_environment.Get());
        const std::vector<void*> seen = OvrinTest::RaceThreads(
            4, [&connection] { return static_cast<void*>(connection.GetSqlToCBulkConverterFactory()); });
        ASSERT_NE(nullptr, seen[0]);
        for (void* factory : seen)
            EXPECT_EQ(seen[0], factory) << "round " << round;
    }
}

// Eight threads make converters of the one factory and convert a segment each, every thread its own converter.
TEST_F(DriverBulkFactory, CreateAndConvertFromEightThreads)
{
    VUDConnection connection(m_environment.Get());
    ISqlToCBulkConverterFactory* factory = connection.GetSqlToCBulkConverterFactory();
    const std::int16_t sqlTypes[] = {SQL_VARCHAR, SQL_WVARCHAR, SQL_NUMERIC, SQL_TYPE_TIMESTAMP};
    const std::int16_t cTypes[] = {SQL_C_CHAR, SQL_C_WCHAR};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                AutoPtr<SqlTypeMetadata> source =
                    connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(sqlTypes[t % 4]);
                AutoPtr<SqlCTypeMetadata> target =
                    connection.GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(cTypes[t / 4]);
                target->SetOctetLength(64);
                OvrinTest::RecordingWarningListener warnings;
                for (int round = 0; round < 50; ++round)
                {
                    AutoPtr<ISqlToCBulkConverter> converter = factory->Create(*source, *target, warnings);
                    const DataLengthColumn rows[] = {{"12.5", 4}, {nullptr, COLUMN_SEGMENT_NULL_LENGTH}};
                    const DataLengthColumnSegment segment = OvrinTest::DataLengthSegment(rows, 2);
                    unsigned long row = 1;
                    MultiRowsConversionListener listener(0, row, warnings);
                    unsigned char data[2][64];
                    long lengths[2] = {};
                    if (converter.IsNull() ||
                        2 != converter->Convert(segment, data, 64, 64, lengths, sizeof(long), listener) ||
                        -1 != lengths[1] || lengths[0] < 4)
                        ++failures;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, failures.load());
}
} // namespace driver_bulk_factory_test

namespace driver_bulk_factory_test
{
// A text-delivered value is cut only where its value survives, as SQLGetData cuts it: the digits after a number's
// point, what follows a time's whole seconds (01004); an integer, a date, a GUID or a number in exponent form is never
// cut (22003, nothing written). The C CHAR cell keeps the server's bytes (a GUID's in upper case); the C WCHAR cell
// transcodes them.
TEST_F(DriverBulkFactory, TextDeliveredValuesAreCutOnlyWhereTheValueSurvives)
{
    VUDConnection connection(m_environment.Get());
    ISqlToCBulkConverterFactory* factory = connection.GetSqlToCBulkConverterFactory();
    // clang-format off
    const struct
    {
        std::int16_t sqlType;
        std::int16_t cType;
        const char* text;
        long capacity;
        const char* written; // "" when nothing is
        long length;
        const char* posts;
    } cases[] = {
        {SQL_INTEGER, SQL_C_CHAR, "-2147483648", 11, "", 11, "22003 invalid"},   // an integer is never cut
        {SQL_INTEGER, SQL_C_CHAR, "-2147483648", 12, "-2147483648", 11, ""},
        {SQL_NUMERIC, SQL_C_CHAR, "12.50", 4, "12.", 5, "01004"},                // digits after the point may go
        {SQL_NUMERIC, SQL_C_CHAR, "12.50", 2, "", 5, "22003 invalid"},           // the integral part may not
        {SQL_DOUBLE, SQL_C_CHAR, "1.5e+300", 5, "", 8, "22003 invalid"},         // nor an exponent form
        {SQL_TYPE_DATE, SQL_C_CHAR, "2024-02-29", 10, "", 10, "22003 invalid"},
        {SQL_TYPE_TIMESTAMP, SQL_C_CHAR, "2024-02-29 23:59:59.5", 20, "2024-02-29 23:59:59", 21, "01004"},
        {SQL_GUID, SQL_C_CHAR, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", 36, "", 36, "22003 invalid"},
        // a GUID's text in upper case, as SQLGetData gives it; no room at all: the length alone
        {SQL_GUID, SQL_C_CHAR, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", 37, "A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11", 36, ""},
        {SQL_GUID, SQL_C_CHAR, "A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11", 37, "A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11", 36, ""},
        {SQL_GUID, SQL_C_CHAR, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", 0, "", 36, "01004"},
        {SQL_GUID, SQL_C_WCHAR, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", 74, "A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11", 72, ""},
        {SQL_GUID, SQL_C_WCHAR, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", 72, "", 72, "22003 invalid"},
        {SQL_INTEGER, SQL_C_WCHAR, "-2147483648", 22, "", 22, "22003 invalid"},  // 11 code units: no room for the end
        {SQL_NUMERIC, SQL_C_WCHAR, "12.50", 8, "12.", 10, "01004"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        AutoPtr<SqlTypeMetadata> source = connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(c.sqlType);
        AutoPtr<SqlCTypeMetadata> target = connection.GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(c.cType);
        target->SetEncoding(SQL_C_CHAR == c.cType ? ENC_UTF_8 : ENC_UTF_16LE);
        target->SetOctetLength(c.capacity);
        OvrinTest::RecordingWarningListener warnings;
        AutoPtr<ISqlToCBulkConverter> converter = factory->Create(*source, *target, warnings);
        ASSERT_TRUE(converter.Get()) << c.sqlType;
        const OvrinTest::BulkRowOutcome outcome = OvrinTest::RunBulkValue(*converter, c.text, c.capacity);
        std::string written;
        for (std::size_t i = 0; i < outcome.bytes.size() && OvrinTest::BULK_FILL != outcome.bytes[i];
             i += SQL_C_CHAR == c.cType ? 1 : 2)
        {
            if (0 == outcome.bytes[i])
                break;
            written.push_back(static_cast<char>(outcome.bytes[i]));
        }
        EXPECT_EQ(c.written, written) << c.sqlType << " '" << c.text << "' in " << c.capacity;
        EXPECT_EQ(c.length, outcome.length) << c.sqlType << " '" << c.text << "' in " << c.capacity;
        EXPECT_EQ(c.posts, outcome.posts) << c.sqlType << " '" << c.text << "' in " << c.capacity;
    }
}
} // namespace driver_bulk_factory_test
