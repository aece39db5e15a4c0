// SLEEP cancelled from a second thread, as SQLCancel and the asynchronous tasks of the ODBC layer cancel it.
#include "MemoryDriver/support/MemTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace Ovrin;
using namespace Ovrin::DSI;
using namespace OvrinTest;

TEST_F(MemDriverTest, ASleepCancelledFromAnotherThreadEndsWithHY008)
{
    Start();
    Connect();
    const std::pair<const char*, std::function<void(IQueryExecutor&)>> ways[] = {
        {"the executor's CancelExecute", [](IQueryExecutor& io_executor) { io_executor.CancelExecute(); }},
        {"the statement's OnCancel", [this](IQueryExecutor&) { m_statement->OnCancel(); }},
    };
    for (const auto& way : ways)
    {
        Support::AutoPtr<IQueryExecutor> executor = Prepare("SLEEP 60000");
        const auto start = std::chrono::steady_clock::now();
        std::thread canceller(
            [&]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                way.second(*executor);
            });
        const std::string error =
            ErrorOf([&] { executor->Execute(m_statementDiagnostics.get(), nullptr, nullptr, nullptr); });
        canceller.join();
        EXPECT_EQ("HY008|9006|[MemoryStore][MemoryDriver] (9006) The execution was canceled.", error) << way.first;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << way.first;
        // the flag stays raised until it is cleared, as the ODBC layer does before the next execution
        Support::AutoPtr<IQueryExecutor> next = Prepare("SLEEP 1");
        EXPECT_NE("<nothing thrown>",
                  ErrorOf([&] { next->Execute(m_statementDiagnostics.get(), nullptr, nullptr, nullptr); }));
        next->ClearCancel();
        EXPECT_EQ("<nothing thrown>",
                  ErrorOf([&] { next->Execute(m_statementDiagnostics.get(), nullptr, nullptr, nullptr); }));
    }
}
