// The default bulk converter factory of a connection: the SQL type decides the part that answers, the cells that
// answer, and a type outside a part's range is refused.
#include "BulkCellLists.h"
#include "DSI/DSIMultiPartDefaultSqlToCBulkConverterFactory.h"
#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"
#include "TestDataStore.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <gtest/gtest.h>

#include <set>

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

// The connection's default factory answers every cell of the specification's lists that a builder makes and nothing
// else, through the part of each SQL type (C DEFAULT as the SQL type's default C type).
TEST_F(DefaultBulkFactoryTest, EveryBuiltCellAnswersAndNoOtherPair)
{
    ISqlToCBulkConverterFactory* factory = m_connection->GetSqlToCBulkConverterFactory();
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory, m_connection->GetSqlToCBulkConverterFactory());
    // Every cell of the character, BIT and binary rows (245) and of the interval rows (219), and their C DEFAULT.
    EXPECT_EQ(487, CheckBulkTableAnswers(*factory, *m_connection, "default", TDW_SQL_CHAR, TDW_LAST_SQL_TYPE));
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
    EXPECT_TRUE(first->Create(*Sql(6), *C(99), m_listener).IsNull()); // SQL_C_DEFAULT
}
} // namespace
