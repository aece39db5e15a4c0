// The test driver, environment and connection, and the fixture that makes them.
#include "TestDataStore.h"

#include "DSI/Client/DSIMetadataFilter.h"
#include "DSI/Client/IMetadataFilterFactory.h"
#include "DSI/IStatement.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"

using namespace Ovrin::DSI;
using namespace Ovrin::Support;

namespace OvrinTest
{
TestDriver::TestDriver() : log(LOG_OFF) {}

TestDriver::~TestDriver() = default;

AutoPtr<IEnvironment> TestDriver::CreateEnvironment()
{
    return AutoPtr<IEnvironment>(new TestEnvironment(this));
}

TestEnvironment::~TestEnvironment() = default;

AutoPtr<IConnection> TestEnvironment::CreateConnection()
{
    return AutoPtr<IConnection>(new TestConnection(this));
}

TestConnection::TestConnection(IEnvironment* in_environment, bool in_setDefaults)
    : DSIConnection(in_environment, in_setDefaults)
{
}

TestConnection::~TestConnection() = default;

AutoPtr<IStatement> TestConnection::CreateStatement()
{
    return AutoPtr<IStatement>(new TestStatement(this));
}

void TestConnection::DoReset()
{
    if (onReset)
        onReset(*this);
}

bool TestConnection::IsValidCatalog(const ovrin_wstring& in_catalog)
{
    return rejectedCatalog.IsNull() || !(rejectedCatalog == in_catalog);
}

AutoPtr<IMetadataFilterFactory> TestConnection::CreateMetadataFilterFactory()
{
    ++filterFactoriesMade;
    if (makeNoFilterFactory)
        return AutoPtr<IMetadataFilterFactory>();
    return DSIConnection::CreateMetadataFilterFactory();
}

TestDataEngine::~TestDataEngine() = default;

AutoPtr<IQueryExecutor> TestDataEngine::Prepare(const ovrin_wstring& in_sqlQuery, bool in_flag)
{
    TestStatement* const statement = static_cast<TestStatement*>(GetStatement());
    return statement->prepare ? statement->prepare(in_sqlQuery, in_flag) : AutoPtr<IQueryExecutor>();
}

AutoPtr<DSIMetadataSource> TestDataEngine::MakeNewMetadataTable(DSIMetadataTableID in_tableID,
                                                                const DSIMetadataRestrictions& in_restrictions,
                                                                const std::vector<DSIMetadataFilter*>& in_filters,
                                                                const ovrin_wstring&, const ovrin_wstring&, bool)
{
    TestStatement* const statement = static_cast<TestStatement*>(GetStatement());
    statement->lastRestrictions = in_restrictions;
    statement->lastFilterTags.clear();
    for (const DSIMetadataFilter* filter : in_filters)
        statement->lastFilterTags.push_back(filter->GetTag());
    return statement->makeTable ? statement->makeTable(in_tableID, in_restrictions) : AutoPtr<DSIMetadataSource>();
}

TestStatement::TestStatement(IConnection* in_connection, bool in_setDefaults)
    : DSIStatement(in_connection, in_setDefaults)
{
}

TestStatement::~TestStatement() = default;

AutoPtr<IDataEngine> TestStatement::CreateDataEngine()
{
    return AutoPtr<IDataEngine>(new TestDataEngine(this));
}

void DataStoreTest::SetUp()
{
    WithSettings::SetUp();
    UseSettings({});
    m_driver = std::make_unique<TestDriver>();
    m_environment = m_driver->CreateEnvironment();
    m_environment->SetProperty(DSI_ENV_DATA_ACCESS_API,
                               AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(0)));
    m_connection.Attach(new TestConnection(m_environment.Get()));
}

void DataStoreTest::TearDown()
{
    m_connection.Reset();
    m_environment.Reset();
    m_driver.reset();
    WithSettings::TearDown();
}

void StatementTest::SetUp()
{
    DataStoreTest::SetUp();
    m_statement.Attach(new TestStatement(m_connection.Get()));
}

void StatementTest::TearDown()
{
    m_statement.Reset();
    DataStoreTest::TearDown();
}
} // namespace OvrinTest
