// Concurrent use of one diagnostic manager: posting from worker threads while others read, clear and copy.
#include "DSI/DSIMessageSource.h"
#include "DSI/DSITestSupport.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "Support/ComponentId.h"
#include "Support/SharedPtr.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace
{
// Three posters and one reader share a manager, and the total is checked once they have all
// stopped. While they run, the return values of the reads are ignored, because what they find
// depends on timing; a data race there is for a crash or a thread checker to show.
TEST(DiagManagerConcurrency, PostsReadsClearsAndCopiesFromManyThreads)
{
    const std::string messages = OvrinTest::BesideTestProgram(OVRIN_MESSAGE_FILES_DIR);
    ASSERT_TRUE(std::filesystem::is_directory(messages)) << "the message files are missing: " << messages;
    OvrinTest::PrivateIni ini(std::map<std::string, std::string>{{"ERRORMESSAGESPATH", messages}});
    // Platform first, then the setting reader, then the objects that use them. The inner block
    // destroys the managers and the source before the two shutdown calls, which go in reverse
    // order.
    Platform::InitializePlatform(false, Platform::ODBC);
    OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin.ini"), ovrin_wstring(L"OVRININI"),
                                           ovrin_wstring(L"Driver"));
    {
        // Declared ahead of the managers, which receive a reference to it, so it is destroyed
        // after them.
        SharedPtr<Ovrin::DSI::DSIMessageSource> source(new Ovrin::DSI::DSIMessageSource(true));
        DiagManager manager(*source, ovrin_wstring::Empty(), ovrin_wstring::Empty());
        DiagManager target(*source, ovrin_wstring::Empty(), ovrin_wstring::Empty());
        const ovrin_wstring truncation(L"StrRightTruncWarn");
        // A multiple of three, so each thread posts 100 of each kind.
        constexpr int POSTS = 300;
        std::atomic<bool> done{false};
        std::vector<std::thread> posters;
        for (int t = 0; t < 3; ++t)
        {
            // The thread number is captured by value, since the loop changes t and ends its
            // lifetime while the threads still run. The rest is captured by reference and outlives
            // the joins below.
            posters.emplace_back(
                [&, t]
                {
                    for (int i = 0; i < POSTS; ++i)
                    {
                        // Rotates through three posting functions so that different ones overlap.
                        // Each pass must add exactly one record, or the total checked below would
                        // not hold.
                        switch (i % 3)
                        {
                        case 0:
                            manager.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, truncation, {}, i, t);
                            break;
                        case 1:
                            manager.PostError(DIAG_GENERAL_ERROR, DSI_ERROR, ovrin_wstring(L"FuncNotSupported"), i, t);
                            break;
                        default:
                        {
                            // A single cell, so this call also accounts for one record.
                            const DiagManager::CellCoordinate cell{i, static_cast<std::uint16_t>(t)};
                            manager.PostTruncationWarnings(&cell, 1);
                        }
                        }
                    }
                });
        }
        std::thread reader(
            [&]
            {
                while (!done.load())
                {
                    SQLINTEGER number = 0;
                    // Record number 0 addresses the diagnostic header, where SQL_DIAG_NUMBER holds
                    // the count of records.
                    manager.SQLGetDiagFieldW(0, SQL_DIAG_NUMBER, &number, 0, nullptr);
                    SQLINTEGER native = 0;
                    // Record 1 may not exist yet on the first passes, so the result is not
                    // checked.
                    manager.SQLGetDiagRecW(1, nullptr, &native, nullptr, 0, nullptr);
                    manager.HasWarning();
                    // Copying reads the manager while the posters write to it. The target is used
                    // by this thread alone and is emptied after each copy, so it does not pile up
                    // records.
                    manager.CopyDiagnosticsTo(target);
                    target.Clear();
                }
            });
        // The posters are joined before the flag is set, which keeps the reader going throughout
        // the posting; the reader is joined next, so the checks below run with no other thread on
        // the manager.
        for (std::thread& poster : posters)
            poster.join();
        done.store(true);
        reader.join();

        SQLINTEGER number = 0;
        manager.SQLGetDiagFieldW(0, SQL_DIAG_NUMBER, &number, 0, nullptr);
        // Three threads with 300 posts each make 900: concurrent posts lose no record, and the
        // copies take none away from the manager.
        EXPECT_EQ(3 * POSTS, number);
        EXPECT_TRUE(manager.HasWarning() && manager.HasError());
        // Two clears may overlap here. The join comes before the check so that both have finished.
        std::thread clearer([&] { manager.Clear(); });
        manager.Clear();
        clearer.join();
        EXPECT_FALSE(manager.HasWarning() || manager.HasError());
    }
    OvrinSettingReader::Finalize();
    Platform::UninitializePlatform();
}

// A call's watch counts the warnings its own thread posts on its manager, while another thread posts on the same
// manager (a handle two threads use) and the watching thread posts on another: only its own count, in every watch of
// the thread on that manager (watches nest), and none after the watch ends.
TEST(DiagManagerConcurrency, AWatchCountsOnlyItsOwnThreadsWarningsOnItsManager)
{
    const std::string messages = OvrinTest::BesideTestProgram(OVRIN_MESSAGE_FILES_DIR);
    OvrinTest::PrivateIni ini(std::map<std::string, std::string>{{"ERRORMESSAGESPATH", messages}});
    Platform::InitializePlatform(false, Platform::ODBC);
    OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin.ini"), ovrin_wstring(L"OVRININI"),
                                           ovrin_wstring(L"Driver"));
    {
        SharedPtr<Ovrin::DSI::DSIMessageSource> source(new Ovrin::DSI::DSIMessageSource(true));
        DiagManager shared(*source, ovrin_wstring::Empty(), ovrin_wstring::Empty());
        DiagManager other(*source, ovrin_wstring::Empty(), ovrin_wstring::Empty());
        const auto warn = [](DiagManager& io_manager)
        { io_manager.PostWarning(DIAG_GENERAL_WARNING, ODBC_ERROR, ovrin_wstring(L"GenErr"), -1, -1); };
        {
            const DiagManager::ThreadWarnings outer(shared);
            // Joined at once, so the foreign warning is certainly posted before the check, and a
            // false result cannot be a matter of timing.
            std::thread([&] { warn(shared); }).join();
            warn(other);
            EXPECT_FALSE(outer.HasPosted()) << "another thread's warning, or one on another manager, counted";
            // The manager does hold the warning, which proves that the watch above left it out on
            // purpose.
            EXPECT_TRUE(shared.HasWarning());
            {
                // Two more watches on the same thread, one for each manager. The next post on
                // shared must count in inner and outer but not in elsewhere, although elsewhere
                // was opened last.
                const DiagManager::ThreadWarnings inner(shared);
                const DiagManager::ThreadWarnings elsewhere(other);
                warn(shared);
                EXPECT_TRUE(inner.HasPosted());
                EXPECT_FALSE(elsewhere.HasPosted());
            }
            EXPECT_TRUE(outer.HasPosted()) << "the nested watch's warning is the outer one's too";
        }
        // Opened when shared already holds two warnings, one from the first thread and one from
        // this thread; neither may count, since both came before this watch.
        const DiagManager::ThreadWarnings later(shared);
        std::thread(
            [&]
            {
                // A watch on the other thread sees that thread's own post, so counting works there
                // too and is not tied to the thread that created the manager.
                const DiagManager::ThreadWarnings own(shared);
                warn(shared);
                EXPECT_TRUE(own.HasPosted());
            })
            .join();
        // Still nothing for this thread, even though the other thread's post was counted by a
        // watch on the same manager.
        EXPECT_FALSE(later.HasPosted());
    }
    OvrinSettingReader::Finalize();
    Platform::UninitializePlatform();
}
} // namespace
