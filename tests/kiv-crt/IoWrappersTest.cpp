// The I/O wrapper classes: event-loop group, default host resolver (over the system resolver for "localhost" only),
// client bootstrap with and without a blocking shutdown, TLS options, contexts and connection options.
#include "kiv-crt/io/Bootstrap.h"
#include "kiv-crt/io/DefaultHostResolver.h"
#include "kiv-crt/io/EventLoopGroup.h"
#include "kiv-crt/io/TlsContext.h"

#include "kiv-c-common/common.h"
#include "kiv-c-common/system_info.h"
#include "kiv-c-io/client_bootstrap.h"
#include "kiv-c-io/event_loop.h"
#include "kiv-c-io/io.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace io_wrappers_test
{
// The library has to be running before a wrapper is created and must stop after the last one is
// gone. Wrappers are therefore locals of the test bodies, which are destroyed before TearDown.
class IoWrappersTest : public ::testing::Test
{
protected:
    void SetUp() override { kiv_io_library_init(kiv_default_allocator()); }
    void TearDown() override { kiv_io_library_clean_up(); }
};

TEST_F(IoWrappersTest, AnEventLoopGroupOfZeroThreadsRunsOneLoopPerTwoProcessors)
{
    Kiv::Crt::Io::EventLoopGroup group;
    ASSERT_TRUE(group);
    EXPECT_EQ(group.LastError(), 0);
    ASSERT_NE(group.GetUnderlyingHandle(), nullptr);
    // The expected count is computed from this machine's processor count, so the test does not
    // depend on the hardware it runs on.
    EXPECT_EQ(kiv_event_loop_group_get_loop_count(group.GetUnderlyingHandle()),
              kiv_event_loop_group_default_loop_count(static_cast<uint16_t>(kiv_system_info_processor_count())));
    Kiv::Crt::Io::EventLoopGroup two(2);
    EXPECT_EQ(kiv_event_loop_group_get_loop_count(two.GetUnderlyingHandle()), 2u);
}

// Carries one answer from the resolver's callback to the test. The callback holds it by reference,
// so it must stay alive until the callback has run.
struct Resolved
{
    // The error code travels together with the id of the thread the callback ran on. A promise can
    // be fulfilled only once, so a new object is needed for each lookup.
    std::promise<std::pair<int, std::thread::id>> result;
    std::string firstAddress;
};

TEST_F(IoWrappersTest, TheDefaultResolverAnswersFirstFromItsThreadThenFromTheCallersWhileCached)
{
    // Declared before the resolver that uses it, so it is destroyed after it.
    Kiv::Crt::Io::EventLoopGroup group(1);
    Kiv::Crt::Io::DefaultHostResolver resolver(group, 8, 30);
    ASSERT_TRUE(resolver);
    EXPECT_EQ(resolver.GetConfig()->max_ttl, 30u);
    EXPECT_EQ(resolver.GetConfig()->resolve_frequency_ns, 0u);
    EXPECT_EQ(resolver.GetConfig()->impl, kiv_default_dns_resolve);

    std::thread::id answeredOn[2];
    // The same name is looked up twice: the first pass has to resolve it and the second finds it
    // in the cache. Swapping or merging the passes would lose the difference in threads that is
    // checked at the end.
    for (int i = 0; i < 2; ++i)
    {
        Resolved resolved;
        std::future<std::pair<int, std::thread::id>> answer = resolved.result.get_future();
        // On the second pass the callback runs inside this call, so the promise is already
        // fulfilled when the wait below begins.
        ASSERT_TRUE(resolver.ResolveHost(
            Kiv::Crt::String("localhost"),
            [&resolved](Kiv::Crt::Io::HostResolver&, const Kiv::Crt::Vector<kiv_host_address>& addresses, int error)
            {
                // The list can be empty, for instance after an error, so its first element is read
                // only behind this check. The text goes into a string of its own because the test
                // looks at it after the callback has returned.
                if (!addresses.empty())
                    resolved.firstAddress = kiv_string_c_str(addresses[0].address);
                // Comes last on purpose: fulfilling the promise is what makes the address written
                // above visible to the waiting thread.
                resolved.result.set_value({error, std::this_thread::get_id()});
            }));
        // The time limit turns an answer that never comes into a failed test instead of a hanging
        // one.
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        auto [error, thread] = answer.get();
        EXPECT_EQ(error, 0);
        EXPECT_FALSE(resolved.firstAddress.empty());
        answeredOn[i] = thread;
    }
    EXPECT_NE(answeredOn[0], std::this_thread::get_id()) << "the first answer comes from the host's thread";
    EXPECT_EQ(answeredOn[1], std::this_thread::get_id()) << "the cached answer comes on the caller's thread";
}

TEST_F(IoWrappersTest, ABlockingBootstrapShutdownReturnsOnlyAfterTheRuntimeBootstrapIsGone)
{
    Kiv::Crt::Io::EventLoopGroup group(1);
    Kiv::Crt::Io::DefaultHostResolver resolver(group, 8, 30);
    for (bool blocking : {true, false})
    {
        // Created with new so that the test decides when, and on which thread, the destructor
        // runs.
        auto* bootstrap = new Kiv::Crt::Io::ClientBootstrap(group, resolver);
        ASSERT_TRUE(*bootstrap);
        // Fetched while the wrapper still exists, because the handle is needed after the wrapper
        // has been deleted.
        kiv_client_bootstrap* runtime = bootstrap->GetUnderlyingHandle();
        ASSERT_NE(runtime, nullptr);
        EXPECT_EQ(runtime->host_resolver_config.max_ttl, 30u) << "the resolver's configuration";
        if (blocking)
            bootstrap->EnableBlockingShutdown();
        // A second holder keeps the runtime bootstrap alive past the wrapper's destruction.
        kiv_client_bootstrap_acquire(runtime);
        if (blocking)
        {
            std::promise<void> destroyed;
            // The blocking destructor waits for a reference that this test releases further down.
            // Deleting on the test's own thread would therefore never return.
            std::thread destroyer(
                [&]
                {
                    delete bootstrap;
                    destroyed.set_value();
                });
            std::future<void> done = destroyed.get_future();
            // The reference taken above still keeps the runtime bootstrap alive, so the delete
            // must not have finished within this time.
            EXPECT_EQ(done.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
                << "waits while the runtime bootstrap lives";
            // Dropping this reference lets the runtime bootstrap go away, and that in turn lets
            // the destructor return.
            kiv_client_bootstrap_release(runtime);
            EXPECT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
            // The thread uses the promise and the pointer by reference, so it has to end before
            // they leave scope.
            destroyer.join();
        }
        else
        {
            // The release comes after the delete on the same thread, so a destructor that waited
            // here would hang the test.
            delete bootstrap; // returns at once
            kiv_client_bootstrap_release(runtime);
        }
    }
}

TEST_F(IoWrappersTest, TlsContextsAndTheirConnectionOptions)
{
    Kiv::Crt::Io::TlsContextOptions options = Kiv::Crt::Io::TlsContextOptions::InitDefaultClient();
    ASSERT_TRUE(options);
    EXPECT_TRUE(options.GetUnderlyingHandle()->verify_peer);
    Kiv::Crt::Io::TlsContext context(options, Kiv::Crt::Io::TlsMode::CLIENT);
    ASSERT_TRUE(context);
    Kiv::Crt::Io::TlsConnectionOptions connection = context.NewConnectionOptions();
    ASSERT_TRUE(connection);
    // The connection options refer to the context's own runtime object, and the timeout checked
    // next is a default, since nothing here sets one.
    EXPECT_EQ(connection.GetUnderlyingHandle()->ctx, context.GetUnderlyingHandle());
    EXPECT_EQ(connection.GetUnderlyingHandle()->timeout_ms, 10000u);
    Kiv::Crt::Io::TlsConnectionOptions moved(std::move(connection));
    EXPECT_TRUE(moved);
    EXPECT_FALSE(connection);
    // One reference belongs to the context wrapper and one to the moved options. A move that took
    // a reference without giving up the old one would make this 3.
    EXPECT_EQ(context.GetUnderlyingHandle()->ref_count.ref_count.load(), 2u);

    Kiv::Crt::Io::TlsContextOptions refused = Kiv::Crt::Io::TlsContextOptions::InitDefaultClient();
    // Written straight into the runtime structure. The bad value is noticed only when a context is
    // made from the options, so the error is reported by the context.
    refused.GetUnderlyingHandle()->cipher_pref = static_cast<kiv_tls_cipher_pref>(3);
    Kiv::Crt::Io::TlsContext failed(refused, Kiv::Crt::Io::TlsMode::CLIENT);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.GetInitializationError(), KIV_IO_TLS_CIPHER_PREF_UNSUPPORTED);
    // Options asked of a failed context are unusable but carry no error of their own: LastError is
    // 0 and the context pointer is null. The cause has to be taken from the context's
    // GetInitializationError.
    Kiv::Crt::Io::TlsConnectionOptions none = failed.NewConnectionOptions();
    EXPECT_FALSE(none);
    EXPECT_EQ(none.LastError(), 0);
    EXPECT_EQ(none.GetUnderlyingHandle()->ctx, nullptr);
}
} // namespace io_wrappers_test
