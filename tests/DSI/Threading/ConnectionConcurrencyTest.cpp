// One connection used from several threads at once, as statements that read properties and fetch without the ODBC
// connection's lock while the application sets connection attributes: no reader sees a freed or half-written
// value, and the factories made on first use are made once.
#include "DSI/DSIConnProperties.h"
#include "Support/AttributeData.h"
#include "Support/ThreadRace.h"
#include "TestDataStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
class ConnectionConcurrencyTest : public DataStoreTest
{
protected:
    /// What each of four threads, started together, got from the call.
    static std::vector<void*> Race(const std::function<void*()>& in_call) { return RaceThreads(4, in_call); }
};

// A writer replaces the autocommit and current-catalog values (freeing the old ones) while a reader reads them: each
// read is one of the values written, never a freed or torn one.
TEST_F(ConnectionConcurrencyTest, ReaderSeesWholeValuesWhileAWriterReplacesThem)
{
    constexpr int ROUNDS = 2000;
    std::atomic<bool> done{false};
    std::atomic<int> badReads{0};
    std::thread reader(
        [&]
        {
            while (!done.load())
            {
                const unsigned int autocommit = m_connection->GetProperty(DSI_CONN_AUTOCOMMIT)->GetUInt32Value();
                const DSIConnPropertyValue catalog = m_connection->GetProperty(DSI_CONN_CURRENT_CATALOG);
                const std::string name = catalog->GetWStringValue()->GetAsUTF8();
                if (autocommit > 1 || (name != "" && name != "sales" && name != "marketing"))
                    ++badReads;
            }
        });
    for (int i = 0; i < ROUNDS; ++i)
    {
        m_connection->SetProperty(DSI_CONN_AUTOCOMMIT,
                                  AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(i % 2)));
        m_connection->SetProperty(DSI_CONN_CURRENT_CATALOG,
                                  AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(
                                      ovrin_wstring(i % 2 ? L"sales" : L"marketing"))));
    }
    done = true;
    reader.join();
    EXPECT_EQ(0, badReads.load());
    EXPECT_EQ(1u, m_connection->GetProperty(DSI_CONN_AUTOCOMMIT)->GetUInt32Value()); // the last value written
}

// Two statements make their first catalog call at once: one metadata filter factory is made.
TEST_F(ConnectionConcurrencyTest, FirstCatalogCallsShareOneFilterFactory)
{
    const std::vector<void*> seen =
        Race([this] { return static_cast<void*>(m_connection->GetMetadataFilterFactory()); });
    EXPECT_EQ(1, m_connection->filterFactoriesMade.load());
    for (void* factory : seen)
        EXPECT_EQ(seen[0], factory);
}

// Two statements start their first bulk fetch at once: one default bulk factory is made and both get it.
TEST_F(ConnectionConcurrencyTest, FirstFetchesRacingForTheBulkFactoryShareOne)
{
    const std::vector<void*> seen =
        Race([this] { return static_cast<void*>(m_connection->GetSqlToCBulkConverterFactory()); });
    ASSERT_NE(nullptr, seen[0]);
    for (void* factory : seen)
        EXPECT_EQ(seen[0], factory);
    EXPECT_EQ(seen[0], m_connection->GetSqlToCBulkConverterFactory());
}
} // namespace
