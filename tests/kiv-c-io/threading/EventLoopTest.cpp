// Event loops and groups: cross-thread scheduling with one wake-up per batch, timed and cancelled tasks, stop and
// destroy, I/O readiness over pipes and socket pairs, the loop count and thread names, and the choice by load.
#include "ProcessThreads.h"
#include "kiv-c-common/clock.h"
#include "kiv-c-common/common.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-common/system_info.h"
#include "kiv-c-io/event_loop.h"
#include "kiv-c-io/io.h"

#include <fcntl.h>
#include <stdarg.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace event_loop_test
{
// Records the formats of the event-loop subject's lines, and markers that tests add, in one sequence.
struct RecordingLogger
{
    // The library gets the address of this member. The callbacks ignore their logger argument and
    // reach the recorder through s_self.
    kiv_logger logger{};
    std::mutex mutex;
    std::vector<std::string> lines;

    // Set by the constructor and cleared by the destructor, so one recorder may be alive at a
    // time; a second one would take over the lines, and its end would clear the pointer for both.
    static RecordingLogger* s_self;
    // Stores the format string without its arguments. That lets a test compare a line with a
    // literal such as kSignalLine, although the pointers and numbers in it differ from run to run.
    static int Log(kiv_logger*, kiv_log_level, kiv_log_subject_t subject, const char* format, ...)
    {
        if (subject == KIV_LS_IO_EVENT_LOOP)
            s_self->Add(format);
        return KIV_OP_SUCCESS;
    }
    // Answers trace for each subject, so that the level does not hold back the detailed lines the
    // tests count.
    static kiv_log_level Level(kiv_logger*, kiv_log_subject_t) { return KIV_LL_TRACE; }
    static void CleanUp(kiv_logger*) {}

    RecordingLogger()
    {
        // Static, because the logger refers to it by address after the constructor has returned.
        static kiv_logger_vtable vtable = {Log, Level, CleanUp, nullptr};
        logger.vtable = &vtable;
        s_self = this;
        // Installed last: a line may arrive as soon as the logger is known, and Log uses s_self
        // without checking it.
        kiv_logger_set(&logger);
    }
    ~RecordingLogger()
    {
        // The logger goes before s_self is cleared, for the same reason. Tests that record destroy
        // their loop before the recorder leaves scope, so the loop's thread is no longer there to
        // log.
        kiv_logger_set(nullptr);
        s_self = nullptr;
    }
    // Called from loop threads and from the test thread, hence the lock. Log lines and test
    // markers share one vector, so their positions show which came first.
    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    }
    size_t Count(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
    // Returns a copy, so iterators into the result stay valid even if a thread adds lines later.
    std::vector<std::string> Snapshot()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return lines;
    }
};
RecordingLogger* RecordingLogger::s_self = nullptr;

// Has to equal the library's format string exactly, since Count compares whole strings. The tests
// take one such line as one write to the loop's wake-up pipe.
const char* const kSignalLine = "id=%p: signaling event-loop that cross-thread tasks need to be scheduled.";

// The common and I/O libraries' tables for the suite's lifetime.
class EventLoopTest : public ::testing::Test
{
protected:
    // The common library comes up first and the I/O library's lists are added to it;
    // TearDownTestSuite undoes the three steps in reverse order.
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

    // The loop comes back without a running thread: a test calls kiv_event_loop_run itself if it
    // wants one, and destroys the loop at its end. The clock given here is the one the timed test
    // also reads directly, so both readings share a time base.
    static kiv_event_loop* NewLoop()
    {
        kiv_event_loop_options options = {kiv_high_res_clock_get_ticks, nullptr};
        return kiv_event_loop_new_default_with_options(kiv_default_allocator(), &options);
    }
};

// A task that counts its runs by status and can signal a waiter.
struct CountingTask
{
    // The library is handed the address of this member and of the whole object, so a CountingTask
    // must stay in place until it has run. Batches are held through unique_ptr, so that a growing
    // vector moves only pointers.
    kiv_task task{};
    std::atomic<int> ran{0};
    std::atomic<int> canceled{0};
    std::atomic<bool> onLoopThread{false};
    kiv_event_loop* loop = nullptr;
    RecordingLogger* log = nullptr;
    std::string marker;
    std::promise<void> done;

    // The counters, the thread check and the marker all come before the promise is fulfilled, so a
    // waiter that wakes up sees them complete. A promise can be set only once: an object whose
    // task ran twice would throw here.
    static void Run(kiv_task*, void* arg, kiv_task_status status)
    {
        auto* self = static_cast<CountingTask*>(arg);
        if (status == KIV_TASK_STATUS_CANCELED)
            ++self->canceled;
        else
            ++self->ran;
        if (self->loop != nullptr)
            self->onLoopThread = kiv_event_loop_thread_is_callers_thread(self->loop);
        if (self->log != nullptr)
            self->log->Add(self->marker);
        self->done.set_value();
    }
    explicit CountingTask(kiv_event_loop* forLoop = nullptr) : loop(forLoop)
    {
        kiv_task_init(&task, Run, this, "counting_task");
    }
    // May be called once per object, because get_future throws on a second call. The limit is an
    // upper bound and not a delay; false means that it passed without a run.
    bool WaitDone(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        return done.get_future().wait_for(limit) == std::future_status::ready;
    }
};

// Blocks the loop thread until released, so that later cross-thread tasks pile up in one batch.
struct BlockingTask
{
    kiv_task task{};
    // Tells the test that the loop's thread is now inside Run; the next promise lets it out again.
    std::promise<void> entered;
    std::promise<void> release;
    // Initialized from release, so it has to be declared after it.
    std::shared_future<void> releaseFuture = release.get_future().share();

    // Holds the loop's thread in wait(), so the loop cannot turn to its cross-thread list before
    // the test fulfils release.
    static void Run(kiv_task*, void* arg, kiv_task_status)
    {
        auto* self = static_cast<BlockingTask*>(arg);
        self->entered.set_value();
        self->releaseFuture.wait();
    }
    BlockingTask() { kiv_task_init(&task, Run, this, "blocking_task"); }
};

TEST_F(EventLoopTest, AThousandCrossThreadTasksCostOneWakeUpAndEachRunsOnce)
{
    RecordingLogger log;
    kiv_event_loop* loop = NewLoop();
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(kiv_event_loop_run(loop), KIV_OP_SUCCESS);

    BlockingTask blocker;
    kiv_event_loop_schedule_task_now(loop, &blocker.task);
    // Without this wait the loop might still be collecting tasks when the batch starts. It could
    // then take in part of the batch early and need a second signal for the rest.
    ASSERT_EQ(blocker.entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

    // Scheduling the blocker has signalled already, so only the difference from here on is
    // checked.
    size_t signalsBefore = log.Count(kSignalLine);
    std::vector<std::unique_ptr<CountingTask>> tasks;
    for (int i = 0; i < 1000; ++i)
    {
        tasks.push_back(std::make_unique<CountingTask>(loop));
        kiv_event_loop_schedule_task_now(loop, &tasks.back()->task);
    }
    // Counted while the loop's thread is still held: 1000 schedule calls, one signal.
    EXPECT_EQ(log.Count(kSignalLine) - signalsBefore, 1u) << "one pipe write serves the whole batch";
    blocker.release.set_value();
    for (auto& task : tasks)
    {
        ASSERT_TRUE(task->WaitDone());
        EXPECT_EQ(task->ran.load(), 1);
        EXPECT_TRUE(task->onLoopThread.load());
    }
    kiv_event_loop_destroy(loop);
}

// A task on the loop that schedules others from the loop's own thread.
struct InThreadScheduler
{
    kiv_task task{};
    kiv_event_loop* loop;
    // Owned by the test, which fills it before the parent is scheduled.
    std::vector<std::unique_ptr<CountingTask>>* children;
    static void Run(kiv_task*, void* arg, kiv_task_status)
    {
        auto* self = static_cast<InThreadScheduler*>(arg);
        // Run is called by the loop, so each of these calls comes from the loop's own thread and
        // needs no wake-up: the loop is awake and running this very task.
        for (auto& child : *self->children)
            kiv_event_loop_schedule_task_now(self->loop, &child->task);
    }
};

TEST_F(EventLoopTest, SchedulingFromTheLoopsOwnThreadNeverWritesToThePipe)
{
    RecordingLogger log;
    kiv_event_loop* loop = NewLoop();
    ASSERT_EQ(kiv_event_loop_run(loop), KIV_OP_SUCCESS);
    std::vector<std::unique_ptr<CountingTask>> children;
    for (int i = 0; i < 10; ++i)
        children.push_back(std::make_unique<CountingTask>(loop));
    InThreadScheduler parent{{}, loop, &children};
    kiv_task_init(&parent.task, InThreadScheduler::Run, &parent, "in_thread_scheduler");
    kiv_event_loop_schedule_task_now(loop, &parent.task);
    // The log is counted only after the last child has run. By then the expected lines are
    // complete: one signal for the parent, and one in-thread line for each of the ten children.
    for (auto& child : children)
        ASSERT_TRUE(child->WaitDone());
    EXPECT_EQ(log.Count(kSignalLine), 1u) << "only the parent's cross-thread scheduling signals";
    EXPECT_EQ(log.Count("id=%p: scheduling task %p in-thread for timestamp %llu"), 10u);
    kiv_event_loop_destroy(loop);
}

TEST_F(EventLoopTest, ACrossThreadTaskForTimeZeroRunsInTheTickThatPullsItIn)
{
    RecordingLogger log;
    kiv_event_loop* loop = NewLoop();
    ASSERT_EQ(kiv_event_loop_run(loop), KIV_OP_SUCCESS);
    CountingTask task(loop);
    task.log = &log;
    // The task adds this marker to the log from within its run, which places the run among the
    // loop's own lines.
    task.marker = "task ran";
    kiv_event_loop_schedule_task_now(loop, &task.task);
    ASSERT_TRUE(task.WaitDone());
    // Destroyed before the snapshot, so that the loop's thread adds nothing more.
    kiv_event_loop_destroy(loop);

    std::vector<std::string> lines = log.Snapshot();
    auto pulled = std::find(lines.begin(), lines.end(), "id=%p: task %p pulled to event-loop, scheduling now.");
    ASSERT_NE(pulled, lines.end());
    auto ran = std::find(pulled, lines.end(), "task ran");
    ASSERT_NE(ran, lines.end());
    // std::find answers its end iterator when nothing matches. The end is ran here, so equality
    // means that no wait line lies between the pull and the run.
    EXPECT_EQ(std::find(pulled, ran, "id=%p: waiting for a maximum of %ds %lluns"), ran)
        << "no new wait between pulling the task in and running it";
}

TEST_F(EventLoopTest, ATimedCrossThreadTaskRunsNoEarlierThanItsTime)
{
    kiv_event_loop* loop = NewLoop();
    ASSERT_EQ(kiv_event_loop_run(loop), KIV_OP_SUCCESS);
    CountingTask task(loop);
    uint64_t now = 0;
    // Taken from the loop's own clock, because the task's time is given in that clock's ticks.
    ASSERT_EQ(kiv_event_loop_current_clock_time(loop, &now), KIV_OP_SUCCESS);
    // 50 million nanoseconds are 50 ms.
    const uint64_t delay = 50 * 1000 * 1000;
    kiv_event_loop_schedule_task_future(loop, &task.task, now + delay);
    ASSERT_TRUE(task.WaitDone());
    uint64_t after = 0;
    kiv_high_res_clock_get_ticks(&after);
    // Only the lower bound is checked, since a busy machine may run the task much later than
    // asked.
    EXPECT_GE(after - now, delay);
    EXPECT_EQ(task.ran.load(), 1);
    kiv_event_loop_destroy(loop);
}

// Cancels another task from the loop thread.
struct Canceller
{
    kiv_task task{};
    kiv_event_loop* loop;
    kiv_task* victim;
    static void Run(kiv_task*, void* arg, kiv_task_status)
    {
        auto* self = static_cast<Canceller*>(arg);
        // The cancel call is made from inside a task, which puts it on the loop's thread.
        kiv_event_loop_cancel_task(self->loop, self->victim);
    }
};

TEST_F(EventLoopTest, CancellingOnTheLoopThreadRunsTheTaskOnceWithStatusCanceled)
{
    kiv_event_loop* loop = NewLoop();
    ASSERT_EQ(kiv_event_loop_run(loop), KIV_OP_SUCCESS);
    CountingTask victim(loop);
    uint64_t now = 0;
    kiv_event_loop_current_clock_time(loop, &now);
    // An hour ahead, so the victim cannot fall due during the test. If it runs within the ten
    // seconds of WaitDone, the cancel call caused it.
    kiv_event_loop_schedule_task_future(loop, &victim.task, now + 3600 * KIV_NS_PER_SEC);
    Canceller canceller{{}, loop, &victim.task};
    kiv_task_init(&canceller.task, Canceller::Run, &canceller, "canceller");
    kiv_event_loop_schedule_task_now(loop, &canceller.task);
    ASSERT_TRUE(victim.WaitDone());
    EXPECT_EQ(victim.canceled.load(), 1);
    EXPECT_EQ(victim.ran.load(), 0);
    kiv_event_loop_destroy(loop);
    EXPECT_EQ(victim.canceled.load(), 1) << "not cancelled a second time by the destruction";
}

TEST_F(EventLoopTest, StopTwiceAndStopBeforeRunDoNothingMoreAndTheLoopRunsAgain)
{
    RecordingLogger log;
    kiv_event_loop* loop = NewLoop();
    EXPECT_EQ(kiv_event_loop_stop(loop), KIV_OP_SUCCESS); // never ran: nothing happens
    // The signal count shows what each stop did: 0 after stopping a loop that never ran, 1 after
    // the first stop of a running loop, and still 1 after the second.
    EXPECT_EQ(log.Count(kSignalLine), 0u);

    ASSERT_EQ(kiv_event_loop_run(loop), KIV_OP_SUCCESS);
    EXPECT_EQ(kiv_event_loop_stop(loop), KIV_OP_SUCCESS);
    EXPECT_EQ(kiv_event_loop_stop(loop), KIV_OP_SUCCESS);
    EXPECT_EQ(log.Count(kSignalLine), 1u) << "the second stop finds the loop stopping already";
    // Stop only asks the loop to end. This wait has to come before the next run, so that the first
    // run's thread is gone by then.
    ASSERT_EQ(kiv_event_loop_wait_for_stop_completion(loop), KIV_OP_SUCCESS);
    EXPECT_FALSE(kiv_event_loop_thread_is_callers_thread(loop));

    ASSERT_EQ(kiv_event_loop_run(loop), KIV_OP_SUCCESS); // ready to run again
    CountingTask task(loop);
    kiv_event_loop_schedule_task_now(loop, &task.task);
    ASSERT_TRUE(task.WaitDone());
    EXPECT_EQ(task.ran.load(), 1);
    kiv_event_loop_destroy(loop);
}

TEST_F(EventLoopTest, DestroyRunsEveryPendingTaskOnceWithStatusCanceled)
{
    kiv_event_loop* loop = NewLoop();
    ASSERT_EQ(kiv_event_loop_run(loop), KIV_OP_SUCCESS);
    // Destruction has to find tasks in two places: this one has been pulled in and waits for its
    // time an hour ahead, while crossThread is added after the stop and has not been pulled in.
    CountingTask timed(loop);
    uint64_t now = 0;
    kiv_event_loop_current_clock_time(loop, &now);
    kiv_event_loop_schedule_task_future(loop, &timed.task, now + 3600 * KIV_NS_PER_SEC);
    CountingTask marker(loop); // pulled in the same batch, after the timed one: once it ran, the timed one waits
    kiv_event_loop_schedule_task_now(loop, &marker.task);
    ASSERT_TRUE(marker.WaitDone());

    kiv_event_loop_stop(loop);
    ASSERT_EQ(kiv_event_loop_wait_for_stop_completion(loop), KIV_OP_SUCCESS);
    CountingTask crossThread(loop); // the loop is stopped: it stays in the cross-thread list
    kiv_event_loop_schedule_task_now(loop, &crossThread.task);
    // No loop thread is left to pick the task up. This shows that the run counted further down
    // comes from the destruction and not from the schedule call.
    EXPECT_EQ(crossThread.ran.load() + crossThread.canceled.load(), 0);

    kiv_event_loop_destroy(loop);
    // The counters are read without WaitDone because the destroy call runs the cancelled tasks on
    // this thread before it returns.
    for (CountingTask* task : {&timed, &crossThread})
    {
        EXPECT_EQ(task->canceled.load(), 1);
        EXPECT_EQ(task->ran.load(), 0);
        EXPECT_TRUE(task->onLoopThread.load()) << "the destroying thread stands in for the loop's thread";
    }
}

// Counts the threads of this process whose name starts with the prefix.
size_t countThreadsNamed(const std::string& prefix, std::vector<std::string>* names = nullptr)
{
    return OvrinTest::CountThreadsWhere(
        [&](const std::string& in_name)
        {
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            if (in_name.rfind(prefix, 0) != 0)
                return false;
            // Names are appended and the vector is not cleared, so the polling loops pass null and
            // a single call afterwards collects the names.
            if (names != nullptr)
                names->push_back(in_name);
            return true;
        });
}

TEST_F(EventLoopTest, DestroyingALoopThatNeverRanLeavesTheUnjoinedThreadCountAlone)
{
    kiv_event_loop* never = NewLoop();
    kiv_event_loop_destroy(never);
    kiv_event_loop* waited = NewLoop();
    ASSERT_EQ(kiv_event_loop_run(waited), KIV_OP_SUCCESS);
    kiv_event_loop_stop(waited);
    ASSERT_EQ(kiv_event_loop_wait_for_stop_completion(waited), KIV_OP_SUCCESS);
    kiv_event_loop_destroy(waited); // joined already: not counted again

    // A count that went below zero would make the wait for managed threads wait for ever.
    auto joined = std::make_shared<std::promise<void>>();
    std::future<void> done = joined->get_future();
    // The join runs in a detached helper, so that a join that never returns fails the test after
    // ten seconds and does not hang it. The helper shares ownership of the promise, which
    // therefore outlives the test body if the helper comes late.
    std::thread(
        [joined]
        {
            kiv_thread_join_all_managed();
            joined->set_value();
        })
        .detach();
    EXPECT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST_F(EventLoopTest, DefaultLoopCountIsHalfTheProcessors)
{
    struct Case
    {
        uint16_t processors;
        uint16_t loops;
    };
    const Case cases[] = {
        {8, 4}, // even: half
        {3, 1}, // odd: rounded down
        {2, 1}, // the smallest count that is halved
        {1, 1}, // one processor keeps its loop
        {0, 0}, // no processor reported: no loop
    };
    for (const Case& c : cases)
        EXPECT_EQ(kiv_event_loop_group_default_loop_count(c.processors), c.loops) << "processors " << c.processors;
}

// Carries the group's shutdown notice to the waiting test. The promise accepts one value, so a
// second callback on the same flag would throw.
struct ShutdownFlag
{
    std::promise<void> called;
    static void Callback(void* user_data) { static_cast<ShutdownFlag*>(user_data)->called.set_value(); }
};

TEST_F(EventLoopTest, ADefaultGroupNamesItsLoopsAndShutsDownOnItsCleanUpThread)
{
    size_t expected = kiv_event_loop_group_default_loop_count(static_cast<uint16_t>(kiv_system_info_processor_count()));
    ShutdownFlag flag;
    kiv_shutdown_callback_options shutdown = {ShutdownFlag::Callback, &flag};
    // A loop count of 0 asks for the default, which is then compared with the count computed from
    // the processors.
    kiv_event_loop_group* group = kiv_event_loop_group_new_default(kiv_default_allocator(), 0, &shutdown);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(kiv_event_loop_group_get_loop_count(group), expected);

    std::vector<std::string> names;
    // Polls for at most 200 times 10 ms, about two seconds, and stops as soon as enough names are
    // visible.
    for (int attempt = 0; attempt < 200 && countThreadsNamed("KivEventLoop", nullptr) < expected; ++attempt)
        usleep(10 * 1000); // names are set by the threads themselves
    countThreadsNamed("KivEventLoop", &names);
    std::sort(names.begin(), names.end());
    std::vector<std::string> wanted;
    for (size_t i = 1; i <= expected; ++i)
        wanted.push_back("KivEventLoop " + std::to_string(i));
    // Both lists are sorted as text, which puts "KivEventLoop 10" before "KivEventLoop 2" in both.
    // The order in which the threads are found then does not matter.
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(names, wanted);

    kiv_event_loop* next = kiv_event_loop_group_get_next_loop(group);
    EXPECT_NE(next, nullptr);
    // Acquire adds a reference and returns the same pointer. Two releases must follow, one for
    // this reference and one for the group's creation, before the shutdown callback can come.
    EXPECT_EQ(kiv_event_loop_group_acquire(group), group);
    kiv_event_loop_group_release(group);
    kiv_event_loop_group_release(group);
    ASSERT_EQ(flag.called.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // The callback does not prove that the thread calling it has ended. The join does, so the
    // counts can be expected to be 0 afterwards.
    kiv_thread_join_all_managed();
    EXPECT_EQ(countThreadsNamed("KivEventLoop"), 0u);
    EXPECT_EQ(countThreadsNamed("EvntLoopCleanup"), 0u);
}

// Drops the group's last reference from a task on one of the group's own loops.
struct ReleaseFromLoop
{
    kiv_task task{};
    kiv_event_loop_group* group;
    static void Run(kiv_task*, void* arg, kiv_task_status)
    {
        // A thread cannot join itself, so the loop on which this runs has to be destroyed from
        // another thread.
        kiv_event_loop_group_release(static_cast<ReleaseFromLoop*>(arg)->group);
    }
};

TEST_F(EventLoopTest, TheLastReleaseMayComeFromALoopOfTheGroupItself)
{
    ShutdownFlag flag;
    kiv_shutdown_callback_options shutdown = {ShutdownFlag::Callback, &flag};
    kiv_event_loop_group* group = kiv_event_loop_group_new_default(kiv_default_allocator(), 2, &shutdown);
    ASSERT_NE(group, nullptr);
    ReleaseFromLoop releaser{{}, group};
    kiv_task_init(&releaser.task, ReleaseFromLoop::Run, &releaser, "release_from_loop");
    // Loop 0 drops the only reference; the test body makes no release of its own.
    kiv_event_loop_schedule_task_now(kiv_event_loop_group_get_loop_at(group, 0), &releaser.task);
    ASSERT_EQ(flag.called.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the clean-up thread destroyed every loop, the releasing one included";
    kiv_thread_join_all_managed();
    EXPECT_EQ(countThreadsNamed("KivEventLoop"), 0u);
}

TEST_F(EventLoopTest, AHundredthLoopIsNamedWithoutItsNumber)
{
    kiv_event_loop_group* group = kiv_event_loop_group_new_default(kiv_default_allocator(), 100, nullptr);
    ASSERT_NE(group, nullptr);
    std::vector<std::string> names;
    for (int attempt = 0; attempt < 300 && countThreadsNamed("KivEventLoop", nullptr) < 100; ++attempt)
        usleep(10 * 1000);
    countThreadsNamed("KivEventLoop", &names);
    // A Linux thread name holds 15 characters and the terminator. "KivEventLoop 99" has exactly 15
    // and fits; "KivEventLoop 100" would have 16, so that loop keeps the name without a number.
    EXPECT_EQ(std::count(names.begin(), names.end(), "KivEventLoop 99"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "KivEventLoop"), 1) << "the hundredth name would not fit";
    EXPECT_EQ(std::count(names.begin(), names.end(), "KivEventLoop 100"), 0);
    kiv_event_loop_group_release(group);
    // The group was given no shutdown callback, so this join is how the test learns that its
    // threads are gone.
    kiv_thread_join_all_managed();
    EXPECT_EQ(countThreadsNamed("KivEventLoop"), 0u);
}

TEST_F(EventLoopTest, TheLessLoadedOfTwoDrawnLoopsIsChosenAndTheSecondOnATie)
{
    // Put together by hand instead of through the constructor, so that no thread runs that could
    // overwrite the loads set by the cases.
    kiv_event_loop_group group{};
    group.allocator = kiv_default_allocator();
    ASSERT_EQ(kiv_array_list_init_dynamic(&group.event_loops, group.allocator, 2, sizeof(kiv_event_loop*)),
              KIV_OP_SUCCESS);
    kiv_event_loop* loops[2] = {NewLoop(), NewLoop()}; // never run: only the test writes their loads
    // The list's items are the loop pointers themselves, so push_back gets the address of a
    // pointer variable.
    for (kiv_event_loop* loop : loops)
        kiv_array_list_push_back(&group.event_loops, &loop);
    uint64_t now = 0;
    kiv_high_res_clock_get_ticks(&now);
    // Flush times are in whole seconds, so the tick count is cut down to seconds.
    const uint64_t second = now / KIV_NS_PER_SEC;

    struct Case
    {
        uint64_t load0, load1;
        uint64_t flush0, flush1; // next flush times in seconds
        uint32_t draw;           // low 16 bits: first pick, high 16 bits: second pick
        int chosen;
        const char* what;
    };
    // In 0x00010000 the low half is 0 and the high half 1: loop 0 is drawn first, loop 1 second.
    // 0x00000001 is the reverse. In 0x00030002 the halves are 2 and 3, which modulo 2 give loops 0
    // and 1. With a flush time 11 s back, loop 1's load of 9 counts as 0 and beats 5; at 9 s back
    // it counts in full and loses.
    const Case cases[] = {
        {5, 5, second, second, 0x00010000u, 1, "tie: the second pick (loop 1)"},
        {5, 5, second, second, 0x00000001u, 0, "tie: the second pick (loop 0)"},
        {3, 5, second, second, 0x00010000u, 0, "the first pick is less loaded"},
        {7, 5, second, second, 0x00010000u, 1, "the second pick is less loaded"},
        {5, 5, second, second, 0x00000000u, 0, "the same loop drawn twice"},
        {5, 9, second, second - 11, 0x00000001u, 1, "a publication older than 10 s counts as load 0"},
        {5, 9, second, second - 9, 0x00000001u, 0, "a publication 9 s old still counts"},
        {0, 0, second, second, 0x00030002u, 1, "picks are taken modulo the loop count"},
    };
    for (const Case& c : cases)
    {
        loops[0]->current_load_factor = c.load0;
        loops[1]->current_load_factor = c.load1;
        loops[0]->next_flush_time = c.flush0;
        loops[1]->next_flush_time = c.flush1;
        EXPECT_EQ(kiv_event_loop_group_choose_loop(&group, c.draw), loops[c.chosen]) << c.what;
    }
    // The hand-made group has no release to do this. The loops go first, while the list still
    // holds their pointers.
    for (kiv_event_loop* loop : loops)
        kiv_event_loop_destroy(loop);
    kiv_array_list_clean_up(&group.event_loops);

    // Picks are taken modulo the loop count, which is 0 here; the expected answer is a null loop.
    kiv_event_loop_group empty{};
    kiv_array_list_init_dynamic(&empty.event_loops, kiv_default_allocator(), 1, sizeof(kiv_event_loop*));
    EXPECT_EQ(kiv_event_loop_group_get_next_loop(&empty), nullptr);
    kiv_array_list_clean_up(&empty.event_loops);
}

// The bits of the first event a handle reports.
struct EventCatcher
{
    std::promise<int> first;
    std::atomic<int> calls{0};
    static void OnEvent(kiv_event_loop*, kiv_io_handle*, int events, void* user_data)
    {
        auto* self = static_cast<EventCatcher*>(user_data);
        // Later events only raise the count, because fulfilling the promise a second time would
        // throw.
        if (self->calls++ == 0)
            self->first.set_value(events);
    }
};

// Unsubscribes a handle on the loop thread and signals when done.
struct Unsubscriber
{
    kiv_task task{};
    kiv_event_loop* loop;
    kiv_io_handle* handle;
    std::promise<void> done;
    static void Run(kiv_task*, void* arg, kiv_task_status)
    {
        auto* self = static_cast<Unsubscriber*>(arg);
        kiv_event_loop_unsubscribe_from_io_events(self->loop, self->handle);
        // Signalled after the unsubscription has returned, so the test may then look at the handle
        // and close its descriptor.
        self->done.set_value();
    }
};

TEST_F(EventLoopTest, ReadinessIsReportedWithTheBitsOfTheHandlesState)
{
    // Each case prepares a descriptor pair before subscribing: epoll reports the state present at registration.
    enum Kind
    {
        PIPE,
        SOCKETS,
        REGULAR_FILE
    };
    struct Case
    {
        Kind kind;
        bool writeData;
        bool closePeer;
        int subscribe;
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {PIPE, false, true, KIV_IO_EVENT_TYPE_READABLE, KIV_IO_EVENT_TYPE_CLOSED,
         "pipe: end of file without data is closed only"},
        {PIPE, true, false, KIV_IO_EVENT_TYPE_READABLE, KIV_IO_EVENT_TYPE_READABLE, "pipe: data waiting"},
        {PIPE, true, true, KIV_IO_EVENT_TYPE_READABLE, KIV_IO_EVENT_TYPE_READABLE | KIV_IO_EVENT_TYPE_CLOSED,
         "pipe: data and then end of file"},
        {SOCKETS, false, true, KIV_IO_EVENT_TYPE_READABLE, KIV_IO_EVENT_TYPE_CLOSED,
         "socket: peer closed without data is closed only"},
        {SOCKETS, true, true, KIV_IO_EVENT_TYPE_READABLE, KIV_IO_EVENT_TYPE_READABLE | KIV_IO_EVENT_TYPE_CLOSED,
         "socket: data and then the peer's close"},
        {SOCKETS, false, false, KIV_IO_EVENT_TYPE_WRITABLE, KIV_IO_EVENT_TYPE_WRITABLE, "socket: room to write"},
        {REGULAR_FILE, false, false, KIV_IO_EVENT_TYPE_READABLE, KIV_IO_EVENT_TYPE_ERROR,
         "a descriptor epoll refuses: the owner hears the error bit"},
    };
    kiv_event_loop* loop = NewLoop();
    ASSERT_EQ(kiv_event_loop_run(loop), KIV_OP_SUCCESS);
    for (const Case& c : cases)
    {
        // -1 marks an end that is not open: the second one of a regular file, or a peer closed
        // early. The closing loop at the end of the case skips it.
        int fds[2] = {-1, -1};
        if (c.kind == PIPE)
        {
            ASSERT_EQ(pipe(fds), 0);
        }
        else if (c.kind == SOCKETS)
        {
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        }
        else
            fds[0] = open("/proc/self/exe", O_RDONLY);
        ASSERT_GE(fds[0], 0) << c.what;
        // The byte is written before the peer is closed, so it stays readable and the event has to
        // carry both bits.
        if (c.writeData)
        {
            ASSERT_EQ(write(fds[1], "x", 1), 1);
        }
        if (c.closePeer)
        {
            close(fds[1]);
            fds[1] = -1;
        }

        kiv_io_handle handle = {fds[0], nullptr};
        EventCatcher catcher;
        // Fetched once and kept, because both the wait and the later get need it and get_future
        // cannot be called twice.
        std::future<int> first = catcher.first.get_future();
        // Success is expected even for the regular file, which epoll_ctl refuses with EPERM. The
        // refusal reaches the owner as an event with the error bit.
        ASSERT_EQ(kiv_event_loop_subscribe_to_io_events(loop, &handle, c.subscribe, EventCatcher::OnEvent, &catcher),
                  KIV_OP_SUCCESS);
        ASSERT_EQ(first.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.what;
        EXPECT_EQ(first.get(), c.expected) << c.what;

        Unsubscriber unsubscriber{{}, loop, &handle, {}};
        kiv_task_init(&unsubscriber.task, Unsubscriber::Run, &unsubscriber, "unsubscriber");
        // The handle and the catcher live in this pass of the loop, so the test waits until the
        // loop's thread has let go of them before it closes the descriptors and goes on.
        kiv_event_loop_schedule_task_now(loop, &unsubscriber.task);
        ASSERT_EQ(unsubscriber.done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(handle.additional_data, nullptr);
        for (int fd : fds)
        {
            if (fd >= 0)
                close(fd);
        }
    }
    kiv_event_loop_destroy(loop);
}

TEST_F(EventLoopTest, EventsOfOneTickAreMergedIntoOneCallPerHandle)
{
    kiv_event_loop* loop = NewLoop();
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    kiv_io_handle handle = {fds[0], nullptr};
    EventCatcher catcher;
    std::future<int> first = catcher.first.get_future();
    // Subscribed before the loop runs: the first tick sees readable and writable together.
    ASSERT_EQ(kiv_event_loop_subscribe_to_io_events(loop, &handle,
                                                    KIV_IO_EVENT_TYPE_READABLE | KIV_IO_EVENT_TYPE_WRITABLE,
                                                    EventCatcher::OnEvent, &catcher),
              KIV_OP_SUCCESS);
    ASSERT_EQ(kiv_event_loop_run(loop), KIV_OP_SUCCESS);
    ASSERT_EQ(first.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(first.get(), KIV_IO_EVENT_TYPE_READABLE | KIV_IO_EVENT_TYPE_WRITABLE);
    kiv_event_loop_stop(loop);
    ASSERT_EQ(kiv_event_loop_wait_for_stop_completion(loop), KIV_OP_SUCCESS);
    // The byte is never read and the socket stays writable, so the single call also shows that an
    // unchanged state was not reported again before the stop.
    EXPECT_EQ(catcher.calls.load(), 1);
    // The loop has stopped and no unsubscribe task would run any more. This call frees what the
    // subscription attached to the handle, while the loop still exists.
    kiv_event_loop_free_io_event_resources(loop, &handle);
    EXPECT_EQ(handle.additional_data, nullptr);
    kiv_event_loop_destroy(loop);
    close(fds[0]);
    close(fds[1]);
}
} // namespace event_loop_test
