// The fixture of the tests of the protocol client's shared state from several threads: a client of its own on the test
// service, its type tables and the text of an error.
#pragma once

#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDSessionCommands.h"
#include "PostgreSQLODBC/DataEngine/AutoNotificationProcessor.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/service/ClientServiceSupport.h"
#include "PostgreSQLODBC/support/EmptyParameterSet.h"
#include "PostgreSQLODBC/support/FakeParameterManager.h"
#include "PostgreSQLODBC/support/FakeParameterSource.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <sqlext.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using namespace ClientServiceTest;
using OvrinTest::FakeParameterSource;

namespace client_shared_state_test
{
constexpr int THREADS = 6;
constexpr int ITERATIONS = 25;

class ClientSharedState : public ClientService
{
protected:
    void SetUp() override
    {
        ClientService::SetUp();
        InstallTypeTables();
        if (m_haveService)
            m_client = std::make_unique<VUDClient>(m_settings, &m_log, nullptr);
    }
    void TearDown() override
    {
        m_client.reset();
        RemoveTypeTables();
    }

    /// Runs in_body(thread) on THREADS threads at once and gives the failures they noted.
    template <typename Body> std::vector<std::string> OnThreads(Body in_body)
    {
        std::mutex mutex;
        std::vector<std::string> failures;
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
            threads.emplace_back(
                [&, t]
                {
                    const std::string failure = in_body(t);
                    if (failure.empty())
                        return;
                    std::lock_guard<std::mutex> lock(mutex);
                    failures.push_back("thread " + std::to_string(t) + ": " + failure);
                });
        for (std::thread& thread : threads)
            thread.join();
        return failures;
    }

    std::unique_ptr<VUDClient> m_client;
};

/// Runs a statement on the client under a number of its own and reads its results; the error, "" when none, and in
/// out_value the first column of the last result's rows, joined by ",".
std::string RunStatement(VUDClient& io_client, const std::string& in_sql, std::string* out_value = nullptr);

/// The text of an error, or empty when the call raised none.
template <typename Call> std::string ErrorOf(Call in_call)
{
    try
    {
        in_call();
    }
    catch (const ErrorException& e)
    {
        const ClientFailure failure = Describe(e);
        return failure.state + " " + failure.key;
    }
    return std::string();
}
} // namespace client_shared_state_test
