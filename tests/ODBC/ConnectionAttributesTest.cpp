// The connection attribute store against the in-memory test driver: every refusal, the 01S02 approximations, the
// statement attributes an application sets on a connection, and the reset.
#include "ODBC/Connection/ConnectionAttributes.h"
#include "DSI/DSITestSupport.h"
#include "DSI/IConnection.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/ovrin_wstring.h"

#include "DiagTestSupport.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace ConnectionAttributesTestSupport
{
/// One environment (ODBC version of the test) and one connection on the in-memory test driver.
class ConnectionAttributesTest : public ::testing::Test
{
protected:
    void Start(const std::map<std::string, std::string>& in_settings = {}, std::uintptr_t in_version = SQL_OV_ODBC3)
    {
        std::map<std::string, std::string> settings = {
            {"LogPath", m_logs.Path()},
            {"ERRORMESSAGESPATH", std::string(OvrinTest::BesideTestProgram(OVRIN_MEMORY_DRIVER_MESSAGES_DIR))},
        };
        for (const auto& setting : in_settings)
            settings[setting.first] = setting.second;
        m_ini = std::make_unique<OvrinTest::PrivateIni>(settings);
        ASSERT_EQ(SQL_SUCCESS, Driver::GetDriver()->CreateEnvironment(&m_environmentHandle));
        Environment* env = Driver::GetDriverUnchecked()->GetEnvironment(m_environmentHandle);
        ASSERT_EQ(SQL_SUCCESS, env->SQLSetEnvAttr(SQL_ATTR_ODBC_VERSION, reinterpret_cast<void*>(in_version), 0));
        void* connection = nullptr;
        ASSERT_EQ(SQL_SUCCESS, env->SQLAllocHandle(SQL_HANDLE_DBC, m_environmentHandle, &connection));
        m_connection = Driver::GetDriverUnchecked()->GetConnectionMap().MapHandle(connection);
    }

    void TearDown() override
    {
        if (m_environmentHandle)
        {
            AutoPtr<Driver> driver;
            Driver::GetDriverUnchecked()->FreeEnvironment(m_environmentHandle, driver);
        }
        m_ini.reset();
    }

    ConnectionAttributes& Store() { return *m_connection->GetAttributes(); }

    /// "OK", "01S02" when the call warned, the SQLSTATE of the refusal, or "NO_DATA".
    std::string Outcome(const std::function<void()>& in_call)
    {
        m_connection->GetDiagManager().Clear();
        try
        {
            in_call();
        }
        catch (const NoDataException&)
        {
            return "NO_DATA";
        }
        catch (const ErrorException& e)
        {
            return StateOf(e);
        }
        return m_connection->GetDiagManager().HasWarning() ? "01S02" : "OK";
    }

    std::string Set(int in_attribute, std::uintptr_t in_value, int in_length = 0)
    {
        return Outcome([&] { Store().SetAttribute(in_attribute, reinterpret_cast<void*>(in_value), in_length); });
    }

    /// The value read back as a number, or the outcome of the read.
    std::string Get(int in_attribute)
    {
        unsigned long value = 0;
        int length = 0;
        const std::string outcome = Outcome([&] { Store().GetAttribute(in_attribute, &value, 0, &length); });
        if ("OK" != outcome)
            return outcome;
        if (4 == length)
            value &= 0xFFFFFFFFul;
        return std::to_string(value);
    }

    static std::string StateOf(const ErrorException& in_exception)
    {
        const char* text = GetSQLStateText(in_exception.GetStateKey());
        return text ? text : "no state";
    }

    OvrinTest::TempDir m_logs;
    std::unique_ptr<OvrinTest::PrivateIni> m_ini;
    void* m_environmentHandle = nullptr;
    Connection* m_connection = nullptr;
};

/// One step: set (value) or get (expected), and the outcome.
struct AttributeCase
{
    char op; // 's' set, 'g' get
    int attribute;
    std::uintptr_t value;
    std::string expected; // set: the outcome; get: the value or the outcome
    const char* pins;
};
} // namespace ConnectionAttributesTestSupport

using namespace ConnectionAttributesTestSupport;

namespace
{
TEST_F(ConnectionAttributesTest, SetsAndRefusesAsTheAttributeTablesSay)
{
    Start();
    const AttributeCase cases[] = {
        {'g', SQL_ATTR_ASYNC_ENABLE, 0, "0", "default off"},
        {'g', SQL_ATTR_METADATA_ID, 0, "0", "default off"},
        {'g', SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, 0, "0", "default off"},
        {'s', SQL_ATTR_METADATA_ID, 2, "HY024", "only 0 and 1"},
        {'s', SQL_ATTR_METADATA_ID, 1, "OK", "stored"},
        {'g', SQL_ATTR_METADATA_ID, 0, "1", "read back"},
        {'s', SQL_ATTR_ASYNC_ENABLE, 2, "HY024", "only 0 and 1"},
        {'s', SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_STATIC, "01S02", "replaced by a warning, nothing stored"},
        {'g', SQL_ATTR_CURSOR_TYPE, 0, "HY092", "no cursor type stored"},
        {'s', SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_FORWARD_ONLY, "OK", "a statement attribute set on the connection"},
        {'g', SQL_ATTR_CURSOR_TYPE, 0, "0", "read back from the store"},
        {'s', SQL_ATTR_CONCURRENCY, SQL_CONCUR_LOCK, "01S02", "an unsupported concurrency: a warning, nothing stored"},
        {'g', SQL_ATTR_CONCURRENCY, 0, "HY092", "no concurrency stored"},
        {'s', SQL_ATTR_USE_BOOKMARKS, SQL_UB_VARIABLE, "HY024", "an unsupported statement value without a substitute"},
        {'s', SQL_ATTR_CURSOR_SCROLLABLE, SQL_SCROLLABLE, "HYC00", "refused as on a statement, nothing stored"},
        {'g', SQL_ATTR_CURSOR_SCROLLABLE, 0, "HY092", "no scrollability stored"},
        {'s', SQL_ATTR_CURSOR_SENSITIVITY, SQL_SENSITIVE, "HYC00", "likewise"},
        {'s', SQL_ATTR_CURSOR_SENSITIVITY, 3, "HY024", "no value of ODBC's"},
        {'s', SQL_ATTR_CURSOR_SENSITIVITY, SQL_INSENSITIVE, "OK", "a supported value kept for the statements"},
        {'g', SQL_ATTR_CURSOR_SENSITIVITY, 0, "1", "read back"},
        {'s', SQL_ATTR_QUERY_TIMEOUT, 30, "OK", "a DSI-only statement attribute kept for the statements"},
        {'g', SQL_ATTR_QUERY_TIMEOUT, 0, "30", "read back"},
        {'s', SQL_ATTR_ROW_NUMBER, 1, "HY092", "read-only in the statement table"},
        {'s', SQL_ATTR_IMP_ROW_DESC, 1, "HY092", "read-only in the statement table"},
        {'s', SQL_ATTR_CONNECTION_DEAD, 1, "HY092", "read-only in the connection table"},
        {'s', SQL_ATTR_AUTO_IPD, 1, "HY092", "read-only in the connection table"},
        {'s', SQL_ATTR_ENLIST_IN_DTC, 1, "HYC00", "distributed transactions"},
        {'g', SQL_ATTR_ENLIST_IN_XA, 0, "HYC00", "distributed transactions, read"},
        {'g', SQL_ATTR_RESET_CONNECTION, 0, "HY092", "never readable"},
        {'g', SQL_ATTR_ANSI_APP, 0, "HY092", "never readable"},
        {'s', SQL_ATTR_APP_ROW_DESC, 0, "HY092", "an ODBC 3 application sets descriptors on statements"},
        {'s', SQL_ATTR_ENABLE_AUTO_IPD, 0, "HY092", "likewise"},
        {'s', SQL_ATTR_TRANSLATE_OPTION, 1, "HY092", "translation attributes are not allowed by the driver"},
        {'s', 4242, 1, "HY092", "neither table nor the DSI connection knows it"},
        {'g', 4242, 0, "HY092", "unknown, read"},
        {'s', SQL_ATTR_RESET_CONNECTION, 2, "HY024", "only SQL_RESET_CONNECTION_YES"},
        {'s', SQL_ATTR_ASYNC_ENABLE, SQL_ASYNC_ENABLE_ON, "OK", "the driver reports an asynchronous mode"},
        {'g', SQL_ATTR_ASYNC_ENABLE, 0, "1", "read back"},
        {'s', SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF, "OK", "a DSI connection attribute"},
        {'g', SQL_ATTR_AUTOCOMMIT, 0, "0", "read from the DSI connection"},
        {'s', SQL_ATTR_RESET_CONNECTION, SQL_RESET_CONNECTION_YES, "OK", "reset without statements"},
        {'g', SQL_ATTR_METADATA_ID, 0, "0", "the defaults are back"},
        {'g', SQL_ATTR_CURSOR_TYPE, 0, "0", "statement attributes set on the connection stay"},
    };
    for (const AttributeCase& c : cases)
    {
        const std::string outcome = 's' == c.op ? Set(c.attribute, c.value) : Get(c.attribute);
        EXPECT_EQ(c.expected, outcome) << c.op << " " << c.attribute << ": " << c.pins;
    }
}

TEST_F(ConnectionAttributesTest, AsynchronousStatementsNeedAnAsynchronousMode)
{
    Start({{"DriverProperty2", "0"}}); // SQL_AM_NONE
    EXPECT_EQ("HYC00", Set(SQL_ATTR_ASYNC_ENABLE, SQL_ASYNC_ENABLE_ON));
    EXPECT_FALSE(m_connection->GetStatementExecutionMode()) << "the statements' mode is unchanged";
    EXPECT_EQ("0", Get(SQL_ATTR_ASYNC_ENABLE));
    EXPECT_EQ("OK", Set(SQL_ATTR_ASYNC_ENABLE, SQL_ASYNC_ENABLE_OFF)) << "switching off needs no mode";
}

TEST_F(ConnectionAttributesTest, AnsiAppReachesTheDSIConnection)
{
    Start();
    EXPECT_EQ("OK", Set(SQL_ATTR_ANSI_APP, 1));
    const Ovrin::DSI::DSIConnPropertyValue value =
        m_connection->GetDSIConnection()->GetProperty(Ovrin::DSI::DSI_CONN_ANSI_APP);
    ASSERT_TRUE(value);
    EXPECT_EQ(1, value->GetInt32Value());
}

TEST_F(ConnectionAttributesTest, DescriptorsMayBeSetOnAnOdbc2Connection)
{
    Start({}, SQL_OV_ODBC2);
    EXPECT_EQ("OK", Set(SQL_ATTR_APP_ROW_DESC, 0x1234));
}

TEST_F(ConnectionAttributesTest, AsynchronousConnectionFunctionsFollowTheDriverWideSwitch)
{
    Start({{"DisableOdbcAsyncExecution", "1"}});
    EXPECT_EQ("HYC00", Set(SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, SQL_ASYNC_DBC_ENABLE_ON));
    EXPECT_FALSE(m_connection->IsExecutionAsynchronousAtomic()) << "the mode is left as it was";
    EXPECT_EQ("0", Get(SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE));
}

TEST_F(ConnectionAttributesTest, AsynchronousConnectionFunctionsSwitchTheContainer)
{
    Start();
    EXPECT_EQ("OK", Set(SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, SQL_ASYNC_DBC_ENABLE_ON));
    EXPECT_TRUE(m_connection->IsExecutionAsynchronousAtomic());
    EXPECT_EQ("1", Get(SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE));
    EXPECT_EQ("OK", Set(SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, SQL_ASYNC_DBC_ENABLE_OFF));
    EXPECT_FALSE(m_connection->IsExecutionAsynchronousAtomic());
}
} // namespace
