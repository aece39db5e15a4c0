// The driver object and environments against the in-memory test driver: start-up and restart, handle numbers, the
// environment attribute sequence, the environment state table and the transaction count.
#include "ODBC/Environment/Environment.h"
#include "DSI/DSITestSupport.h"
#include "DSI/IConnection.h"
#include "DSI/IEnvironment.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"

#include "DiagTestSupport.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace EnvironmentTestSupport
{
/// A driver started through the in-memory test driver's factory with a private ini file and its log in a
/// temporary folder; every environment still allocated is freed at the end.
class ODBCDriverTest : public ::testing::Test
{
protected:
    // Each FreeEnvironment call erases its handle from m_environments, which is what ends the
    // loop. The settings go last, so the driver is handed out and destroyed while its ini file is
    // still in place.
    void TearDown() override
    {
        while (!m_environments.empty())
            FreeEnvironment(m_environments.back());
        m_ini.reset();
    }

    // Every test here calls this before its first NewEnvironment, because that call starts the
    // driver and a running driver is reused by later environments.
    void UseSettings(const std::map<std::string, std::string>& in_settings = {})
    {
        std::map<std::string, std::string> settings = {
            {"LogPath", m_logs.Path()},
            {"LogLevel", "6"},
            {"ERRORMESSAGESPATH", std::string(OvrinTest::BesideTestProgram(OVRIN_MEMORY_DRIVER_MESSAGES_DIR))},
        };
        // A test's value replaces a default of the same name, so passing LogPath here would move
        // the log away from the folder LogText reads.
        for (const auto& setting : in_settings)
            settings[setting.first] = setting.second;
        // The old settings have to go first: make_unique builds the new object before the
        // assignment destroys the old one, so without this line the two would overlap and the old
        // one's clean-up would run last.
        m_ini.reset();
        m_ini = std::make_unique<OvrinTest::PrivateIni>(settings);
    }

    /// A new environment's handle (the driver is made on the first).
    void* NewEnvironment()
    {
        void* handle = nullptr;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and do not
        // compile in a function that returns a handle.
        EXPECT_EQ(SQL_SUCCESS, Driver::GetDriver()->CreateEnvironment(&handle));
        m_environments.push_back(handle);
        return handle;
    }

    /// Frees the environment; true when the driver was handed back (and destroyed).
    bool FreeEnvironment(void* in_handle)
    {
        // When the last environment goes, this local receives the driver and destroys it on
        // return, after the result has been computed. The caller's next line therefore already
        // runs without a driver.
        AutoPtr<Driver> driver;
        EXPECT_EQ(SQL_SUCCESS, Driver::GetDriverUnchecked()->FreeEnvironment(in_handle, driver));
        // The handle must be one from NewEnvironment that is not yet freed; for any other, find
        // gives end() and erasing that is undefined. Tests of bad handles call the driver directly
        // instead.
        m_environments.erase(std::find(m_environments.begin(), m_environments.end(), in_handle));
        return !driver.IsNull();
    }

    Environment* Env(void* in_handle) { return Driver::GetDriverUnchecked()->GetEnvironment(in_handle); }

    /// The environment's records, each "SQLSTATE|text".
    static std::vector<std::string> Records(DiagManager& in_diagnostics)
    {
        std::vector<std::string> records;
        // Record numbers start at 1 and the first result other than SQL_SUCCESS ends the list.
        // That includes SQL_SUCCESS_WITH_INFO, so a record reported that way would be left out
        // together with those after it.
        for (SQLSMALLINT i = 1;; ++i)
        {
            OvrinTest::WideBuffer state(5, ovrin_wstring::s_driverManagerEncoding);
            OvrinTest::WideBuffer text(1000, ovrin_wstring::s_driverManagerEncoding);
            SQLINTEGER native = 0;
            SQLSMALLINT length = 0;
            if (SQL_SUCCESS != in_diagnostics.SQLGetDiagRecW(i, state.Get(), &native, text.Get(), 1000, &length))
                break;
            records.push_back(state.Text() + "|" + text.Text());
        }
        return records;
    }

    /// The driver log's text.
    std::string LogText() const
    {
        std::string text;
        // The directory order is unspecified, so the files are joined in no fixed order; search
        // the text for single lines and do not rely on the order between files.
        for (const auto& entry : std::filesystem::directory_iterator(m_logs.Path()))
        {
            std::ifstream file(entry.path());
            std::stringstream content;
            content << file.rdbuf();
            text += content.str();
        }
        return text;
    }

    // Declared first and so destroyed last: the folder outlives the settings that point into it.
    OvrinTest::TempDir m_logs;
    std::unique_ptr<OvrinTest::PrivateIni> m_ini;
    // Handles not yet freed, in order of creation; TearDown frees the newest first.
    std::vector<void*> m_environments;
};

// For generated handles, which are small numbers carried in a pointer type; such a handle must not
// be dereferenced.
std::uintptr_t HandleNumber(void* in_handle)
{
    return reinterpret_cast<std::uintptr_t>(in_handle);
}

// Puts an integer into a pointer argument, as SQLSetEnvAttr takes integer attributes, and also
// makes up handles that were not allocated.
void* AsValue(std::uintptr_t in_value)
{
    return reinterpret_cast<void*>(in_value);
}
} // namespace EnvironmentTestSupport

using namespace EnvironmentTestSupport;

namespace
{
TEST_F(ODBCDriverTest, StartsOnTheFirstEnvironmentAndRestartsAfterTheLast)
{
    UseSettings({{"EnableODBCHandleValidation", "1"}});
    // Also checks that the previous test in this process left no driver behind; otherwise the
    // handle numbers below would not start at 1.
    ASSERT_EQ(nullptr, Driver::GetDriverIfSet());
    void* first = NewEnvironment();
    Driver* driver = Driver::GetDriverUnchecked();
    void* second = NewEnvironment();
    EXPECT_EQ(driver, Driver::GetDriverUnchecked()) << "a second environment reuses the driver";
    EXPECT_EQ(1u, HandleNumber(first)) << "generated handles start at 1";
    EXPECT_EQ(2u, HandleNumber(second));

    // The log is read while the driver still runs, so the start-up lines must have reached the
    // file by now. The bitness line ties this test to a 64-bit build.
    const std::string log = LogText();
    for (const char* line :
         {"Default Database CHAR Encoding: ", "Default Database WCHAR Encoding: ", "Driver ANSI CHAR Encoding: ",
          "Driver Manager WCHAR Encoding: ", "Detected Driver Manager: ", "Locale name: ", "Bitness: 64-bit"})
        EXPECT_NE(std::string::npos, log.find(line)) << line;

    EXPECT_FALSE(FreeEnvironment(first)) << "the second-to-last environment leaves the driver";
    EXPECT_NE(nullptr, Driver::GetDriverIfSet());
    EXPECT_TRUE(FreeEnvironment(second)) << "the last one hands the driver out";
    EXPECT_EQ(nullptr, Driver::GetDriverIfSet());

    // The first driver had given out 1 and 2, so a generator that outlived it would give 3 here.
    void* again = NewEnvironment();
    EXPECT_EQ(1u, HandleNumber(again)) << "a new driver has a new generator";
}

TEST_F(ODBCDriverTest, PointerHandlesAreTheEnvironmentsAddresses)
{
    // EnableODBCHandleValidation is left out on purpose of the comparison below: with it the
    // handles are generated numbers, as in the test above.
    UseSettings();
    void* handle = NewEnvironment();
    EXPECT_EQ(handle, static_cast<void*>(Env(handle)));
}

TEST_F(ODBCDriverTest, FreeingAnUnknownEnvironmentIsAnInvalidHandle)
{
    UseSettings({{"EnableODBCHandleValidation", "1"}});
    void* handle = NewEnvironment();
    // Only handle 1 has been given out, so 0 and 77 belong to no environment. Validation must be
    // on, so that they are looked up and not taken for addresses.
    for (void* bad : {AsValue(0), AsValue(77)})
    {
        AutoPtr<Driver> driver;
        EXPECT_EQ(SQL_INVALID_HANDLE, Driver::GetDriverUnchecked()->FreeEnvironment(bad, driver)) << bad;
        // A refused call must not hand the driver out: this AutoPtr would destroy it while the
        // valid environment is still allocated.
        EXPECT_TRUE(driver.IsNull());
    }
    EXPECT_NE(nullptr, Env(handle));
}

TEST_F(ODBCDriverTest, AsyncSwitchFollowsTheSetting)
{
    // The switch is a static and outlives each driver, so the order matters: "0" right after "yes"
    // shows that a new start also turns it off again.
    const std::pair<const char*, bool> cases[] = {{"1", true},   {"true", true},   {"yes", true}, {"0", false},
                                                  {"no", false}, {"false", false}, {"", false}};
    for (const auto& [text, expected] : cases)
    {
        UseSettings({{"DisableOdbcAsyncExecution", text}});
        void* handle = NewEnvironment();
        EXPECT_EQ(expected, Driver::s_disableOdbcAsyncExecution) << "\"" << text << "\"";
        // Freeing the only environment ends the driver, so the next pass starts a new one under
        // its own settings.
        EXPECT_TRUE(FreeEnvironment(handle));
    }
}

/// One step of the environment attribute sequence.
struct AttributeStep
{
    char op; // 'g' SQLGetEnvAttr, 's' SQLSetEnvAttr, 'a' allocate a connection, 'f' free it, 'e' SQLEndTran
    SQLINTEGER attribute; // or the completion type of 'e'
    // Operations 'a', 'f' and 'e' do not use it and carry -99 as well.
    std::intptr_t value;  // set: the value; get: the expected value (-99: not compared)
    SQLRETURN result;
    const char* state; // the SQLSTATE of the first record, "" for none
    // What the step establishes, printed when one of its checks fails.
    const char* pins;
};

// All steps run on one environment, and each relies on the state the earlier ones left: E1 is the
// version set and no connection, E2 at least one connection. Moving or removing a step changes
// what later ones should expect.
TEST_F(ODBCDriverTest, EnvironmentAttributeSequence)
{
    UseSettings({{"EnableODBCHandleValidation", "1"}});
    void* handle = NewEnvironment();
    Environment* env = Env(handle);
    // The expected value of attribute 1065 follows the encoding in use: 1 for UTF-16LE, 3 for any
    // other.
    const unsigned unicodeType = ENC_UTF_16LE == ovrin_wstring::s_driverManagerEncoding ? 1 : 3;
    // Null until the 'a' step fills it, so the first 'f' passes a null handle. It is not cleared
    // by a free, so another 'f' at the end would pass a freed handle.
    void* connection = nullptr;
    const AttributeStep steps[] = {
        {'g', SQL_ATTR_CONNECTION_POOLING, -99, SQL_ERROR, "HY010", "reading before the version"},
        {'s', SQL_ATTR_CONNECTION_POOLING, 1, SQL_ERROR, "HY010", "writing before the version"},
        {'g', SQL_ATTR_ODBC_VERSION, 3, SQL_SUCCESS, "", "the version is readable at once"},
        {'s', SQL_ATTR_ODBC_VERSION, 5, SQL_ERROR, "HY024", "a version other than 2, 3 and 380"},
        {'g', SQL_ATTR_ODBC_VERSION, 3, SQL_SUCCESS, "", "a refused version is not kept"},
        {'g', SQL_ATTR_CP_MATCH, -99, SQL_ERROR, "HY010", "the refused version did not set the version"},
        {'s', SQL_ATTR_ODBC_VERSION, SQL_OV_ODBC3_80, SQL_SUCCESS, "", "3.80"},
        {'g', SQL_ATTR_ODBC_VERSION, SQL_OV_ODBC3_80, SQL_SUCCESS, "", "kept by the DSI environment"},
        {'g', SQL_ATTR_CONNECTION_POOLING, SQL_CP_OFF, SQL_SUCCESS, "", "pooling off"},
        {'g', SQL_ATTR_CP_MATCH, SQL_CP_STRICT_MATCH, SQL_SUCCESS, "", "strict match"},
        {'g', SQL_ATTR_OUTPUT_NTS, SQL_TRUE, SQL_SUCCESS, "", "output strings terminated"},
        {'g', 1065, static_cast<std::intptr_t>(unicodeType), SQL_SUCCESS, "", "the driver manager's Unicode type"},
        {'s', 1065, 1, SQL_ERROR, "HY000", "the Unicode type cannot be set"},
        {'s', 203, 0, SQL_ERROR, "HY000", "203 cannot be set"},
        {'s', 999, 0, SQL_ERROR, "HY000", "an unknown attribute cannot be set"},
        {'g', 999, -99, SQL_NO_DATA, "", "an attribute without a value: no data and no record"},
        {'s', SQL_ATTR_CONNECTION_POOLING, SQL_CP_ONE_PER_DRIVER, SQL_SUCCESS, "", "pooling"},
        {'g', SQL_ATTR_CONNECTION_POOLING, SQL_CP_ONE_PER_DRIVER, SQL_SUCCESS, "", "kept by the store"},
        {'e', 7, -99, SQL_SUCCESS, "", "no connection: any completion type succeeds"},
        {'f', 0, -99, SQL_ERROR, "HY000", "nothing to free in E1"},
        {'a', 0, -99, SQL_SUCCESS, "", "a connection moves to E2"},
        {'s', SQL_ATTR_CP_MATCH, SQL_CP_RELAXED_MATCH, SQL_ERROR, "HY010", "no writes while connections exist"},
        {'g', SQL_ATTR_CP_MATCH, SQL_CP_STRICT_MATCH, SQL_SUCCESS, "", "reads still work in E2"},
        {'e', 7, -99, SQL_ERROR, "HY012", "a bad completion type with connections"},
        {'e', SQL_COMMIT, -99, SQL_SUCCESS, "", "nothing open to commit"},
        {'f', 0, -99, SQL_SUCCESS, "", "the last connection goes back to E1"},
        {'s', SQL_ATTR_CP_MATCH, SQL_CP_RELAXED_MATCH, SQL_SUCCESS, "", "writes work again in E1"},
    };
    for (const AttributeStep& step : steps)
    {
        SQLRETURN result = SQL_SUCCESS;
        std::intptr_t read = -99;
        switch (step.op)
        {
        case 'g':
        {
            // No step expects -1, so a successful read that leaves the output unwritten fails the
            // comparison.
            SQLINTEGER value = -1;
            result = env->SQLGetEnvAttr(step.attribute, &value, 0, nullptr);
            read = value;
            break;
        }
        case 's':
            result = env->SQLSetEnvAttr(step.attribute, AsValue(static_cast<std::uintptr_t>(step.value)), 0);
            break;
        case 'a':
            result = env->SQLAllocHandle(SQL_HANDLE_DBC, handle, &connection);
            break;
        case 'f':
            result = env->SQLFreeHandle(SQL_HANDLE_DBC, connection);
            break;
        case 'e':
            // The completion type travels in the attribute field. 7 is neither SQL_COMMIT nor
            // SQL_ROLLBACK: it succeeds without connections and gives HY012 once there is one.
            result = env->SQLEndTran(static_cast<SQLSMALLINT>(step.attribute));
            break;
        }
        EXPECT_EQ(step.result, result) << step.pins;
        // Read after every step, so an expected "" also proves that the record of an earlier
        // failure was cleared.
        const std::vector<std::string> records = Records(env->GetDiagManager());
        EXPECT_EQ(step.state, records.empty() ? std::string() : records[0].substr(0, 5)) << step.pins;
        if ('g' == step.op && -99 != step.value)
        {
            EXPECT_EQ(step.value, read) << step.pins;
        }
    }
}

TEST_F(ODBCDriverTest, AllocatingAnythingButAConnectionIsAGeneralError)
{
    UseSettings();
    void* handle = NewEnvironment();
    Environment* env = Env(handle);
    // The version comes first so that the refusal below is due to the handle type and not to a
    // missing version.
    ASSERT_EQ(SQL_SUCCESS, env->SQLSetEnvAttr(SQL_ATTR_ODBC_VERSION, AsValue(SQL_OV_ODBC3), 0));
    // A recognisable non-null value: starting from null, a call that overwrites the output with
    // null would go unnoticed.
    void* output = AsValue(0x5A5A);
    EXPECT_EQ(SQL_ERROR, env->SQLAllocHandle(SQL_HANDLE_STMT, handle, &output));
    EXPECT_EQ(AsValue(0x5A5A), output) << "no output handle";
    const std::vector<std::string> records = Records(env->GetDiagManager());
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("HY000", records[0].substr(0, 5));
    EXPECT_NE(std::string::npos, records[0].find("General error: ")) << records[0];
    EXPECT_NE(std::string::npos, records[0].find("(1020) Only connection handles")) << "wraps AllocNonConnInEnv";
    // A refused allocation must not count as a connection, or the environment would look as if it
    // were in E2.
    EXPECT_EQ(0u, env->NumAssociatedConnections());
}

// Regression: a freed connection's handle stayed in the connection map and mapped to freed memory.
TEST_F(ODBCDriverTest, FreedConnectionsLeaveTheConnectionMap)
{
    // With generated handles a stale handle is just a number to look up, so the checks below can
    // use it after its connection is gone.
    UseSettings({{"EnableODBCHandleValidation", "1"}});
    void* handle = NewEnvironment();
    void* other = NewEnvironment();
    Environment* env = Env(handle);
    ASSERT_EQ(SQL_SUCCESS, env->SQLSetEnvAttr(SQL_ATTR_ODBC_VERSION, AsValue(SQL_OV_ODBC3), 0));
    ASSERT_EQ(SQL_SUCCESS, Env(other)->SQLSetEnvAttr(SQL_ATTR_ODBC_VERSION, AsValue(SQL_OV_ODBC3), 0));
    void* first = nullptr;
    void* second = nullptr;
    void* foreign = nullptr;
    ASSERT_EQ(SQL_SUCCESS, env->SQLAllocHandle(SQL_HANDLE_DBC, handle, &first));
    ASSERT_EQ(SQL_SUCCESS, env->SQLAllocHandle(SQL_HANDLE_DBC, handle, &second));
    ASSERT_EQ(SQL_SUCCESS, Env(other)->SQLAllocHandle(SQL_HANDLE_DBC, other, &foreign));
    // The map belongs to the driver and is shared by both environments. This reference stays valid
    // to the end because the second environment keeps the driver alive when the first is freed.
    HandleMap<Connection>& connections = Driver::GetDriverUnchecked()->GetConnectionMap();
    EXPECT_EQ(env->GetConnections()[0], connections.MapHandle(first)) << "listed in allocation order";
    EXPECT_EQ(env->GetConnections()[1], connections.MapHandle(second));

    // The handle is valid in the shared map, so the refusal must come from the environment
    // checking that the connection is its own.
    EXPECT_EQ(SQL_ERROR, env->SQLFreeHandle(SQL_HANDLE_DBC, foreign)) << "another environment's connection";
    EXPECT_NE(nullptr, connections.MapHandle(foreign)) << "is left alone";

    EXPECT_EQ(SQL_SUCCESS, env->SQLFreeHandle(SQL_HANDLE_DBC, first));
    EXPECT_EQ(nullptr, connections.MapHandle(first)) << "the freed handle maps to nothing";
    EXPECT_EQ(SQL_ERROR, env->SQLFreeHandle(SQL_HANDLE_DBC, first)) << "freeing it again";
    // at(0) throws when there is no record, which gtest reports as a failure, where [0] would be
    // undefined.
    EXPECT_EQ("HY000", Records(env->GetDiagManager()).at(0).substr(0, 5));

    // Freeing the environment with a connection still allocated takes its handle out of the map too.
    EXPECT_FALSE(FreeEnvironment(handle));
    // The environment pointer is dangling from here on; the map can still be asked.
    EXPECT_EQ(nullptr, connections.MapHandle(second));
}

TEST_F(ODBCDriverTest, TransactionCountNeverGoesBelowZero)
{
    UseSettings();
    void* handle = NewEnvironment();
    Environment* env = Env(handle);
    ASSERT_EQ(SQL_SUCCESS, env->SQLSetEnvAttr(SQL_ATTR_ODBC_VERSION, AsValue(SQL_OV_ODBC3), 0));
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(SQL_SUCCESS, env->SQLAllocHandle(SQL_HANDLE_DBC, handle, &a));
    ASSERT_EQ(SQL_SUCCESS, env->SQLAllocHandle(SQL_HANDLE_DBC, handle, &b));
    // The list is in allocation order, and the environment owns both connections; TearDown frees
    // them with it.
    Connection* first = env->GetConnections()[0];
    Connection* second = env->GetConnections()[1];
    // Finishing with nothing open must leave 0, not -1; otherwise the next begin would give 0
    // instead of 1.
    env->FinishTransaction();
    EXPECT_EQ(0, env->GetTransactionCount());
    env->BeginTransaction(first);
    EXPECT_EQ(1, env->GetTransactionCount());
    const AutoPtr<AttributeData> multiple = first->GetInfo(SQL_MULTIPLE_ACTIVE_TXN);
    ASSERT_TRUE(multiple);
    // The driver's own answer selects the branch. With "Y" the count goes 1, 2 and back to 1;
    // otherwise the second begin throws and must leave it at 1. Both branches end with one open
    // transaction.
    if (L"Y" == multiple->GetWStringValue()->GetAsPlatformWString())
    {
        env->BeginTransaction(second);
        EXPECT_EQ(2, env->GetTransactionCount());
        env->FinishTransaction();
    }
    else
    {
        EXPECT_THROW(env->BeginTransaction(second), ODBCInternalException) << "MultipleTransNotSupported";
        EXPECT_EQ(1, env->GetTransactionCount());
    }
    env->FinishTransaction();
    // The first of these two calls takes the count from 1 to 0, and the second is the surplus one
    // that must leave it there.
    env->FinishTransaction();
    EXPECT_EQ(0, env->GetTransactionCount());
}
} // namespace
