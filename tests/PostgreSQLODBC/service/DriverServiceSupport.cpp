// The service tests' driver, environment and connection.
#include "PostgreSQLODBC/service/DriverServiceSupport.h"

#include "DSI/DSIDriverFactory.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIPropertyKeys.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "Support/AttributeData.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "Support/Variant.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"

namespace ClientServiceTest
{
using namespace Ovrin;
using Ovrin::Support::ovrin_wstring;

// Builds from the outside in: process-wide state first, then the driver, its environment and last
// the connection, since each object is created by the one before it.
void DriverService::SetUp()
{
    ClientService::SetUp();
    Support::Platform::InitializePlatform(false, Support::Platform::ODBC);
    // What the ODBC layer's start-up makes: the type tables the SDK's type filter reads.
    Support::SingletonWrapperT<Support::SqlDataTypeUtilities>::SetInstance(
        Support::AutoPtr<Support::SqlDataTypeUtilities>(new Support::SqlDataTypeUtilities()));
    Support::SingletonWrapperT<Support::SqlCDataTypeUtilities>::SetInstance(
        Support::AutoPtr<Support::SqlCDataTypeUtilities>(new Support::SqlCDataTypeUtilities()));
    Support::OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin.ini"), ovrin_wstring(L"OVRININI"),
                                                    ovrin_wstring(L"Driver"));
    m_driver = DSI::DSIDriverFactory(m_instanceId);
    // The singleton gets the raw pointer while m_driver keeps the ownership, so the registration
    // must be withdrawn before m_driver lets go.
    DSI::DSIDriverSingleton::SetInstance(m_driver.Get(), m_instanceId);
    m_environment = m_driver->CreateEnvironment();
    // What the ODBC layer sets: an ODBC application of version 3.
    m_environment->SetProperty(DSI::DSI_ENV_DATA_ACCESS_API, Support::AutoPtr<Support::AttributeData>(
                                                                 Support::AttributeData::MakeNewInt32AttributeData(0)));
    m_environment->SetProperty(DSI::DSI_ENV_ODBC_VERSION, Support::AutoPtr<Support::AttributeData>(
                                                              Support::AttributeData::MakeNewInt32AttributeData(3)));
    m_connection = m_environment->CreateConnection();
    m_connection->Connect(DriverKeys());
}

// Undoes SetUp in reverse, so that no connection outlives its environment and no environment its
// driver.
void DriverService::TearDown()
{
    m_connection.Reset();
    m_environment.Reset();
    // Cleared while m_driver still holds the object, so the singleton never points at a released
    // driver.
    DSI::DSIDriverSingleton::SetInstance(nullptr, 0);
    m_driver.Reset();
    Support::OvrinSettingReader::Finalize();
    Support::Platform::UninitializePlatform();
}

// The caller owns the returned connection and should release it before TearDown resets the
// environment and the driver.
Support::AutoPtr<DSI::IConnection>
DriverService::Connect(const std::vector<std::pair<const wchar_t*, const wchar_t*>>& in_keys,
                       std::int32_t in_odbcVersion)
{
    // The version is set on the environment shared with m_connection and is not put back: after a
    // call with 2, the environment stays at 2 until the next call sets another.
    m_environment->SetProperty(
        DSI::DSI_ENV_ODBC_VERSION,
        Support::AutoPtr<Support::AttributeData>(Support::AttributeData::MakeNewInt32AttributeData(in_odbcVersion)));
    Support::AutoPtr<DSI::IConnection> connection = m_environment->CreateConnection();
    DSI::DSIConnSettingRequestMap keys = DriverKeys();
    // An extra key replaces the DriverKeys entry of the same name or adds a new one; if a name is
    // given twice, the last value wins.
    for (const auto& [key, value] : in_keys)
        keys[ovrin_wstring(key)] = Support::Variant(ovrin_wstring(value));
    connection->Connect(keys);
    return connection;
}

// The cast is unchecked and relies on the driver's connections being VUDConnection objects; the
// pointer is borrowed, so don't keep it past a disconnect.
PostgreSQLODBC::VUDClient* DriverService::Client()
{
    return static_cast<PostgreSQLODBC::VUDConnection&>(*m_connection).GetClient();
}
} // namespace ClientServiceTest
