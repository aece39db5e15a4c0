// The host resolver over an injected resolve function (the system resolver only for "localhost"): where answers
// come from, the vending rotation, the caches' size, connection failures, idle and purged hosts, deferred destruction.
#include "ProcessThreads.h"
#include "kiv-c-common/clock.h"
#include "kiv-c-common/common.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-io/event_loop.h"
#include "kiv-c-io/host_resolver.h"
#include "kiv-c-io/io.h"

#include <netdb.h>
#include <string.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace host_resolver_test
{
using Record = std::pair<std::string, kiv_address_record_type>;

// The injected resolver: fixed answers, an optional error, and a gate that holds one chosen call.
struct FakeDns
{
    // Host threads read the answers, the error and the blocked call number without a lock, so
    // tests set them before the first request.
    std::vector<Record> records;
    int failWith = 0;
    std::atomic<int> calls{0};
    int blockCall = 0; // 1-based call number held until Open(); 0: none
    // Guards open and serves both waits on changed: Resolve waiting for Open, and a test waiting
    // for a number of calls.
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;

    // Runs on a host's thread. It counts the call, wakes waiting tests, may block, and only then
    // fails or pushes its answers. With no records and failWith at 0 it reports success without an
    // address, a case the failure test relies on.
    static int Resolve(kiv_allocator* allocator, const kiv_string* host, kiv_array_list* out, void* user_data)
    {
        auto* self = static_cast<FakeDns*>(user_data);
        int call = ++self->calls;
        {
            // The count is raised before the lock is taken and the notice is sent under it. A
            // waiter that saw the old count is therefore already waiting when the notice comes and
            // cannot miss it.
            std::unique_lock<std::mutex> lock(self->mutex);
            self->changed.notify_all();
            // Calls are numbered from 1, so a blockCall of 0 matches none.
            if (call == self->blockCall)
                self->changed.wait(lock, [self] { return self->open; });
        }
        if (self->failWith != 0)
            return kiv_raise_error(self->failWith);
        for (const Record& record : self->records)
        {
            kiv_host_address address = {};
            address.allocator = allocator;
            // Each entry gets its own new strings for host and address, and they pass to the
            // receiver with the struct. The localhost test shows the receiving side, which cleans
            // up each element.
            address.host = kiv_string_new_from_string(allocator, host);
            address.address = kiv_string_new_from_array(
                allocator, reinterpret_cast<const uint8_t*>(record.first.data()), record.first.size());
            address.record_type = record.second;
            kiv_array_list_push_back(out, &address);
        }
        return KIV_OP_SUCCESS;
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
    // Returns once the given number of calls has begun, not ended, or false after ten seconds.
    bool WaitForCalls(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return calls.load() >= count; });
    }
    kiv_host_resolution_config Config(size_t maxTtl, uint64_t frequencyNs)
    {
        // In order: the resolve function, the maximum TTL in seconds, its user data and the period
        // in nanoseconds. The config carries this pointer, so the FakeDns must outlive each host
        // thread started with it.
        return kiv_host_resolution_config{Resolve, maxTtl, this, frequencyNs};
    }
};

struct Answer
{
    // Stays at -1 when no answer came: WaitFor returns a default Answer after a time-out, and a
    // check for success then fails.
    int error = -1;
    std::vector<Record> addresses;
    std::thread::id thread;
};

// Collects answers in arrival order.
struct Answers
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Answer> list;

    // Runs on the thread that answers, which is the host's own for a first answer and the caller's
    // for a cached one. The addresses are copied into strings, so an Answer does not depend on the
    // list after the callback.
    static void OnResolved(kiv_host_resolver*, const kiv_string*, int error, const kiv_array_list* addresses,
                           void* user_data)
    {
        auto* self = static_cast<Answers*>(user_data);
        Answer answer;
        answer.error = error;
        answer.thread = std::this_thread::get_id();
        // The list may be null. The test for it stands first in the condition, so the length is
        // not asked of a null list.
        for (size_t i = 0; addresses != nullptr && i < kiv_array_list_length(addresses); ++i)
        {
            kiv_host_address* address = nullptr;
            kiv_array_list_get_at_ptr(addresses, reinterpret_cast<void**>(&address), i);
            answer.addresses.emplace_back(kiv_string_c_str(address->address), address->record_type);
        }
        // A cached answer arrives here on the thread that made the request, so a test must not
        // hold this mutex while it asks for a resolution.
        std::lock_guard<std::mutex> lock(self->mutex);
        self->list.push_back(answer);
        self->arrived.notify_all();
    }
    // count is a position in order of arrival, starting at 1. An answer that is already there is
    // returned at once, so the same one can be asked for again, as the cache-size test does.
    Answer WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        bool got = arrived.wait_for(lock, std::chrono::seconds(10), [&] { return list.size() >= count; });
        return got ? list[count - 1] : Answer{};
    }
};

size_t countResolverThreads()
{
    // The whole name is compared. It has 15 characters, just what Linux keeps of a thread name, so
    // it is not cut short. The count covers the entire process.
    return OvrinTest::CountThreadsWhere([](const std::string& in_name) { return in_name == "KivHostResolver"; });
}

bool waitForResolverThreads(size_t count)
{
    // At most 1000 times 10 ms, about ten seconds. The threads end in their own time, so their
    // number has to be polled.
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        if (countResolverThreads() == count)
            return true;
        usleep(10 * 1000);
    }
    return false;
}

// Counts its calls where a promise would throw on a second one, so a test can check that a
// callback came exactly once. Waiting does not use a call up: a later Wait for the same number
// returns at once.
struct Signal
{
    std::mutex mutex;
    std::condition_variable cv;
    int calls = 0;
    static void Callback(void* user_data)
    {
        auto* self = static_cast<Signal*>(user_data);
        std::lock_guard<std::mutex> lock(self->mutex);
        ++self->calls;
        // Notified under the lock, so a test cannot leave Wait and destroy the condition variable
        // while notify_all is still working on it.
        self->cv.notify_all();
    }
    bool Wait(int count = 1)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return calls >= count; });
    }
};

class HostResolverTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        kiv_common_library_init(kiv_default_allocator());
        kiv_register_error_info(kiv_io_error_info_list());
        kiv_register_log_subject_info_list(kiv_io_log_subject_info_list());
    }
    static void TearDownTestSuite()
    {
        kiv_unregister_log_subject_info_list(kiv_io_log_subject_info_list());
        kiv_unregister_error_info(kiv_io_error_info_list());
        kiv_common_library_clean_up();
    }

    void SetUp() override
    {
        group = kiv_event_loop_group_new_default(kiv_default_allocator(), 1, nullptr);
        ASSERT_NE(group, nullptr);
        kiv_shutdown_callback_options shutdown = {Signal::Callback, &resolverGone};
        kiv_host_resolver_default_options options = {8, group, &shutdown, nullptr};
        resolver = kiv_host_resolver_new_default(kiv_default_allocator(), &options);
        ASSERT_NE(resolver, nullptr);
    }
    // The order matters: the resolver goes first and its callback is awaited, then the group it
    // was given is released, then the managed threads are joined. The names go last, because
    // requests and purges were given pointers to them.
    void TearDown() override
    {
        // Null when the test has released the resolver itself, as ReentrantRelease does; a second
        // release would give up a reference that is already gone.
        if (resolver != nullptr)
            kiv_host_resolver_release(resolver);
        EXPECT_TRUE(resolverGone.Wait()) << "the resolver's shutdown callback";
        kiv_event_loop_group_release(group);
        kiv_thread_join_all_managed();
        EXPECT_EQ(countResolverThreads(), 0u);
        for (kiv_string* name : names)
            kiv_string_destroy(name);
    }

    // The fixture owns the string until TearDown, so a test neither frees it nor keeps track of
    // it. Growth of the vector moves only the pointers, and earlier names stay valid.
    const kiv_string* Name(const char* text)
    {
        names.push_back(
            kiv_string_new_from_array(kiv_default_allocator(), reinterpret_cast<const uint8_t*>(text), strlen(text)));
        return names.back();
    }

    FakeDns dns; // outlives the host threads, which TearDown waits for
    kiv_event_loop_group* group = nullptr;
    kiv_host_resolver* resolver = nullptr;
    Signal resolverGone;
    std::vector<kiv_string*> names;
};

TEST_F(HostResolverTest, TheFirstAnswerComesFromTheHostThreadLaterOnesFromTheCallerWithAaaaThenAlternatingA)
{
    dns.records = {{"10.0.0.1", KIV_ADDRESS_RECORD_TYPE_A},
                   {"fe80::1", KIV_ADDRESS_RECORD_TYPE_AAAA},
                   {"10.0.0.2", KIV_ADDRESS_RECORD_TYPE_A}};
    // With 30 seconds between resolutions the host's thread does not resolve again during the
    // test, which keeps the call count at 1.
    kiv_host_resolution_config config = dns.Config(30, 30 * KIV_NS_PER_SEC);
    const kiv_string* host = Name("service.test");
    Answers answers;
    ASSERT_EQ(kiv_host_resolver_resolve_host(resolver, host, Answers::OnResolved, &config, &answers), KIV_OP_SUCCESS);
    Answer first = answers.WaitFor(1);
    ASSERT_EQ(first.error, KIV_OP_SUCCESS);
    EXPECT_NE(first.thread, std::this_thread::get_id()) << "answered on the host's own thread";

    std::vector<std::string> aAddresses;
    // Answer 1 came from the host's thread; answers 2 to 5 come from the cache and are already in
    // the list when the resolve call returns.
    for (size_t i = 2; i <= 5; ++i)
    {
        ASSERT_EQ(kiv_host_resolver_resolve_host(resolver, host, Answers::OnResolved, &config, &answers),
                  KIV_OP_SUCCESS);
        Answer cached = answers.WaitFor(i);
        EXPECT_EQ(cached.thread, std::this_thread::get_id()) << "cached answer " << i << " on the caller's thread";
        ASSERT_EQ(cached.addresses.size(), 2u);
        EXPECT_EQ(cached.addresses[0], Record("fe80::1", KIV_ADDRESS_RECORD_TYPE_AAAA)) << "the AAAA address first";
        EXPECT_EQ(cached.addresses[1].second, KIV_ADDRESS_RECORD_TYPE_A);
        aAddresses.push_back(cached.addresses[1].first);
    }
    // The two A addresses take turns, for example .1, .2, .1, .2: neighbours differ, and answers
    // two apart agree. Which of them starts is left open.
    EXPECT_NE(aAddresses[0], aAddresses[1]);
    EXPECT_EQ(aAddresses[0], aAddresses[2]);
    EXPECT_EQ(aAddresses[1], aAddresses[3]);
    EXPECT_EQ(dns.calls.load(), 1) << "cached answers make no resolution";
    // The flags choose what is counted: the two A records alone, or 2 + 1 = 3 with the AAAA
    // record. A host that was never asked for counts 0.
    EXPECT_EQ(kiv_host_resolver_get_host_address_count(resolver, host, KIV_GET_HOST_ADDRESS_COUNT_RECORD_TYPE_A), 2u);
    EXPECT_EQ(kiv_host_resolver_get_host_address_count(resolver, host,
                                                       KIV_GET_HOST_ADDRESS_COUNT_RECORD_TYPE_A |
                                                           KIV_GET_HOST_ADDRESS_COUNT_RECORD_TYPE_AAAA),
              3u);
    EXPECT_EQ(kiv_host_resolver_get_host_address_count(resolver, Name("other.test"),
                                                       KIV_GET_HOST_ADDRESS_COUNT_RECORD_TYPE_A),
              0u);
}

TEST_F(HostResolverTest, TheAddressCacheKeepsTheLastMaxTtlAddresses)
{
    for (int i = 1; i <= 10; ++i)
        dns.records.emplace_back("10.0.0." + std::to_string(i), KIV_ADDRESS_RECORD_TYPE_A);
    kiv_host_resolution_config config = dns.Config(8, 30 * KIV_NS_PER_SEC);
    const kiv_string* host = Name("ten.test");
    Answers answers;
    ASSERT_EQ(kiv_host_resolver_resolve_host(resolver, host, Answers::OnResolved, &config, &answers), KIV_OP_SUCCESS);
    ASSERT_EQ(answers.WaitFor(1).error, KIV_OP_SUCCESS);
    EXPECT_EQ(kiv_host_resolver_get_host_address_count(resolver, host, KIV_GET_HOST_ADDRESS_COUNT_RECORD_TYPE_A), 8u);

    std::set<std::string> vended;
    vended.insert(answers.WaitFor(1).addresses.at(0).first);
    // Nine answers for eight addresses give the rotation room for a full turn. The repeated one
    // does no harm, because a set keeps it once.
    for (size_t i = 2; i <= 9; ++i)
    {
        kiv_host_resolver_resolve_host(resolver, host, Answers::OnResolved, &config, &answers);
        vended.insert(answers.WaitFor(i).addresses.at(0).first);
    }
    std::set<std::string> expected;
    for (int i = 3; i <= 10; ++i)
        expected.insert("10.0.0." + std::to_string(i));
    EXPECT_EQ(vended, expected) << "the first two put were evicted";
}

TEST_F(HostResolverTest, FailedResolutionsAnswerWaitingCallersWithAnError)
{
    struct Case
    {
        // The error the fake raises; 0 means that it raises none.
        int failWith;
        std::vector<Record> records;
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {KIV_IO_DNS_INVALID_NAME, {}, KIV_IO_DNS_INVALID_NAME, "the resolve function's own error"},
        {0, {}, KIV_IO_DNS_QUERY_FAILED, "success without any address"},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        FakeDns caseDns;
        caseDns.failWith = c.failWith;
        caseDns.records = c.records;
        kiv_host_resolution_config config = caseDns.Config(30, 30 * KIV_NS_PER_SEC);
        Answers answers;
        // A separate host for each case, failing0.test and then failing1.test, so that nothing
        // left from the first can answer the second.
        const kiv_string* host = Name(("failing" + std::to_string(index++) + ".test").c_str());
        ASSERT_EQ(kiv_host_resolver_resolve_host(resolver, host, Answers::OnResolved, &config, &answers),
                  KIV_OP_SUCCESS);
        Answer answer = answers.WaitFor(1);
        EXPECT_EQ(answer.error, c.expected) << c.what;
        EXPECT_TRUE(answer.addresses.empty()) << c.what;
        // No callback is given; the thread count shows when the purge is complete.
        kiv_host_resolver_purge_host_options purge = {host, nullptr, nullptr};
        kiv_host_resolver_purge_host_cache(resolver, &purge); // the fake must outlive the host's thread
        ASSERT_TRUE(waitForResolverThreads(0)) << c.what;
    }
}

TEST_F(HostResolverTest, AnIdleHostsThreadEndsAfterTheMaximumTtl)
{
    dns.records = {{"10.1.1.1", KIV_ADDRESS_RECORD_TYPE_A}};
    // A maximum TTL of 1 second and a resolution every 100 ms: about ten resolutions fit into the
    // thread's idle life. The check asks for only three, which leaves room for a slow machine.
    kiv_host_resolution_config config = dns.Config(1, 100 * 1000 * 1000);
    const kiv_string* host = Name("idle.test");
    Answers answers;
    // Started before the request, so the measured time includes the thread's whole idle time and
    // cannot come out shorter than it.
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(kiv_host_resolver_resolve_host(resolver, host, Answers::OnResolved, &config, &answers), KIV_OP_SUCCESS);
    ASSERT_EQ(answers.WaitFor(1).error, KIV_OP_SUCCESS);
    EXPECT_EQ(countResolverThreads(), 1u);
    // No one asks for the host again, so its thread has to end by itself.
    ASSERT_TRUE(waitForResolverThreads(0));
    auto lasted = std::chrono::steady_clock::now() - start;
    EXPECT_GE(lasted, std::chrono::seconds(1)) << "not before the maximum TTL";
    EXPECT_GE(dns.calls.load(), 3) << "re-resolved while it lived";
    EXPECT_EQ(kiv_host_resolver_get_host_address_count(resolver, host, KIV_GET_HOST_ADDRESS_COUNT_RECORD_TYPE_A), 0u)
        << "the host left the table";
}

TEST_F(HostResolverTest, AFailedAddressMovesToTheBadListAndComesBackWhenNoGoodOneIsLeft)
{
    // A single address, so one reported failure is enough to leave the host without a good one.
    dns.records = {{"10.2.2.2", KIV_ADDRESS_RECORD_TYPE_A}};
    kiv_host_resolution_config config = dns.Config(30, 100 * 1000 * 1000);
    const kiv_string* host = Name("spotty.test");
    Answers answers;
    ASSERT_EQ(kiv_host_resolver_resolve_host(resolver, host, Answers::OnResolved, &config, &answers), KIV_OP_SUCCESS);
    ASSERT_EQ(answers.WaitFor(1).error, KIV_OP_SUCCESS);

    // The host and address strings are borrowed from names, which TearDown destroys, so this
    // struct is not cleaned up itself.
    kiv_host_address failed = {};
    failed.allocator = kiv_default_allocator();
    failed.host = host;
    failed.address = Name("10.2.2.2");
    failed.record_type = KIV_ADDRESS_RECORD_TYPE_A;
    int callsBefore = dns.calls.load();
    ASSERT_EQ(kiv_host_resolver_record_connection_failure(resolver, &failed), KIV_OP_SUCCESS);
    EXPECT_EQ(kiv_host_resolver_get_host_address_count(resolver, host, KIV_GET_HOST_ADDRESS_COUNT_RECORD_TYPE_A), 0u);
    // One thread makes this host's calls in turn, so the start of a call shows that the answer to
    // the call before it has been worked in. If callsBefore is 1, the test waits for call 3 to
    // begin, by which time the result of call 2 has been applied.
    ASSERT_TRUE(dns.WaitForCalls(callsBefore + 1));
    ASSERT_TRUE(dns.WaitForCalls(callsBefore + 2)); // the resolution after the failure has been processed
    EXPECT_EQ(kiv_host_resolver_get_host_address_count(resolver, host, KIV_GET_HOST_ADDRESS_COUNT_RECORD_TYPE_A), 1u)
        << "promoted back to the good list";

    failed.host = Name("unknown.test");
    EXPECT_EQ(kiv_host_resolver_record_connection_failure(resolver, &failed), KIV_OP_SUCCESS) << "unknown host: 0";
}

TEST_F(HostResolverTest, PurgesCallTheirCallbacksOnceTheHostThreadsHaveEnded)
{
    dns.records = {{"10.3.3.3", KIV_ADDRESS_RECORD_TYPE_A}};
    // Purging everything marks the entries without waking their threads: each sees the mark at its next wake-up, at
    // most one resolve period later, so the period stays well inside the waits below.
    kiv_host_resolution_config config = dns.Config(30, 1 * KIV_NS_PER_SEC);
    Answers answers;
    const kiv_string* one = Name("one.test");
    const kiv_string* two = Name("two.test");
    for (const kiv_string* host : {one, two})
        ASSERT_EQ(kiv_host_resolver_resolve_host(resolver, host, Answers::OnResolved, &config, &answers),
                  KIV_OP_SUCCESS);
    // Both hosts must have answered before the first purge, so that both threads exist and a count
    // of 1 afterwards means that one of them ended.
    answers.WaitFor(2);

    Signal hostPurged;
    kiv_host_resolver_purge_host_options purge = {one, Signal::Callback, &hostPurged};
    ASSERT_EQ(kiv_host_resolver_purge_host_cache(resolver, &purge), KIV_OP_SUCCESS);
    EXPECT_TRUE(hostPurged.Wait());
    // The thread left over belongs to two.test, which this purge must not touch.
    EXPECT_TRUE(waitForResolverThreads(1));

    Signal unknownPurged; // no such host: the callback still comes, from a loop of the group
    kiv_host_resolver_purge_host_options unknown = {Name("nobody.test"), Signal::Callback, &unknownPurged};
    ASSERT_EQ(kiv_host_resolver_purge_host_cache(resolver, &unknown), KIV_OP_SUCCESS);
    EXPECT_TRUE(unknownPurged.Wait());

    Signal allPurged;
    ASSERT_EQ(kiv_host_resolver_purge_cache_with_callback(resolver, Signal::Callback, &allPurged), KIV_OP_SUCCESS);
    EXPECT_TRUE(allPurged.Wait());
    EXPECT_TRUE(waitForResolverThreads(0));
    EXPECT_EQ(allPurged.calls, 1);

    // Null options are refused with KIV_OP_ERR. The reason is in the last error, which is read
    // straight afterwards, before another library call.
    EXPECT_EQ(kiv_host_resolver_purge_host_cache(resolver, nullptr), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
}

TEST_F(HostResolverTest, APurgedHostsEndingThreadLeavesTheNewEntryForTheSameHostInPlace)
{
    dns.records = {{"10.4.4.4", KIV_ADDRESS_RECORD_TYPE_A}};
    dns.blockCall = 2; // the first entry's second resolution waits for the test
    // A period of 200 ms brings the second resolution on soon after the first answer, and there
    // the fake holds it.
    kiv_host_resolution_config config = dns.Config(30, 200 * 1000 * 1000);
    const kiv_string* host = Name("renewed.test");
    Answers answers;
    ASSERT_EQ(kiv_host_resolver_resolve_host(resolver, host, Answers::OnResolved, &config, &answers), KIV_OP_SUCCESS);
    ASSERT_EQ(answers.WaitFor(1).error, KIV_OP_SUCCESS);
    // From here on the first entry's thread is known to stand inside Resolve.
    ASSERT_TRUE(dns.WaitForCalls(2));

    kiv_host_resolver_purge_host_options purge = {host, nullptr, nullptr};
    // The purge takes the entry out of the table while its thread is still held. The next request
    // finds no entry and starts a new one; its first resolution is call 3, which the fake lets
    // through, because only call 2 is held.
    ASSERT_EQ(kiv_host_resolver_purge_host_cache(resolver, &purge), KIV_OP_SUCCESS);
    ASSERT_EQ(kiv_host_resolver_resolve_host(resolver, host, Answers::OnResolved, &config, &answers), KIV_OP_SUCCESS);
    ASSERT_EQ(answers.WaitFor(2).error, KIV_OP_SUCCESS) << "a new entry and thread for the same host";
    // The old thread gets on only now, when the host's name already leads to the new entry. When
    // it ends, it must not remove the entry it finds under that name.
    dns.Open();
    ASSERT_TRUE(waitForResolverThreads(1)) << "the purged entry's thread ends";
    EXPECT_EQ(kiv_host_resolver_get_host_address_count(resolver, host, KIV_GET_HOST_ADDRESS_COUNT_RECORD_TYPE_A), 1u)
        << "the new entry is still in the table";
    kiv_host_resolver_purge_cache(resolver);
    EXPECT_TRUE(waitForResolverThreads(0));
}

// Asks again and releases the resolver from inside the first answer, so the new request is pending when the host's
// thread sees the shutdown.
struct ReentrantRelease
{
    HostResolverTest* test;
    // Points to the fixture's own pointer, so that OnFirst can clear it.
    kiv_host_resolver** resolver;
    kiv_host_resolution_config* config;
    // Collects the answer to the second request, the one that is still pending at the release.
    Answers late;
    std::atomic<bool> done{false};

    // Runs on the host's thread inside the first answer, whose error it ignores. The new request
    // has to come before the release, since it needs the resolver and is meant to be pending at
    // the shutdown. Clearing the fixture's pointer keeps TearDown from releasing a second time.
    static void OnFirst(kiv_host_resolver* resolver, const kiv_string* host, int, const kiv_array_list*,
                        void* user_data)
    {
        auto* self = static_cast<ReentrantRelease*>(user_data);
        kiv_host_resolver_resolve_host(resolver, host, Answers::OnResolved, self->config, &self->late);
        kiv_host_resolver_release(resolver);
        *self->resolver = nullptr;
        self->done = true;
    }
};

TEST_F(HostResolverTest, ADeferredDestroyAnswersPendingRequestsWithHostRemoved)
{
    // The fake gives no addresses: the second request cannot be answered from the cache.
    kiv_host_resolution_config config = dns.Config(30, 30 * KIV_NS_PER_SEC);
    ReentrantRelease reentrant{this, &resolver, &config, {}, {}};
    ASSERT_EQ(
        kiv_host_resolver_resolve_host(resolver, Name("leaving.test"), ReentrantRelease::OnFirst, &config, &reentrant),
        KIV_OP_SUCCESS);
    Answer late = reentrant.late.WaitFor(1);
    EXPECT_EQ(late.error, KIV_IO_DNS_HOST_REMOVED_FROM_CACHE);
    EXPECT_TRUE(late.addresses.empty());
    // Once the host's thread has ended, OnFirst has returned, so done is set and reentrant is no
    // longer in use. TearDown waits on the same Signal again and gets through at once.
    EXPECT_TRUE(resolverGone.Wait()) << "the shutdown callback comes once the host thread has ended";
    EXPECT_TRUE(reentrant.done.load());
}

TEST_F(HostResolverTest, LocalhostResolvesThroughTheSystemResolver)
{
    kiv_array_list addresses;
    kiv_array_list_init_dynamic(&addresses, kiv_default_allocator(), 4, sizeof(kiv_host_address));
    // Called directly and not through the resolver, so no host thread or cache takes part.
    ASSERT_EQ(kiv_default_dns_resolve(kiv_default_allocator(), Name("localhost"), &addresses, nullptr), KIV_OP_SUCCESS);
    ASSERT_GT(kiv_array_list_length(&addresses), 0u);
    bool loopback = false;
    for (size_t i = 0; i < kiv_array_list_length(&addresses); ++i)
    {
        kiv_host_address* address = nullptr;
        // Yields a pointer into the list and not a copy, so cleaning up through it frees the
        // strings of the stored element.
        kiv_array_list_get_at_ptr(&addresses, reinterpret_cast<void**>(&address), i);
        std::string text = kiv_string_c_str(address->address);
        bool v6 = text.find(':') != std::string::npos;
        EXPECT_EQ(address->record_type, v6 ? KIV_ADDRESS_RECORD_TYPE_AAAA : KIV_ADDRESS_RECORD_TYPE_A) << text;
        EXPECT_STREQ(kiv_string_c_str(address->host), "localhost");
        EXPECT_EQ(address->expiry, 0u);
        loopback = loopback || text == "127.0.0.1" || text == "::1" || text == "::ffff:127.0.0.1";
        // Each element's strings are freed before the list goes, because the list was told only
        // the size of its items and not what they own. The comparisons above use text, which is a
        // copy.
        kiv_host_address_clean_up(address);
    }
    EXPECT_TRUE(loopback);
    kiv_array_list_clean_up(&addresses);

    kiv_host_resolution_config defaults = {};
    kiv_host_resolver_init_default_resolution_config(&defaults);
    EXPECT_EQ(defaults.impl, kiv_default_dns_resolve);
    EXPECT_EQ(defaults.max_ttl, 30u);
    EXPECT_EQ(defaults.impl_data, nullptr);
    EXPECT_EQ(defaults.resolve_frequency_ns, KIV_NS_PER_SEC);
}

TEST_F(HostResolverTest, SystemResolverFailuresMapToRuntimeErrors)
{
    struct Case
    {
        int gai;
        int expected;
    };
    const Case cases[] = {
        {EAI_AGAIN, KIV_IO_DNS_QUERY_FAILED},     // temporary name-server failure
        {EAI_FAIL, KIV_IO_DNS_QUERY_FAILED},      // permanent name-server failure
        {EAI_MEMORY, KIV_ERROR_OOM},              // out of memory
        {EAI_NONAME, KIV_IO_DNS_INVALID_NAME},    // unknown name
        {EAI_SERVICE, KIV_IO_DNS_INVALID_NAME},   // unknown service
        {EAI_FAMILY, KIV_ERROR_SYS_CALL_FAILURE}, // anything else
        {EAI_SYSTEM, KIV_ERROR_SYS_CALL_FAILURE}, // anything else
    };
    // The codes are passed in directly, so no name server has to fail for the test. gai_strerror
    // adds the code's meaning to the message of a failed check.
    for (const Case& c : cases)
        EXPECT_EQ(kiv_dns_error_for_getaddrinfo_code(c.gai), c.expected) << gai_strerror(c.gai);
}
} // namespace host_resolver_test
