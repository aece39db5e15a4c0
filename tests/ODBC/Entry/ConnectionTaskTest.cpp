// The connection tasks when the configuration lets them be posted: the wide SQLDriverConnect works on its own copies
// and hands its output over when the result is collected.
#include "ODBC/Entry/EntryTestSupport.h"

#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ovrin_wstring.h"

#include <sqlucode.h>

namespace
{
using namespace EntryTestSupport;
using namespace Ovrin::ODBC;
using Ovrin::Support::ovrin_wstring;

/// Text in the driver manager's wide encoding, terminated.
std::vector<unsigned char> Wide(const std::string& in_text)
{
    // Four bytes per input byte cover code units of up to four bytes, and the rest leaves room for
    // the terminator and one spare unit. The 28 characters of "DRIVER=x;Database=main;UID=u" give
    // (28 + 1) * 4 + 4 = 120 bytes.
    std::vector<unsigned char> buffer((in_text.size() + 1) * 4 + 4, 0);
    bool truncated = false;
    Ovrin::Support::Platform::GetInstance()->GetODBCStringConverter()->ConvertWStringToSQLWCHARString(
        ovrin_wstring(in_text), buffer.data(), static_cast<int>(buffer.size()), true, truncated);
    return buffer;
}

/// The first in_units code units of a wide buffer as text.
std::string Narrow(const unsigned char* in_buffer, int in_units)
{
    // in_units counts code units, not bytes, so callers pass 9 for nine characters whatever the
    // encoding's width.
    ovrin_wstring text;
    Ovrin::Support::Platform::GetInstance()->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(
        in_buffer, in_units, false, text, false);
    return text.GetAsUTF8();
}

using PostedConnectionTasks = WithExportedConnection;

TEST_F(PostedConnectionTasks, WideDriverConnectHandsItsOutputOverAtCollection)
{
    const std::size_t index = static_cast<std::size_t>(TaskIndex::SQLDriverConnectTask);
    // SQLDriverConnect is not among the classes posted by default, so without this entry the first
    // call would run to its end and never answer SQL_STILL_EXECUTING. The fixture saved the whole
    // table in SetUp and puts it back in TearDown.
    AsyncConfig::s_asyncConfig[index] = AsyncConfig::ALLOW_ASYNC;
    // Bytes per code unit depend on the driver manager's encoding, so every offset into the
    // buffers below is a unit index times this size.
    const unsigned unit = CInterfaceUtilities::CodeUnitSize(ovrin_wstring::s_driverManagerEncoding);
    SQLHDBC dbc = SQL_NULL_HANDLE;
    // The fixture's own m_dbc is already connected, so the test needs a fresh connection to
    // connect.
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env, &dbc));
    Connection* connection = Driver::GetDriverUnchecked()->GetConnectionMap().MapHandle(dbc);
    ASSERT_NE(nullptr, connection);
    connection->SetExecutionModeAtomic(true);

    std::vector<unsigned char> input = Wide("DRIVER=x;Database=main;UID=u");
    // The 0xEE fill marks bytes that nobody wrote; the checks below rely on it to find where the
    // copy stopped.
    std::vector<unsigned char> output(64 * unit, 0xEE);
    SQLSMALLINT length = -1;
    // The captures are by reference, so each call picks up the current input and output pointers,
    // and only the buffer length differs between posting and collecting.
    auto call = [&](SQLSMALLINT in_bufferLength)
    {
        SQLDriverConnectTask<true>::TaskParameters parameters{nullptr,
                                                              reinterpret_cast<SQLWCHAR*>(input.data()),
                                                              SQL_NTS,
                                                              reinterpret_cast<SQLWCHAR*>(output.data()),
                                                              in_bufferLength,
                                                              &length,
                                                              SQL_DRIVER_NOPROMPT};
        return DoTask<SQLDriverConnectTask<true>>("SQLDriverConnectW", dbc, parameters);
    };
    // The first call only posts the task. Later calls of the same function on the same handle poll
    // it, and the one that finds it finished collects its result.
    ASSERT_EQ(SQL_STILL_EXECUTING, call(64));
    // The task works on its copy: the caller's input may change meanwhile.
    input = Wide("DRIVER=x;Database=nowhere");
    SQLRETURN rc;
    // Collected into 10 code units while the task wrote into 64: nine units and a terminator, 01004.
    while (SQL_STILL_EXECUTING == (rc = call(10)))
        std::this_thread::yield();
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, rc);
    // The length reports the whole connection string, not the nine units that were copied.
    ASSERT_GT(length, 10);
    const std::string nine = Narrow(output.data(), 9);
    EXPECT_EQ(9u, nine.size());
    // With two-byte units, bytes 0 to 17 hold the nine units, byte 18 starts the terminator and
    // byte 20 is the first one that must still be 0xEE.
    EXPECT_EQ(0, output[9 * unit]);
    EXPECT_EQ(0xEE, output[10 * unit]);
    const auto records = Records(SQL_HANDLE_DBC, dbc);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("01004", records[0].first);
    // Connected to the catalog the task was given, not the one the caller's buffer holds now.
    SQLCHAR catalog[16] = {};
    EXPECT_EQ(SQL_SUCCESS, SQLGetConnectAttr(dbc, SQL_ATTR_CURRENT_CATALOG, catalog, sizeof(catalog), nullptr));
    EXPECT_STREQ("main", reinterpret_cast<char*>(catalog));
    connection->SetExecutionModeAtomic(false); // the fixture lets SQLDisconnect be posted too
    // TearDown frees only the fixture's connection and then expects the environment to free
    // cleanly, so this second connection has to be gone by then.
    EXPECT_EQ(SQL_SUCCESS, SQLDisconnect(dbc));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, dbc));
}
TEST_F(PostedConnectionTasks, WideDriverConnectHandsOverOnlyWhatItsOwnBufferHeld)
{
    AsyncConfig::s_asyncConfig[static_cast<std::size_t>(TaskIndex::SQLDriverConnectTask)] = AsyncConfig::ALLOW_ASYNC;
    const unsigned unit = CInterfaceUtilities::CodeUnitSize(ovrin_wstring::s_driverManagerEncoding);
    SQLHDBC dbc = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env, &dbc));
    Connection* connection = Driver::GetDriverUnchecked()->GetConnectionMap().MapHandle(dbc);
    ASSERT_NE(nullptr, connection);
    connection->SetExecutionModeAtomic(true);
    std::vector<unsigned char> input = Wide("DRIVER=x;Database=main;UID=u");
    // Two buffers tell the calls apart: whichever one changes shows whose pointer the output went
    // through.
    std::vector<unsigned char> posting(64 * unit, 0xEE);
    std::vector<unsigned char> collecting(64 * unit, 0xEE);
    SQLSMALLINT length = -1;
    auto call = [&](std::vector<unsigned char>& io_output, SQLSMALLINT in_bufferLength)
    {
        SQLDriverConnectTask<true>::TaskParameters parameters{nullptr,
                                                              reinterpret_cast<SQLWCHAR*>(input.data()),
                                                              SQL_NTS,
                                                              reinterpret_cast<SQLWCHAR*>(io_output.data()),
                                                              in_bufferLength,
                                                              &length,
                                                              SQL_DRIVER_NOPROMPT};
        return DoTask<SQLDriverConnectTask<true>>("SQLDriverConnectW", dbc, parameters);
    };
    // Posted into 10 code units, collected into 64: the nine units the task held and a terminator, nothing more.
    ASSERT_EQ(SQL_STILL_EXECUTING, call(posting, 10));
    SQLRETURN rc;
    while (SQL_STILL_EXECUTING == (rc = call(collecting, 64)))
        std::this_thread::yield();
    // The collecting buffer has room for everything, yet the warning stays, because the string was
    // already cut to the 10 units given when the task was posted.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, rc);
    ASSERT_GT(length, 10);
    EXPECT_EQ(9u, Narrow(collecting.data(), 9).size());
    EXPECT_EQ(0, collecting[9 * unit]);
    EXPECT_EQ(0xEE, collecting[10 * unit]) << "copied past what the task's own buffer held";
    // The buffer of the posting call stays untouched: output is written only through the pointer
    // of the call that collects.
    EXPECT_EQ(0xEE, posting[0]);
    connection->SetExecutionModeAtomic(false);
    EXPECT_EQ(SQL_SUCCESS, SQLDisconnect(dbc));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, dbc));
}
} // namespace
