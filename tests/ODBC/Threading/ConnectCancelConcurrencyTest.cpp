// SQLCancelHandle on one thread while SQLDriverConnectW blocks in the data store's connect on another: the data store
// is told to cancel once, the cancel is cleared by the connection's next function, and the cancel keeps the
// diagnostics it finds.
#include "DSI/DSITestSupport.h"
#include "MemoryDriver/Driver/MemConnection.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/Security/ICredentials.h"
#include "Support/ovrin_wstring.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace ConnectCancelConcurrencySupport
{
/// A connect that blocks until the connection is told to cancel, then fails with HY008.
class BlockingConnection : public Ovrin::MemoryDriver::MemConnection
{
public:
    using MemConnection::MemConnection;

    // Runs on the connecting thread. It announces itself under the mutex, then sleeps until
    // OnCancel sets the flag; the wait releases the mutex meanwhile, without which OnCancel could
    // not get in. There is no time-out, so a connect that has got this far ends through a cancel
    // alone.
    void Connect(const Ovrin::DSI::DSIConnSettingRequestMap&) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_connecting = true;
        m_changed.notify_all();
        // The predicate covers spurious wake-ups and a cancel that was recorded before the wait
        // began.
        m_changed.wait(lock, [this] { return m_cancelled; });
        // Leaves through an exception, which the caller of SQLDriverConnectW sees as SQL_ERROR
        // with a diagnostic record.
        throw ErrorException(DIAG_OPER_CANCELED, ODBC_ERROR, ovrin_wstring(L"GenErr"));
    }
    using MemConnection::Connect;

    // Runs on the cancelling thread. The flag changes under the mutex, so the waiter cannot miss
    // it between testing the predicate and falling asleep. It stays set afterwards: a second
    // Connect on this object would not block.
    void OnCancel() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++onCancels;
        m_cancelled = true;
        m_changed.notify_all();
    }

    // Counts the call and leaves m_cancelled alone, so the test can tell clearing from cancelling.
    void ClearCancel() override { ++clearCancels; }

    /// Waits until the connect has begun (false after the time-out).
    bool WaitUntilConnecting()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Returns at once if the connect has already begun, since the predicate is tested before
        // sleeping; otherwise the result is the predicate's value after at most 30 seconds.
        return m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_connecting; });
    }

    // Atomic because the test reads the counters without taking m_mutex.
    std::atomic<int> onCancels{0};
    std::atomic<int> clearCancels{0};

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Both flags are read and written with m_mutex held.
    bool m_connecting = false;
    bool m_cancelled = false;
};

/// Text in the driver manager's wide encoding with a terminator.
std::vector<unsigned char> DmText(const std::string& in_ascii)
{
    // The buffer is zero-filled, which supplies the upper bytes of each character and the
    // terminator. With 2-byte units "ab" takes (2 + 1) * 2 = 6 bytes: 61 00 62 00 00 00.
    const std::size_t unit = ENC_UTF_16LE == ovrin_wstring::s_driverManagerEncoding ? 2 : 4;
    std::vector<unsigned char> bytes((in_ascii.size() + 1) * unit, 0);
    // The character goes into the lowest byte of its unit, which is right for ASCII text in a
    // little-endian encoding.
    for (std::size_t i = 0; i < in_ascii.size(); ++i)
        bytes[i * unit] = static_cast<unsigned char>(in_ascii[i]);
    return bytes;
}
} // namespace ConnectCancelConcurrencySupport

using namespace ConnectCancelConcurrencySupport;

namespace
{
TEST(ConnectCancelConcurrency, CancelReachesABlockingConnectOnce)
{
    const std::string installer = OvrinTest::BesideTestProgram(OVRIN_FAKE_INSTALLER);
    const std::string messages = OvrinTest::BesideTestProgram(OVRIN_MESSAGE_FILES_DIR);
    ASSERT_TRUE(std::filesystem::exists(installer)) << "the stand-in installer library is missing: " << installer;
    ASSERT_TRUE(std::filesystem::is_directory(messages)) << "the message files are missing: " << messages;
    OvrinTest::TempDir logs;
    OvrinTest::PrivateIni ini(std::map<std::string, std::string>{
        {"LogPath", logs.Path()}, {"ODBCInstLib", installer}, {"ERRORMESSAGESPATH", messages}});
    void* environmentHandle = nullptr;
    ASSERT_EQ(SQL_SUCCESS, Driver::GetDriver()->CreateEnvironment(&environmentHandle));
    Environment* environment = Driver::GetDriverUnchecked()->GetEnvironment(environmentHandle);
    // The version is an integer attribute, so its value travels in the pointer argument itself;
    // ODBC wants it set before a connection is made.
    ASSERT_EQ(SQL_SUCCESS, environment->SQLSetEnvAttr(SQL_ATTR_ODBC_VERSION, reinterpret_cast<void*>(SQL_OV_ODBC3), 0));
    // The raw pointer is kept to read the counters, while the AutoPtr below hands the object to
    // the connection. Use it just inside the block where that connection lives.
    auto* dsi = new BlockingConnection(environment->GetDSIEnvironment());
    {
        Connection connection(environment, AutoPtr<Ovrin::DSI::IConnection>(dsi), AutoPtr<ICredentials>());
        std::vector<unsigned char> connStr = DmText("DRIVER=x;Database=main");
        // Starts with a value that is neither SQL_SUCCESS nor SQL_ERROR, so a result that was not
        // stored stands out.
        std::atomic<SQLRETURN> connectResult{SQL_INVALID_HANDLE};
        std::thread connecting(
            [&]
            {
                connectResult = connection.SQLDriverConnectW(nullptr, reinterpret_cast<wchar_t*>(connStr.data()),
                                                             SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
            });
        // Without this wait the cancel could come before the connect and find nothing to cancel.
        // On failure the thread is joined first, because destroying a joinable std::thread
        // terminates the process.
        if (!dsi->WaitUntilConnecting())
        {
            connecting.join();
            FAIL() << "the connect ended before it reached the data store: " << connectResult.load();
        }
        // The connect is waiting for this very call, so a cancel that waited for the connect to
        // finish would deadlock.
        EXPECT_EQ(SQL_SUCCESS, connection.SQLCancelHandle()) << "the cancel does not wait for the connect";
        connecting.join();
        EXPECT_EQ(SQL_ERROR, connectResult.load());
        EXPECT_EQ(1, dsi->onCancels.load());
        EXPECT_EQ(0, dsi->clearCancels.load()) << "nothing cleared yet";
        EXPECT_TRUE(connection.GetDiagManager().HasError()) << "the cancelled connect is reported";

        // With the connect over, this cancel does not reach OnCancel, whose count stays at 1, but
        // it raises the clear count from 0 to 1.
        EXPECT_EQ(SQL_SUCCESS, connection.SQLCancelHandle()) << "a cancel keeps the records it finds";
        EXPECT_TRUE(connection.GetDiagManager().HasError());
        EXPECT_EQ(1, dsi->onCancels.load()) << "nothing cancelable is running now";
        EXPECT_EQ(1, dsi->clearCancels.load()) << "the pending cancel is cleared first";

        SQLUINTEGER value = 0;
        // An ordinary function, used to show the contrast with a cancel: it raises the clear count
        // from 1 to 2 and discards the records that both cancels left in place.
        EXPECT_EQ(SQL_SUCCESS, connection.SQLGetInfoW(SQL_SCROLL_OPTIONS, &value, sizeof(value), nullptr));
        EXPECT_EQ(2, dsi->clearCancels.load()) << "the next function clears the pending cancel once";
        EXPECT_FALSE(connection.GetDiagManager().HasError()) << "and starts with empty diagnostics";
    }
    AutoPtr<Driver> driver;
    // Comes after the block so that the connection, which was built on this environment, is gone
    // before the environment is freed.
    Driver::GetDriverUnchecked()->FreeEnvironment(environmentHandle, driver);
}
} // namespace
