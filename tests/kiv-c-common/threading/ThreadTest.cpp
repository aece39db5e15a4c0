// Threads: names, stacks, exit callbacks, joins, call-once, the managed-thread registry, mutexes and condition
// variables, and the reference count across threads.
#include "../unit/TestAllocator.h"

#include "ProcessThreads.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/mutex.h"
#include "kiv-c-common/ref_count.h"
#include "kiv-c-common/thread.h"

#include <pthread.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A one-shot gate between threads.
class Gate
{
public:
    // The flag changes under the mutex, so a waiter has either not checked it yet or is already
    // asleep and gets the notification. No wake-up is lost between the check and the sleep.
    void open()
    {
        kiv_mutex_lock(&m_lock);
        m_open = true;
        kiv_condition_variable_notify_all(&m_signal);
        kiv_mutex_unlock(&m_lock);
    }
    void wait()
    {
        kiv_mutex_lock(&m_lock);
        // The predicate reads m_open with the mutex held. A gate opened before the wait lets the
        // caller straight through, and a wake-up without an opening sends it back to sleep.
        kiv_condition_variable_wait_pred(&m_signal, &m_lock, isOpen, this);
        kiv_mutex_unlock(&m_lock);
    }

private:
    // The condition variable takes a plain function and a void pointer, so this is static and gets
    // the gate back from the pointer that wait passes.
    static bool isOpen(void* self) { return static_cast<Gate*>(self)->m_open; }
    kiv_mutex m_lock = KIV_MUTEX_INIT;
    kiv_condition_variable m_signal = KIV_CONDITION_VARIABLE_INIT;
    // Nothing sets this back to false: an opened gate stays open, and a new round needs a new
    // Gate.
    bool m_open = false;
};

std::vector<std::string> threadNames()
{
    return OvrinTest::ProcessThreadNames();
}

// The two gates bracket a period in which the thread is certainly running: it has opened started
// and cannot pass release until the test allows it.
struct NamedThreadState
{
    Gate started;
    Gate release;
};

void waitForRelease(void* arg)
{
    auto* state = static_cast<NamedThreadState*>(arg);
    state->started.open();
    state->release.wait();
}

TEST(RuntimeThread, NamesAppearInTheTaskList)
{
    struct Case
    {
        std::string name;
        std::string shown;
    } cases[] = {
        {"KivEventLoop 1", "KivEventLoop 1"},   // the event loops' names fit the platform's 15 characters
        {"EvntLoopCleanup", "EvntLoopCleanup"}, // exactly 15
        {"", ""},                               // empty: the thread keeps the name it inherited
    };
    // This file holds the name of the process's main thread. A new Linux thread takes over the
    // name of the thread that creates it, so this is the name expected when none is requested.
    std::ifstream self("/proc/self/comm");
    std::string inherited;
    std::getline(self, inherited);
    for (const Case& c : cases)
    {
        // The names are counted before and after the launch instead of just searched for. The
        // inherited name is in the list already, so finding it would prove nothing; a count going
        // from 1 to 2 does.
        std::vector<std::string> before = threadNames();
        NamedThreadState state;
        kiv_thread thread;
        kiv_thread_init(&thread, kiv_default_allocator());
        kiv_thread_options options = *kiv_default_thread_options();
        options.name = kiv_byte_cursor_from_array(c.name.data(), c.name.size());
        ASSERT_EQ(kiv_thread_launch(&thread, waitForRelease, &state, &options), KIV_OP_SUCCESS);
        EXPECT_EQ(thread.detach_state, KIV_THREAD_JOINABLE);
        // Without this wait the list could be read before the new thread has got going.
        state.started.wait();
        std::vector<std::string> names = threadNames();
        std::string expected = c.shown.empty() ? inherited : c.shown;
        EXPECT_EQ(std::count(names.begin(), names.end(), expected),
                  std::count(before.begin(), before.end(), expected) + 1)
            << c.name;
        // Opened only after the names were read, because a thread that ends drops out of the list.
        // The join must also come before state goes out of scope, since the thread uses its gates.
        state.release.open();
        EXPECT_EQ(kiv_thread_join(&thread), KIV_OP_SUCCESS);
        EXPECT_EQ(thread.detach_state, KIV_THREAD_JOIN_COMPLETED);
    }
}

void recordStackSize(void* arg)
{
    pthread_attr_t attributes;
    // This reads the attributes of the thread as it really runs, not those asked for at launch.
    // The call may allocate memory inside the attribute object, hence the destroy below.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, static_cast<size_t*>(arg));
    pthread_attr_destroy(&attributes);
}

TEST(RuntimeThread, StackSizes)
{
    // A fresh attribute object carries the platform's default stack size. Asking for it keeps the
    // expected values right on machines with different limits.
    pthread_attr_t defaults;
    pthread_attr_init(&defaults);
    size_t platformDefault = 0;
    pthread_attr_getstacksize(&defaults, &platformDefault);
    pthread_attr_destroy(&defaults);
    struct Case
    {
        size_t requested;
        size_t atLeast;
    } cases[] = {
        {0, platformDefault > 1048576 ? platformDefault : 1048576}, // the default, raised to at least 1 MiB
        {4096, platformDefault},                                    // 1 to 8192: the default stays
        {16 * 1048576, 16 * 1048576},                               // above 8192: as asked
    };
    for (const Case& c : cases)
    {
        size_t seen = 0;
        kiv_thread thread;
        kiv_thread_init(&thread, kiv_default_allocator());
        kiv_thread_options options = *kiv_default_thread_options();
        options.stack_size = c.requested;
        ASSERT_EQ(kiv_thread_launch(&thread, recordStackSize, &seen, &options), KIV_OP_SUCCESS);
        // The thread writes to seen, so it must be joined before seen is read or goes out of
        // scope.
        kiv_thread_join(&thread);
        EXPECT_GE(seen, c.atLeast) << c.requested;
        // The platform may report somewhat more than was asked for, so anything less than 1 MiB
        // above the expected size passes. With an 8 MiB default, a request of 0 must give at least
        // 8 MiB and less than 9 MiB.
        EXPECT_LT(seen, c.atLeast + 1048576) << c.requested;
    }
}

// Collects the order of events on the launched thread. The test reads the events without the lock,
// which is sound only because it has joined the thread first.
struct ExitOrder
{
    std::vector<std::string> events;
    std::mutex lock;
    void add(const std::string& event)
    {
        std::lock_guard<std::mutex> guard(lock);
        events.push_back(event);
    }
};

void registerTwoExitCallbacks(void* arg)
{
    auto* order = static_cast<ExitOrder*>(arg);
    // The callbacks cannot capture anything because they are passed as plain function pointers;
    // the order object travels as their argument. It has to outlive the thread's exit, not just
    // this function.
    kiv_thread_current_at_exit([](void* o) { static_cast<ExitOrder*>(o)->add("A"); }, order);
    kiv_thread_current_at_exit([](void* o) { static_cast<ExitOrder*>(o)->add("B"); }, order);
    order->add("body");
}

TEST(RuntimeThread, ExitCallbacksRunInReverseAfterTheFunction)
{
    TestAllocator allocator;
    ExitOrder order;
    kiv_thread thread;
    kiv_thread_init(&thread, allocator.get());
    ASSERT_EQ(kiv_thread_launch(&thread, registerTwoExitCallbacks, &order, nullptr), KIV_OP_SUCCESS);
    ASSERT_EQ(kiv_thread_join(&thread), KIV_OP_SUCCESS);
    EXPECT_EQ(order.events, (std::vector<std::string>{"body", "B", "A"}));
    EXPECT_EQ(allocator.outstanding, 0u); // wrapper and callback nodes released

    // Clears any older error, so that the code checked below can only come from the call in
    // between.
    kiv_reset_error();
    EXPECT_EQ(kiv_thread_current_at_exit([](void*) {}, nullptr), KIV_OP_ERR); // not launched by the runtime
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_THREAD_NOT_JOINABLE);
}

TEST(RuntimeThread, JoinOnlyJoinsAJoinableThread)
{
    kiv_thread never;
    kiv_thread_init(&never, kiv_default_allocator());
    EXPECT_EQ(kiv_thread_join(&never), KIV_OP_SUCCESS); // never launched
    EXPECT_EQ(never.detach_state, KIV_THREAD_NOT_CREATED);

    kiv_thread thread;
    kiv_thread_init(&thread, kiv_default_allocator());
    kiv_thread_launch(
        &thread, [](void*) {}, nullptr, nullptr);
    EXPECT_EQ(kiv_thread_join(&thread), KIV_OP_SUCCESS);
    EXPECT_EQ(kiv_thread_join(&thread), KIV_OP_SUCCESS); // the second join does nothing
    kiv_thread_clean_up(&thread);

    kiv_thread detached;
    kiv_thread_init(&detached, kiv_default_allocator());
    kiv_thread_launch(
        &detached, [](void*) {}, nullptr, nullptr);
    // No join follows, so detaching is what lets the system reclaim the thread once it ends.
    kiv_thread_clean_up(&detached); // a joinable thread is detached
    EXPECT_TRUE(kiv_thread_thread_id_equal(kiv_thread_current_thread_id(), pthread_self()));
    EXPECT_FALSE(kiv_thread_thread_id_equal(thread.thread_id, pthread_self()));
}

// The pointers refer to objects on the test's stack, so the test may not return before all managed
// threads have ended.
struct ManagedRun
{
    Gate* turn;     // opened when this thread may finish
    Gate* finished; // opened by this thread just before it returns
    std::atomic<int>* exited;
};

void managedBody(void* arg)
{
    auto* run = static_cast<ManagedRun*>(arg);
    // The exit callback runs after this function returns, and so after finished is opened. Waiting
    // on finished therefore does not yet prove that the thread has exited; the counter does.
    kiv_thread_current_at_exit([](void* e) { static_cast<std::atomic<int>*>(e)->fetch_add(1); }, run->exited);
    run->turn->wait();
    run->finished->open();
}

TEST(RuntimeThread, JoinAllManagedWaitsForEveryManagedThread)
{
    // The registry is set up before the first managed launch adds to it.
    kiv_thread_initialize_thread_management();
    TestAllocator allocator;
    Gate turns[3], finished[3];
    std::atomic<int> exited{0};
    ManagedRun runs[3] = {
        {&turns[0], &finished[0], &exited}, {&turns[1], &finished[1], &exited}, {&turns[2], &finished[2], &exited}};
    kiv_thread_options options = *kiv_default_thread_options();
    options.join_strategy = KIV_TJS_MANAGED;
    for (ManagedRun& run : runs)
    {
        // This handle goes out of scope at the end of each round while its thread still waits at
        // the gate. A managed thread must therefore not depend on its launcher's kiv_thread.
        kiv_thread thread;
        kiv_thread_init(&thread, allocator.get());
        ASSERT_EQ(kiv_thread_launch(&thread, managedBody, &run, &options), KIV_OP_SUCCESS);
        EXPECT_EQ(thread.detach_state, KIV_THREAD_MANAGED);
        EXPECT_EQ(kiv_thread_join(&thread), KIV_OP_SUCCESS); // owners never join a managed thread
    }
    // They finish one after another; the last one is still running when the wait begins.
    turns[0].open();
    finished[0].wait();
    turns[1].open();
    finished[1].wait();
    // A helper thread opens the last gate because this one is about to block in the join. If
    // nobody opened it, the wait could not complete.
    std::thread last([&] { turns[2].open(); });
    EXPECT_EQ(kiv_thread_join_all_managed(), KIV_OP_SUCCESS);
    last.join();
    // The count rises only in the exit callbacks, so 3 shows that the join waited beyond the
    // bodies, to the end of the callbacks.
    EXPECT_EQ(exited.load(), 3);                              // every thread ran to its end
    EXPECT_EQ(allocator.outstanding, 0u);                     // and every wrapper was joined and released
    EXPECT_EQ(kiv_thread_join_all_managed(), KIV_OP_SUCCESS); // none left: returns at once
}

TEST(RuntimeThread, CallOnceRunsOncePerFlag)
{
    static kiv_thread_once flag = KIV_THREAD_ONCE_STATIC_INIT;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(
            [&]
            {
                // The four threads race for the same flag. The counter is passed as the argument
                // because the callback cannot capture it.
                kiv_thread_call_once(
                    &flag, [](void* c) { static_cast<std::atomic<int>*>(c)->fetch_add(1); }, &calls);
            });
    // The joins come before the count is read and before calls, which the threads refer to, goes
    // out of scope.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(calls.load(), 1);
}

TEST(RuntimeCondition, TimedWaitTimesOutAndPredicatesShortCut)
{
    kiv_mutex lock;
    ASSERT_EQ(kiv_mutex_init(&lock), KIV_OP_SUCCESS);
    EXPECT_TRUE(lock.initialized);
    kiv_condition_variable signal;
    ASSERT_EQ(kiv_condition_variable_init(&signal), KIV_OP_SUCCESS);

    // The mutex is taken once for all three waits. A wait gives it up while sleeping and holds it
    // again on return, also after a timeout, so one unlock at the end matches this lock.
    kiv_mutex_lock(&lock);
    kiv_reset_error();
    EXPECT_EQ(kiv_condition_variable_wait_for(&signal, &lock, 20 * 1000 * 1000), KIV_OP_ERR); // nothing signals
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_COND_VARIABLE_TIMED_OUT);
    auto alwaysTrue = [](void*) { return true; };
    // Succeeds with a time limit of 0 and no signal, so a predicate that already holds counts
    // before the limit does.
    EXPECT_EQ(kiv_condition_variable_wait_for_pred(&signal, &lock, 0, alwaysTrue, nullptr), KIV_OP_SUCCESS);
    auto neverTrue = [](void*) { return false; };
    EXPECT_EQ(kiv_condition_variable_wait_for_pred(&signal, &lock, 1000 * 1000, neverTrue, nullptr), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_COND_VARIABLE_TIMED_OUT);
    kiv_mutex_unlock(&lock);

    kiv_condition_variable_clean_up(&signal);
    kiv_mutex_clean_up(&lock);
    EXPECT_FALSE(lock.initialized);
}

TEST(RuntimeRefCountThreads, LastReleaseOnAnyThreadCallsBackOnce)
{
    std::atomic<int> zeroes{0};
    kiv_ref_count ref;
    kiv_ref_count_init(&ref, &zeroes, [](void* z) { static_cast<std::atomic<int>*>(z)->fetch_add(1); });
    std::vector<std::thread> threads;
    // All references are taken before any thread starts. The count goes from 1 to 5, the four
    // threads bring it back to 1, and only the release at the end reaches 0 and calls back.
    for (int i = 0; i < 4; ++i)
        kiv_ref_count_acquire(&ref);
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] { kiv_ref_count_release(&ref); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(zeroes.load(), 0);
    kiv_ref_count_release(&ref);
    EXPECT_EQ(zeroes.load(), 1);
}
} // namespace
