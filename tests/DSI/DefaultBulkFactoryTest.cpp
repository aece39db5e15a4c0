// The default bulk converter factory of a connection: the SQL type decides the part that answers, every pair of
// the still empty tables answers null, and a type outside a part's range is refused.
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

// Until the default bulk converters are written every cell is empty: each pair of a SQL type and a C type (the C
// default included) answers null, and the cursor converts row by row.
TEST_F(DefaultBulkFactoryTest, EveryPairAnswersNullWhileTheTablesAreEmpty)
{
    ISqlToCBulkConverterFactory* factory = m_connection->GetSqlToCBulkConverterFactory();
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory, m_connection->GetSqlToCBulkConverterFactory());
    const TypeConversionInfo& info = *m_connection->GetTypeConversionInfo();
    std::set<int> sqlTypes;
    int pairs = 0;
    for (short sqlCode = -11; sqlCode <= 113; ++sqlCode)
    {
        if (TDW_SQL_NOTYPE == info.GetTDWTypeForSqlType(sqlCode))
            continue;
        for (bool isUnsigned : {false, true})
        {
            AutoPtr<SqlTypeMetadata> source = Sql(sqlCode, isUnsigned);
            sqlTypes.insert(source->GetTDWType());
            for (short cCode = -28; cCode <= 113; ++cCode)
            {
                if (!info.IsSupportedCType(cCode))
                    continue;
                EXPECT_TRUE(factory->Create(*source, *C(cCode), m_listener).IsNull()) << sqlCode << " " << cCode;
                ++pairs;
            }
        }
    }
    EXPECT_EQ(40u, sqlTypes.size()); // every SQL type code but SQL_NOTYPE and SQL_CUSTOM
    EXPECT_GT(pairs, 2000);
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
