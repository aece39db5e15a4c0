// The driver connection's bulk converter factory: the driver's table (never the default ones), every cell of the
// specification's lists that a builder makes, made once however many threads ask first, and Create and Convert from
// eight threads at once.
#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/unit/DriverTestSupport.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/MultiRowsConversionListener.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "DSI/BulkCellLists.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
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
// that a builder makes: the C CHAR and C WCHAR cells of the 23 character and text-delivered rows, and C DEFAULT
// where it resolves to one of them (the six character rows, NUMERIC and DECIMAL).
TEST_F(DriverBulkFactory, TheConnectionGivesTheDriversTable)
{
    VUDConnection connection(m_environment.Get());
    ISqlToCBulkConverterFactory* factory = connection.GetSqlToCBulkConverterFactory();
    ASSERT_NE(nullptr, dynamic_cast<DSI::DSISqlToCBulkConverterFactory*>(factory));
    EXPECT_EQ(factory, connection.GetSqlToCBulkConverterFactory());
    EXPECT_EQ(54, OvrinTest::CheckBulkTableAnswers(*factory, connection, "driver", TDW_SQL_CHAR, TDW_LAST_SQL_TYPE));
}

// Threads that ask a new connection for its factory at the same moment all get the one factory.
TEST_F(DriverBulkFactory, FirstRequestsRacingShareOne)
{
    for (int round = 0; round < 20; ++round)
    {
        VUDConnection connection(m_environment.Get());
        constexpr int THREADS = 4;
        std::atomic<int> ready{0};
        std::vector<ISqlToCBulkConverterFactory*> seen(THREADS, nullptr);
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
        {
            threads.emplace_back(
                [&, t]
                {
                    ++ready;
                    while (ready.load() < THREADS)
                    {
                    }
                    seen[t] = connection.GetSqlToCBulkConverterFactory();
                });
        }
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_NE(nullptr, seen[0]);
        for (ISqlToCBulkConverterFactory* factory : seen)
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
                    DataLengthColumnSegment segment{};
                    segment.kind = COLUMN_SEGMENT_DATA_LENGTH;
                    segment.rowCount = 2;
                    segment.columns = rows;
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
