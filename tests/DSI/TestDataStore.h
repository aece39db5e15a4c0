// A driver, an environment and a connection derived from the data-store interface's base classes for the tests of
// the bases, and a fixture that makes one of each.
#pragma once

#include "DSI/Client/DSIMetadataSource.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/DSISimpleResultSet.h"
#include "DSI/DSIConnection.h"
#include "DSI/DSIDataEngine.h"
#include "DSI/DSIDriver.h"
#include "DSI/DSIEnvironment.h"
#include "DSI/DSIStatement.h"
#include "DSI/IQueryExecutor.h"
#include "DSITestSupport.h"
#include "Support/SupportTestDoubles.h"

#include <atomic>
#include <functional>
#include <memory>

namespace OvrinTest
{
/// The base driver with a logger that keeps its lines in memory (level off unless a test raises it).
class TestDriver : public Ovrin::DSI::DSIDriver
{
public:
    TestDriver();
    ~TestDriver() override;

    Ovrin::Support::AutoPtr<Ovrin::DSI::IEnvironment> CreateEnvironment() override;
    Ovrin::Support::ILogger* GetDriverLog() override { return &log; }

    RecordingLogger log;
};

class TestEnvironment : public Ovrin::DSI::DSIEnvironment
{
public:
    using DSIEnvironment::CreateConnection;
    using DSIEnvironment::DSIEnvironment;
    ~TestEnvironment() override;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IConnection> CreateConnection() override;
};

/// The base connection with hooks for the tests: the settings of a connect, a catalog name IsValidCatalog refuses,
/// the driver's part of Reset, and a count of the metadata filter factories made.
class TestConnection : public Ovrin::DSI::DSIConnection
{
public:
    explicit TestConnection(Ovrin::DSI::IEnvironment* in_environment, bool in_setDefaults = true);
    ~TestConnection() override;

    Ovrin::Support::AutoPtr<Ovrin::DSI::IStatement> CreateStatement() override;
    void Disconnect() override {}

    /// What a driver does when it connects: keep the settings of the request.
    void StoreSettings(const Ovrin::DSI::DSIConnSettingRequestMap& in_settings) { m_connectionSettings = in_settings; }

    using DSIConnection::SetDefaultPropertyValues;

    Ovrin::Support::ovrin_wstring rejectedCatalog; // IsValidCatalog refuses this name
    std::function<void(TestConnection&)> onReset;  // run as DoReset
    bool makeNoFilterFactory = false;              // CreateMetadataFilterFactory answers null
    std::atomic<int> filterFactoriesMade{0};       // calls of CreateMetadataFilterFactory

protected:
    void DoReset() override;
    bool IsValidCatalog(const Ovrin::Support::ovrin_wstring& in_catalog) override;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IMetadataFilterFactory> CreateMetadataFilterFactory() override;
};

/// The base data engine; Prepare hands out what the statement's prepare hook makes.
class TestDataEngine : public Ovrin::DSI::DSIDataEngine
{
public:
    using DSIDataEngine::DSIDataEngine;
    ~TestDataEngine() override;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IQueryExecutor> Prepare(const Ovrin::Support::ovrin_wstring& in_sqlQuery,
                                                                bool in_flag) override;

    /// The statement's metadata hook's source (null without a hook); records the restrictions.
    Ovrin::Support::AutoPtr<Ovrin::DSI::DSIMetadataSource>
    MakeNewMetadataTable(Ovrin::DSI::DSIMetadataTableID in_tableID,
                         const Ovrin::DSI::DSIMetadataRestrictions& in_restrictions,
                         const std::vector<Ovrin::DSI::DSIMetadataFilter*>& in_filters,
                         const Ovrin::Support::ovrin_wstring& in_escapeChar,
                         const Ovrin::Support::ovrin_wstring& in_identifierQuoteChar, bool in_isMetadataID) override;
    using DSIDataEngine::AdaptResultForAPI;
    using DSIDataEngine::IsDirectExecute;
    using DSIDataEngine::MapTypeValuesIfNecessary;
};

/// The base statement, making TestDataEngines; prepare makes the executor of a query (null without a hook).
class TestStatement : public Ovrin::DSI::DSIStatement
{
public:
    explicit TestStatement(Ovrin::DSI::IConnection* in_connection, bool in_setDefaults = true);
    ~TestStatement() override;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IDataEngine> CreateDataEngine() override;

    std::function<Ovrin::Support::AutoPtr<Ovrin::DSI::IQueryExecutor>(const Ovrin::Support::ovrin_wstring&, bool)>
        prepare;
    std::function<Ovrin::Support::AutoPtr<Ovrin::DSI::DSIMetadataSource>(Ovrin::DSI::DSIMetadataTableID,
                                                                         const Ovrin::DSI::DSIMetadataRestrictions&)>
        makeTable;
    Ovrin::DSI::DSIMetadataRestrictions lastRestrictions;               // of the last catalog call
    std::vector<Ovrin::DSI::DSIOutputMetadataColumnTag> lastFilterTags; // the tags of its filters, in order
};

/// A result set without rows whose columns are an empty list.
class NoRowsResultSet : public Ovrin::DSI::DSISimpleResultSet
{
public:
    NoRowsResultSet() : m_columns(true) {}
    Ovrin::DSI::IColumns* GetSelectColumns() override { return &m_columns; }
    bool HasRowCount() override { return false; }

protected:
    void DoCloseCursor() override {}
    bool MoveToNextRow() override { return false; }

private:
    Ovrin::DSI::DSIResultSetColumns m_columns;
};

/// Platform, settings reader and type utilities for each test, and a driver, its environment (an ODBC 3 environment
/// of the ODBC data-access interface) and one connection.
class DataStoreTest : public WithSettings
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TestDriver> m_driver;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IEnvironment> m_environment;
    Ovrin::Support::AutoPtr<TestConnection> m_connection;
};

/// The same with one statement of the connection.
class StatementTest : public DataStoreTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    Ovrin::Support::AutoPtr<TestStatement> m_statement;
};

/// ThrownKeyAndParams, by the name the data-store interface tests use.
inline constexpr auto& KeyAndParams = ThrownKeyAndParams;
} // namespace OvrinTest
