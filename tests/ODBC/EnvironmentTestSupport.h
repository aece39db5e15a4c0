// Test support of the connection, transaction and descriptor suites: the driver's private settings and one
// environment on the in-memory test driver.
#pragma once

#include "DSI/DSITestSupport.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "Support/AutoPtr.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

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
            {"ERRORMESSAGESPATH", std::filesystem::absolute(OVRIN_MEMORY_DRIVER_MESSAGES_DIR).string()}};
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
} // namespace EnvironmentTestSupport
