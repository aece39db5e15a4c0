// Test support of the connection, transaction and descriptor suites: the driver's private settings and one
// environment on the in-memory test driver.
#pragma once

#include "DSI/DSITestSupport.h"
#include "DSI/IConnection.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Connection/ConnectionState2.h"
#include "ODBC/Connection/ConnectionState3.h"
#include "ODBC/Connection/ConnectionState4.h"
#include "ODBC/Connection/ConnectionState5.h"
#include "ODBC/Connection/ConnectionState6.h"
#include "ODBC/Connection/ConnectionStateManager.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "Support/AutoPtr.h"
#include "Support/Security/ICredentials.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace EnvironmentTestSupport
{
/// A fixture base: StartEnvironment in SetUp (under ASSERT_NO_FATAL_FAILURE), StopEnvironment in TearDown after the
/// derived fixture let its connections go.
class WithEnvironment : public ::testing::Test
{
protected:
    /// Settings with logging into a temporary folder, the test driver's messages and in_extraSettings (which do
    /// not replace those two), then one environment of the ODBC version (SQL_OV_ODBC3, SQL_OV_ODBC3_80).
    void StartEnvironment(std::uintptr_t in_odbcVersion,
                          const std::map<std::string, std::string>& in_extraSettings = {})
    {
        std::map<std::string, std::string> settings{
            {"LogPath", m_logs.Path()},
            {"ERRORMESSAGESPATH", std::string(OvrinTest::BesideTestProgram(OVRIN_MEMORY_DRIVER_MESSAGES_DIR))}};
        settings.insert(in_extraSettings.begin(), in_extraSettings.end());
        m_ini = std::make_unique<OvrinTest::PrivateIni>(settings);
        ASSERT_EQ(SQL_SUCCESS, Ovrin::ODBC::Driver::GetDriver()->CreateEnvironment(&m_environmentHandle));
        m_environment = Ovrin::ODBC::Driver::GetDriverUnchecked()->GetEnvironment(m_environmentHandle);
        ASSERT_EQ(SQL_SUCCESS,
                  m_environment->SQLSetEnvAttr(SQL_ATTR_ODBC_VERSION, reinterpret_cast<void*>(in_odbcVersion), 0));
    }

    /// Frees the environment (with its connections) when there is one, then the settings.
    void StopEnvironment()
    {
        Ovrin::Support::AutoPtr<Ovrin::ODBC::Driver> driver;
        if (m_environmentHandle)
            Ovrin::ODBC::Driver::GetDriverUnchecked()->FreeEnvironment(m_environmentHandle, driver);
        m_ini.reset();
    }

    OvrinTest::TempDir m_logs;
    std::unique_ptr<OvrinTest::PrivateIni> m_ini;
    void* m_environmentHandle = nullptr;
    Ovrin::ODBC::Environment* m_environment = nullptr;
};

/// WithEnvironment and connections the fixture makes itself around DSI connections of its own kind; TearDown lets
/// them go before StopEnvironment.
class WithOwnConnections : public WithEnvironment
{
protected:
    /// A connection (in C2) around a new Dsi made from the environment's DSI environment; out_dsi, when given, gets
    /// the Dsi. The fixture owns both.
    template <typename Dsi> Ovrin::ODBC::Connection& NewConnectionAround(Dsi** out_dsi)
    {
        auto* dsi = new Dsi(m_environment->GetDSIEnvironment());
        m_connections.push_back(std::make_unique<Ovrin::ODBC::Connection>(
            m_environment, Ovrin::Support::AutoPtr<Ovrin::DSI::IConnection>(dsi),
            Ovrin::Support::AutoPtr<Ovrin::Support::ICredentials>()));
        if (out_dsi)
            *out_dsi = dsi;
        return *m_connections.back();
    }

    /// The connection's state: 2 to 6, or 0 for an object that is none of the five states.
    static int StateOf(Ovrin::ODBC::Connection& in_connection)
    {
        using namespace Ovrin::ODBC;
        ConnectionState* state = in_connection.GetStateManager().GetCurrentState();
        if (dynamic_cast<ConnectionState2*>(state))
            return 2;
        if (dynamic_cast<ConnectionState3*>(state))
            return 3;
        if (dynamic_cast<ConnectionState4*>(state))
            return 4;
        if (dynamic_cast<ConnectionState5*>(state))
            return 5;
        if (dynamic_cast<ConnectionState6*>(state))
            return 6;
        return 0;
    }

    std::vector<std::unique_ptr<Ovrin::ODBC::Connection>> m_connections;
};
} // namespace EnvironmentTestSupport
