// InitAPI and ShutdownAPI: the start count and its log lines, the version check, which log systems shutdown ends,
// the defaults and runtime start-up puts in place, what remains after shutdown, and repeated cycles.
#include "kiv-sdk-core/CapturingLogSystem.h"

#include "kiv-sdk-core/Globals.h"
#include "kiv-sdk-core/Kiv.h"
#include "kiv-sdk-core/monitoring/MonitoringFactory.h"
#include "kiv-sdk-core/monitoring/MonitoringInterface.h"
#include "kiv-sdk-core/utils/ComponentRegistry.h"
#include "kiv-sdk-core/utils/crypto/Factories.h"
#include "kiv-sdk-core/utils/logging/CRTLogging.h"
#include "kiv-sdk-core/utils/logging/DefaultCRTLogSystem.h"
#include "kiv-sdk-core/utils/logging/KIVLogging.h"

#include "ProcessThreads.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-io/client_bootstrap.h"
#include "kiv-crt/Allocator.h"
#include "kiv-crt/io/Bootstrap.h"
#include "kiv-crt/io/TlsConnectionOptions.h"

#include <gtest/gtest.h>

#include <string>

namespace init_api_test
{
using Kiv::Utils::Logging::LogLevel;

// Drives the SDK's process-wide start and stop from the outside, each test calling InitAPI and
// ShutdownAPI itself. The start count, the log systems, the default bootstrap and the component
// registry are global, so each test has to bring the count back to 0 or the next one would not
// begin with a first start. Tests that read log lines share one capturing log with the SDK through
// the options, which keeps the lines readable after shutdown. Teardown is observed through null
// getters, error texts that fall back to the unknown one, the number of runtime threads, and
// counters kept by registered clients and monitoring instances.
size_t countRuntimeThreads()
{
    return OvrinTest::CountCloudRuntimeThreads();
}

// The lambda holds its own shared pointer to the log, so the log lives as long as the options do,
// and every start with these options installs the same object. Tests can therefore compare
// pointers and go on reading lines after the SDK has let go of it.
Kiv::SDKOptions capturingOptions(const std::shared_ptr<CloudTest::CapturingLogSystem>& log)
{
    Kiv::SDKOptions options;
    options.loggingOptions.logLevel = LogLevel::Trace;
    options.loggingOptions.logSystemFn = [log] { return log; };
    return options;
}

// The count runs 0, 1, 2, 1, 0. Only the steps 0 to 1 and 1 to 0 do real work; the two in between
// just log and move the count.
TEST(KivInitApi, RepeatedStartsAndShutdownsCountAndOnlyTheLastShutdownTearsDown)
{
    auto log = std::make_shared<CloudTest::CapturingLogSystem>();
    Kiv::SDKOptions options = capturingOptions(log);
    Kiv::ShutdownAPI(options); // never started: nothing but the count's check
    // The unmatched shutdown must leave the count at 0, or the start below would be taken for a
    // repeated one and log no "Initiate" line.
    EXPECT_EQ(Kiv::GetInitCount(), 0u);

    Kiv::InitAPI(options);
    EXPECT_EQ(log->LinesContaining("Initiate KIV SDK for").size(), 1u);
    EXPECT_EQ(log->LinesContaining(" with Version:1.11.462").size(), 1u);
    Kiv::SDKOptions other; // different options: ignored
    other.loggingOptions.logLevel = LogLevel::Error;
    Kiv::InitAPI(other);
    EXPECT_EQ(Kiv::GetInitCount(), 2u);
    // The message gives the count as it was before this call, hence 1 here although GetInitCount
    // already returns 2.
    EXPECT_EQ(log->LinesContaining("is already initialized 1 times. Consequent calls to InitAPI are ignored.").size(),
              1u);
    EXPECT_EQ(Kiv::Utils::Logging::GetLogSystem()->GetLogLevel(), LogLevel::Trace) << "the log level is unchanged";

    Kiv::ShutdownAPI(options);
    // Here too the logged count is the one before the call: 2 in the message, 1 afterwards.
    EXPECT_EQ(log->LinesContaining("this call to ShutdownAPI is ignored, current init count = 2").size(), 1u);
    EXPECT_EQ(Kiv::GetInitCount(), 1u);
    EXPECT_NE(Kiv::GetApiHandle(), nullptr) << "still running";
    EXPECT_NE(Kiv::GetDefaultClientBootstrap(), nullptr);

    Kiv::ShutdownAPI(options);
    EXPECT_EQ(Kiv::GetInitCount(), 0u);
    EXPECT_EQ(Kiv::GetApiHandle(), nullptr);
    EXPECT_EQ(Kiv::Utils::Logging::GetLogSystem(), nullptr);
    // The runtime keeps its own current logger, separate from the SDK's log system. As long as
    // that is the forwarding logger, runtime lines still go through the SDK's bridge, so both have
    // to be checked.
    EXPECT_NE(kiv_logger_get(), Kiv::Utils::Logging::GetCRTForwardingLogger()) << "runtime logging ended too";
}

// Shutdown treats the two log systems differently when the options' level is Off: the SDK's is
// ended whoever installed it, the runtime's only when logging was on. An application that installs
// its own must therefore end the runtime's itself.
TEST(KivInitApi, WithLoggingOffShutdownEndsTheSdkLogSystemButNotTheRuntimeOne)
{
    // Log systems installed by the application itself: start-up with logging off installs none of its own.
    auto log = std::make_shared<CloudTest::CapturingLogSystem>();
    Kiv::Utils::Logging::InitializeKIVLogging(log);
    Kiv::Utils::Logging::InitializeCRTLogging(
        std::make_shared<Kiv::Utils::Logging::DefaultCRTLogSystem>(LogLevel::Off));
    Kiv::SDKOptions options; // logging off
    Kiv::InitAPI(options);
    // Comparing the raw pointer shows that start-up kept the very object installed above and did
    // not wrap or replace it.
    EXPECT_EQ(Kiv::Utils::Logging::GetLogSystem(), log.get());
    EXPECT_TRUE(log->LinesContaining("Initiate KIV SDK").empty());
    Kiv::ShutdownAPI(options);
    EXPECT_EQ(Kiv::Utils::Logging::GetLogSystem(), nullptr) << "the SDK log system is always shut down";
    EXPECT_EQ(kiv_logger_get(), Kiv::Utils::Logging::GetCRTForwardingLogger()) << "the runtime's is left alone";
    // ShutdownAPI left this one installed, so the test has to end it; otherwise the forwarding
    // logger would stay in place for whatever runs next in the process.
    Kiv::Utils::Logging::ShutdownCRTLogging();
}

TEST(KivInitApi, AVersionMismatchIsLoggedAndTheSdkStaysStarted)
{
    auto log = std::make_shared<CloudTest::CapturingLogSystem>();
    Kiv::SDKOptions options = capturingOptions(log);
    // The options start out with the version the caller was compiled against. Lowering only the
    // patch number, 462 to 461, imitates an application built with older headers and shows that a
    // patch difference alone is enough to be reported.
    options.sdkVersion.patch = 461;
    Kiv::InitAPI(options);
    EXPECT_EQ(log->LinesContaining(" version mismatch detected.").size(), 1u);
    EXPECT_EQ(log->LinesContaining("with version 1.11.462; However, the caller application had been built for").size(),
              1u);
    EXPECT_EQ(log->LinesContaining(" version 1.11.461; ABI is not guaranteed").size(), 1u);
    EXPECT_EQ(Kiv::GetInitCount(), 1u);
    EXPECT_NE(Kiv::GetApiHandle(), nullptr);
    Kiv::ShutdownAPI(options);

    // The same log serves the second start, so the mismatch lines of the first must go before
    // checking that there are none.
    log->Clear();
    Kiv::SDKOptions matching = capturingOptions(log);
    Kiv::InitAPI(matching);
    EXPECT_TRUE(log->LinesContaining("mismatch").empty());
    Kiv::ShutdownAPI(matching);
}

TEST(KivInitApi, StartUpInstallsTheDefaultBootstrapAndTlsOptionsOverTheRuntime)
{
    Kiv::SDKOptions options;
    Kiv::InitAPI(options);
    EXPECT_EQ(Kiv::Crt::ApiAllocator() != nullptr, true);
    // The lookup returns this fallback text for a code without a registered table, so any other
    // text proves registration. The same code 1058 is looked up again after shutdown in the next
    // test, where the fallback is expected.
    EXPECT_STRNE(kiv_error_str(1058), "Unknown Error Code") << "the runtime's tables are registered";
    EXPECT_NE(Kiv::GetEnumOverflowContainer(), nullptr);
    std::shared_ptr<Kiv::Crt::Io::ClientBootstrap> bootstrap = Kiv::GetDefaultClientBootstrap();
    ASSERT_NE(bootstrap, nullptr);
    ASSERT_NE(bootstrap->GetUnderlyingHandle(), nullptr);
    EXPECT_EQ(bootstrap->GetUnderlyingHandle()->host_resolver_config.max_ttl, 30u);
    std::shared_ptr<Kiv::Crt::Io::TlsConnectionOptions> tls = Kiv::GetDefaultTlsConnectionOptions();
    ASSERT_NE(tls, nullptr);
    EXPECT_TRUE(*tls);
    EXPECT_NE(tls->GetUnderlyingHandle()->ctx, nullptr);
    // These two pointers share ownership with the SDK. Kept until the end of the test, they would
    // make the bootstrap and the TLS options outlive the runtime that ShutdownAPI takes down.
    bootstrap.reset();
    tls.reset();
    Kiv::ShutdownAPI(options);

    // A caller's functions replace the defaults, even with empty pointers.
    Kiv::SDKOptions custom;
    // The default is chosen when no function is set, not when the function returns null. An empty
    // pointer is taken as the caller's answer, and the getters then return null while the SDK
    // runs.
    custom.ioOptions.clientBootstrapFn = [] { return std::shared_ptr<Kiv::Crt::Io::ClientBootstrap>(); };
    custom.ioOptions.tlsConnectionOptionsFn = [] { return std::shared_ptr<Kiv::Crt::Io::TlsConnectionOptions>(); };
    Kiv::InitAPI(custom);
    EXPECT_EQ(Kiv::GetDefaultClientBootstrap(), nullptr);
    EXPECT_EQ(Kiv::GetDefaultTlsConnectionOptions(), nullptr);
    Kiv::ShutdownAPI(custom);
}

// The second cycle matters as much as the first: it fails if shutdown leaves something behind that
// keeps a table or the bootstrap from being set up again.
TEST(KivInitApi, AfterShutdownNoRuntimeThreadOrTableRemainsAndAStartRebuildsEverything)
{
    Kiv::SDKOptions options;
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        Kiv::InitAPI(options);
        EXPECT_NE(Kiv::GetApiHandle(), nullptr) << "cycle " << cycle;
        EXPECT_STRNE(kiv_error_str(KIV_ERROR_ENUM_BEGIN_RANGE(1)), "Unknown Error Code") << "cycle " << cycle;
        EXPECT_NE(Kiv::GetDefaultClientBootstrap(), nullptr) << "cycle " << cycle;
        Kiv::ShutdownAPI(options);
        // The test does not wait before counting, so ShutdownAPI must not return while runtime
        // threads are still running.
        EXPECT_EQ(countRuntimeThreads(), 0u) << "cycle " << cycle;
        EXPECT_EQ(Kiv::Crt::ApiAllocator(), nullptr) << "cycle " << cycle;
        EXPECT_EQ(Kiv::GetEnumOverflowContainer(), nullptr) << "cycle " << cycle;
        for (int code : {1, 1024, 1058, 2048, 4096, 5120, 6144, 7168, 14336, 15360})
            EXPECT_STREQ(kiv_error_str(code), "Unknown Error Code") << "cycle " << cycle << " code " << code;
    }
}

// Stands in for a service client. The registry knows a component only by its address and a
// terminate function, so a plain struct with a counter will do.
struct LiveClient
{
    int terminations = 0;
    // Static because the registry takes a plain function and passes the object back as an untyped
    // pointer. One call with -1 gives 1; a call with any other time-out adds 100, so a wrong
    // argument fails the same check as a missing or second call.
    static void Terminate(void* component, int64_t timeoutMs)
    {
        auto* self = static_cast<LiveClient*>(component);
        self->terminations += timeoutMs == -1 ? 1 : 100; // counts only calls without a time-out
    }
};

TEST(KivInitApi, ShutdownTerminatesTheClientsStillRegisteredAndEachStartMakesANewRegistry)
{
    Kiv::SDKOptions options;
    for (int cycle = 1; cycle <= 2; ++cycle)
    {
        Kiv::InitAPI(options);
        EXPECT_NE(Kiv::Utils::Crypto::GetSha256Factory(), nullptr) << "cycle " << cycle << ": crypto factories";
        // Created anew in each cycle, so the counts start at 0, and declared before ShutdownAPI,
        // which writes to them through the registered addresses and needs them alive.
        LiveClient first, second, closed;
        Kiv::Utils::ComponentRegistry::RegisterComponent("first", &first, LiveClient::Terminate);
        Kiv::Utils::ComponentRegistry::RegisterComponent("second", &second, LiveClient::Terminate);
        Kiv::Utils::ComponentRegistry::RegisterComponent("closed", &closed, LiveClient::Terminate);
        // Components are removed by address, not by name. A client that is destroyed without this
        // step would leave a dangling pointer for shutdown to call.
        Kiv::Utils::ComponentRegistry::DeRegisterComponent(&closed); // destroyed before the shutdown
        Kiv::ShutdownAPI(options);
        EXPECT_EQ(first.terminations, 1) << "cycle " << cycle;
        EXPECT_EQ(second.terminations, 1) << "cycle " << cycle;
        EXPECT_EQ(closed.terminations, 0) << "cycle " << cycle;
        EXPECT_EQ(Kiv::Utils::Crypto::GetSha256Factory(), nullptr) << "cycle " << cycle << ": slots emptied";
    }
}

TEST(KivInitApi, FiftyStartAndShutdownCyclesLeaveNothingRunning)
{
    Kiv::SDKOptions options;
    for (int cycle = 0; cycle < 50; ++cycle)
    {
        Kiv::InitAPI(options);
        Kiv::ShutdownAPI(options);
    }
    EXPECT_EQ(Kiv::GetInitCount(), 0u);
    // Read once after all cycles, so that leaks add up: a single thread left by each cycle would
    // show as 50.
    EXPECT_EQ(countRuntimeThreads(), 0u);
}
} // namespace init_api_test

namespace init_api_test
{
// A monitoring instance that counts how many of its kind are alive.
class CountedMonitoring : public Kiv::Monitoring::MonitoringInterface
{
public:
    explicit CountedMonitoring(int& io_alive) : m_alive(io_alive) { ++m_alive; }
    ~CountedMonitoring() override { --m_alive; }
    // The callbacks are empty because the test sends no requests; only the construction and
    // destruction of the instance count.
    void* OnRequestStarted(const std::string&, const std::string&,
                           const std::shared_ptr<const Kiv::Http::HttpRequest>&) const override
    {
        return nullptr;
    }
    void OnRequestSucceeded(const std::string&, const std::string&,
                            const std::shared_ptr<const Kiv::Http::HttpRequest>&,
                            const Kiv::Client::HttpResponseOutcome&, const Kiv::Monitoring::CoreMetricsCollection&,
                            void*) const override
    {
    }
    void OnRequestFailed(const std::string&, const std::string&, const std::shared_ptr<const Kiv::Http::HttpRequest>&,
                         const Kiv::Client::HttpResponseOutcome&, const Kiv::Monitoring::CoreMetricsCollection&,
                         void*) const override
    {
    }
    void OnRequestRetry(const std::string&, const std::string&, const std::shared_ptr<const Kiv::Http::HttpRequest>&,
                        void*) const override
    {
    }
    void OnFinish(const std::string&, const std::string&, const std::shared_ptr<const Kiv::Http::HttpRequest>&,
                  void*) const override
    {
    }

private:
    // A reference to the test's own counter, which must outlive every instance, as the destructor
    // still writes to it during ShutdownAPI.
    int& m_alive;
};

// The factory leaves the counter alone and only hands it on, so a count of 1 means a living
// monitoring instance and not merely a living factory.
class CountedMonitoringFactory : public Kiv::Monitoring::MonitoringFactory
{
public:
    explicit CountedMonitoringFactory(int& io_alive) : m_alive(io_alive) {}
    Kiv::UniquePtr<Kiv::Monitoring::MonitoringInterface> CreateMonitoringInstance() const override
    {
        return Kiv::MakeUnique<CountedMonitoring>("CountedMonitoring", m_alive);
    }

private:
    int& m_alive;
};

// The options' monitoring factories make their instances at start-up; shutdown destroys them, and the next start
// makes them again.
TEST(KivInitApi, MonitoringFactoriesOfTheOptionsLiveFromStartUpToShutdown)
{
    int alive = 0;
    Kiv::SDKOptions options;
    // The options keep the function, not a factory, so each InitAPI can call it again for a new
    // one. With one function in the list, the count goes 0, 1, 0 in each cycle.
    options.monitoringOptions.monitoringFactoryFns.push_back(
        [&alive] { return Kiv::MakeUnique<CountedMonitoringFactory>("CountedMonitoringFactory", alive); });
    for (int cycle = 1; cycle <= 2; ++cycle)
    {
        Kiv::InitAPI(options);
        EXPECT_EQ(alive, 1) << "cycle " << cycle;
        Kiv::ShutdownAPI(options);
        EXPECT_EQ(alive, 0) << "cycle " << cycle;
    }
}
} // namespace init_api_test
