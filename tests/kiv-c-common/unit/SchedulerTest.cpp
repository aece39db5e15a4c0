// The priority queue, the task scheduler with its log lines, and the reference count.
#include "TestAllocator.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-common/priority_queue.h"
#include "kiv-c-common/ref_count.h"
#include "kiv-c-common/task_scheduler.h"

#include <stdarg.h>
#include <stdio.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A positive result means that `a` belongs after `b`, so the queue yields its smallest element
// first. Equal values give 0: 5 against 1 returns 1, while 1 against 1 returns 0.
int greaterThan(const void* a, const void* b)
{
    return *static_cast<const int*>(a) > *static_cast<const int*>(b) ? 1 : 0;
}

// Pops until a pop fails, which leaves the queue empty and ready for another use.
std::vector<int> drain(kiv_priority_queue* queue)
{
    std::vector<int> popped;
    int value = 0;
    while (kiv_priority_queue_pop(queue, &value) == KIV_OP_SUCCESS)
        popped.push_back(value);
    return popped;
}

TEST(RuntimePriorityQueue, PopsInOrderAndRemovesThroughANode)
{
    kiv_priority_queue queue;
    // An initial capacity of 0 makes the first push grow the storage.
    ASSERT_EQ(kiv_priority_queue_init_dynamic(&queue, kiv_default_allocator(), 0, sizeof(int), greaterThan),
              KIV_OP_SUCCESS);
    // The loop variable is reused for each value, so this relies on the queue copying the element
    // during the push. The null node asks for no tracking.
    for (int v : {5, 1, 4, 1, 3})
        kiv_priority_queue_push_ref(&queue, &v, nullptr);
    EXPECT_EQ(drain(&queue), (std::vector<int>{1, 1, 3, 4, 5}));

    // Each node follows the element pushed with it: the queue updates current_index whenever it
    // moves that element. The nodes therefore must stay at their addresses while their elements
    // are queued.
    kiv_priority_queue_node nodes[5];
    int values[5] = {5, 1, 4, 1, 3};
    for (int i = 0; i < 5; ++i)
    {
        kiv_priority_queue_node_init(&nodes[i]);
        kiv_priority_queue_push_ref(&queue, &values[i], &nodes[i]);
    }
    EXPECT_TRUE(kiv_priority_queue_is_valid(&queue));
    int removed = 0;
    ASSERT_EQ(kiv_priority_queue_remove(&queue, &removed, &nodes[2]), KIV_OP_SUCCESS); // the 4, from the middle
    EXPECT_EQ(removed, 4);
    EXPECT_EQ(nodes[2].current_index, SIZE_MAX);
    for (int i : {0, 1, 3, 4}) // every other node still names its element's index
    {
        void* top = nullptr;
        kiv_priority_queue_top(&queue, &top);
        // The top is element 0 of the queue's contiguous storage, so adding a node's index to it
        // reaches that node's element. For i = 0 this has to lead to the 5, wherever the heap has
        // put it.
        EXPECT_EQ(*(static_cast<int*>(top) + nodes[i].current_index), values[i]) << i;
    }
    EXPECT_EQ(drain(&queue), (std::vector<int>{1, 1, 3, 5}));
    // Popping resets a node just as removing does, so a node with SIZE_MAX is known to have no
    // element in the queue.
    for (const kiv_priority_queue_node& node : nodes)
        EXPECT_EQ(node.current_index, SIZE_MAX);

    kiv_reset_error();
    void* top = nullptr;
    EXPECT_EQ(kiv_priority_queue_top(&queue, &top), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_PRIORITY_QUEUE_EMPTY);
    EXPECT_EQ(kiv_priority_queue_remove(&queue, &removed, &nodes[0]), KIV_OP_ERR); // index all ones
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_PRIORITY_QUEUE_BAD_NODE);
    kiv_priority_queue_clean_up(&queue);
}

TEST(RuntimePriorityQueue, RemoveNeedsBackPointers)
{
    kiv_priority_queue queue;
    kiv_priority_queue_init_dynamic(&queue, kiv_default_allocator(), 2, sizeof(int), greaterThan);
    int value = 1;
    kiv_priority_queue_push_ref(&queue, &value, nullptr);
    // Index 0 would be in range, as the queue holds one element. The removal is still refused,
    // because that element was pushed without a node and the queue has no back pointer to match.
    kiv_priority_queue_node stale = {0};
    kiv_reset_error();
    EXPECT_EQ(kiv_priority_queue_remove(&queue, &value, &stale), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_PRIORITY_QUEUE_BAD_NODE);
    EXPECT_TRUE(kiv_priority_queue_is_valid(&queue));
    kiv_priority_queue_clean_up(&queue);
}

// Tasks record "name:status" when they run; a task may schedule another from its run.
struct RecordedTask
{
    // The scheduler links this member by address, so the record must not move while its task is
    // scheduled.
    kiv_task task;
    std::string name;
    // The log and the scheduler belong to the fixture; the record just borrows them.
    std::vector<std::string>* log;
    kiv_task_scheduler* scheduler;
    RecordedTask* then_now = nullptr; // scheduled now from inside this task's run
};

// Called both for a run and for a cancellation. The status is written as a number, so task "first"
// gives "first:0" when run and "now" gives "now:1" when canceled.
void recordRun(kiv_task*, void* arg, kiv_task_status status)
{
    auto* self = static_cast<RecordedTask*>(arg);
    self->log->push_back(self->name + ":" + std::to_string(status));
    if (self->then_now != nullptr)
    {
        // Done after the log entry, so the follow-up task comes later in the record. The pointer
        // is then cleared, so that a further run or cancellation does not schedule the same task
        // again.
        kiv_task_scheduler_schedule_now(self->scheduler, &self->then_now->task);
        self->then_now = nullptr;
    }
}

class RuntimeTaskScheduler : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(kiv_task_scheduler_init(&scheduler, kiv_default_allocator()), KIV_OP_SUCCESS); }
    // Tasks still scheduled are canceled here, which calls recordRun. That works because the
    // records and the `ran` vector are destroyed with the fixture, after TearDown.
    void TearDown() override { kiv_task_scheduler_clean_up(&scheduler); }
    RecordedTask& task(const std::string& name)
    {
        // Allocated on its own, so its address stays the same when the `owned` vector grows; both
        // the scheduler and the task's argument point to it.
        RecordedTask* t = new RecordedTask{{}, name, &ran, &scheduler};
        owned.emplace_back(t);
        // The record itself is the callback's argument, and "test" is the type name that appears
        // in the scheduler's log lines.
        kiv_task_init(&t->task, recordRun, t, "test");
        return *t;
    }

    kiv_task_scheduler scheduler;
    std::vector<std::string> ran;
    std::vector<std::unique_ptr<RecordedTask>> owned;
};

TEST_F(RuntimeTaskScheduler, RunsNowTasksInOrderThenDueTimedTasksEarliestFirst)
{
    RecordedTask &late = task("late"), &early = task("early"), &due = task("due"), &future = task("future");
    RecordedTask &first = task("first"), &second = task("second"), &inner = task("inner");
    // The times are given out of order, 30 before 10, so the expected run order comes from the
    // queue and not from the calls.
    kiv_task_scheduler_schedule_future(&scheduler, &late.task, 30);
    kiv_task_scheduler_schedule_future(&scheduler, &early.task, 10);
    kiv_task_scheduler_schedule_future(&scheduler, &due.task, 50); // due exactly at the run's time
    kiv_task_scheduler_schedule_future(&scheduler, &future.task, 51);
    first.then_now = &inner; // scheduled during the run: waits for the next one
    kiv_task_scheduler_schedule_now(&scheduler, &first.task);
    kiv_task_scheduler_schedule_now(&scheduler, &second.task);
    // Starts at a value the scheduler would not report here, which shows that the call writes it.
    uint64_t next = 99;
    EXPECT_TRUE(kiv_task_scheduler_has_tasks(&scheduler, &next));
    // A task waiting to run now makes the next time 0, ahead of the timed task at 10.
    EXPECT_EQ(next, 0u);

    kiv_task_scheduler_run_all(&scheduler, 50);
    EXPECT_EQ(ran, (std::vector<std::string>{"first:0", "second:0", "early:0", "late:0", "due:0"}));
    EXPECT_FALSE(first.task.scheduled);
    EXPECT_TRUE(inner.task.scheduled);
    // The same time again is enough for `inner`: what held it back was the pass it was scheduled
    // in, not the clock.
    kiv_task_scheduler_run_all(&scheduler, 50);
    EXPECT_EQ(ran.back(), "inner:0");
    EXPECT_TRUE(kiv_task_scheduler_has_tasks(&scheduler, &next));
    EXPECT_EQ(next, 51u); // the one not yet due
    kiv_task_scheduler_run_all(&scheduler, 51);
    EXPECT_EQ(ran.back(), "future:0");
    EXPECT_FALSE(kiv_task_scheduler_has_tasks(&scheduler, &next));
    // With nothing scheduled the next time is the largest value, so a caller taking the minimum of
    // several times needs no special case.
    EXPECT_EQ(next, UINT64_MAX);
}

TEST_F(RuntimeTaskScheduler, CancelRunsTheTaskWithCanceledStatusEachTime)
{
    RecordedTask& timed = task("timed");
    kiv_task_scheduler_schedule_future(&scheduler, &timed.task, 100);
    // Canceling calls the task's function at once with status 1, without waiting for a run_all.
    kiv_task_scheduler_cancel_task(&scheduler, &timed.task);
    // The time pointer may be null when the caller needs just the yes or no.
    EXPECT_FALSE(kiv_task_scheduler_has_tasks(&scheduler, nullptr)); // removed from the timed queue
    kiv_task_scheduler_cancel_task(&scheduler, &timed.task);         // again: it runs again
    EXPECT_EQ(ran, (std::vector<std::string>{"timed:1", "timed:1"}));

    RecordedTask& now = task("now");
    kiv_task_scheduler_schedule_now(&scheduler, &now.task);
    kiv_task_scheduler_cancel_task(&scheduler, &now.task);
    kiv_task_scheduler_run_all(&scheduler, 1000);
    EXPECT_EQ(ran.back(), "now:1"); // unlinked, so not run again
    // Two entries from canceling `timed` twice and one from `now`; the run at time 1000 added
    // none.
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(RuntimeTaskScheduler, CleanUpCancelsEveryTaskIncludingThoseScheduledWhileCanceling)
{
    RecordedTask &timed = task("timed"), &now = task("now"), &spawned = task("spawned");
    now.then_now = &spawned;
    kiv_task_scheduler_schedule_future(&scheduler, &timed.task, 5);
    kiv_task_scheduler_schedule_now(&scheduler, &now.task);
    kiv_task_scheduler_clean_up(&scheduler);
    // The immediate task is canceled before the timed one. Canceling `now` schedules `spawned`,
    // which clean-up then has to find in a further pass, so it comes last.
    EXPECT_EQ(ran, (std::vector<std::string>{"now:1", "timed:1", "spawned:1"}));
    // TearDown cleans up once more, so the scheduler has to be initialized again first.
    kiv_task_scheduler_init(&scheduler, kiv_default_allocator());
}

TEST_F(RuntimeTaskScheduler, TimedListTakesTasksTheQueueCannotHold)
{
    // The queue's storage holds 7 tasks; once it has no allocator it cannot grow, so later tasks go to the sorted
    // list, where equal times keep their scheduling order.
    const int times[] = {70, 20, 60, 30, 50, 40, 10, 35, 15, 35, 80};
    // Kept so that it can be put back once the growth test is done.
    kiv_allocator* alloc = scheduler.timed_queue.container.alloc;
    for (int i = 0; i < 11; ++i)
    {
        // The index after the # tells the two tasks at time 35 apart.
        RecordedTask& t = task("t" + std::to_string(times[i]) + "#" + std::to_string(i));
        kiv_task_scheduler_schedule_future(&scheduler, &t.task, static_cast<uint64_t>(times[i]));
        // Cleared after a schedule call, so the first task still goes in with the allocator
        // present and the later ones without it.
        scheduler.timed_queue.container.alloc = nullptr;
    }
    EXPECT_EQ(kiv_priority_queue_size(&scheduler.timed_queue), 7u);
    kiv_task_scheduler_run_all(&scheduler, 60);
    // The run merges both containers by time: 15 and the two 35s come from the list, between tasks
    // from the queue. The 35 scheduled at index 7 runs before the one at index 9. Tasks at 70 and
    // 80 are not due at 60.
    EXPECT_EQ(ran, (std::vector<std::string>{"t10#6:0", "t15#8:0", "t20#1:0", "t30#3:0", "t35#7:0", "t35#9:0",
                                             "t40#5:0", "t50#4:0", "t60#2:0"}));
    // Must precede TearDown, which cancels the two remaining tasks and releases the queue's
    // storage through this allocator.
    scheduler.timed_queue.container.alloc = alloc;
}

TEST_F(RuntimeTaskScheduler, LogsAtTraceLevelOnly)
{
    struct Recorder
    {
        static int log(kiv_logger* logger, kiv_log_level, kiv_log_subject_t subject, const char* format, ...)
        {
            char line[256];
            va_list args;
            va_start(args, format);
            vsnprintf(line, sizeof(line), format, args);
            va_end(args);
            static_cast<std::vector<std::string>*>(logger->p_impl)->push_back(std::to_string(subject) + " " + line);
            return 0;
        }
        // Trace is let through for every subject; a lower threshold would leave the scheduler's
        // lines out.
        static kiv_log_level level(kiv_logger*, kiv_log_subject_t) { return KIV_LL_TRACE; }
        static void cleanUp(kiv_logger*) {}
    };
    std::vector<std::string> lines;
    kiv_logger_vtable vtable = {Recorder::log, Recorder::level, Recorder::cleanUp, nullptr};
    // Here p_impl is the vector itself, so log() can append without a recorder object.
    kiv_logger logger = {&vtable, nullptr, &lines};
    kiv_logger_set(&logger);
    RecordedTask& t = task("t");
    kiv_task_scheduler_schedule_now(&scheduler, &t.task);
    kiv_task_scheduler_run_all(&scheduler, 0);
    // A task that has run may be scheduled again, this time by the timed path, and time 7 is due
    // in a run at exactly 7.
    kiv_task_scheduler_schedule_future(&scheduler, &t.task, 7);
    kiv_task_scheduler_run_all(&scheduler, 7);
    // The logger, its vtable and the vector are locals, while TearDown uses the scheduler after
    // they are gone. Resetting here keeps the facade from holding a dangling pointer.
    kiv_logger_set(nullptr);
    char id[32];
    // The task's address differs between runs, so the expected prefix is formatted with the same
    // %p as the log lines.
    snprintf(id, sizeof(id), "%p", static_cast<void*>(&t.task));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         std::string("1 id=") + id + ": Scheduling test task for immediate execution",
                         std::string("1 id=") + id + ": Running test task with <Running> status",
                         std::string("1 id=") + id + ": Scheduling test task for future execution at time 7",
                         std::string("1 id=") + id + ": Running test task with <Running> status",
                     }));
    // A status outside the named values gets a fixed text instead of a lookup with a bad index.
    EXPECT_STREQ(kiv_task_status_to_c_str(static_cast<kiv_task_status>(7)), "<Unknown>");
}

TEST(RuntimeRefCount, CallbackRunsOnceAtZero)
{
    struct Counter
    {
        static void onZero(void* object) { ++*static_cast<int*>(object); }
    };
    int zeroes = 0;
    kiv_ref_count ref;
    // The count starts at 1 for the creator: acquire makes it 2, and the two releases bring it to
    // 1 and then 0.
    kiv_ref_count_init(&ref, &zeroes, Counter::onZero);
    // Acquire returns the object given at initialization, so a caller can take the reference and
    // the pointer in one step.
    EXPECT_EQ(kiv_ref_count_acquire(&ref), &zeroes);
    EXPECT_EQ(kiv_ref_count_release(&ref), 1u);
    EXPECT_EQ(zeroes, 0);
    // The callback runs inside this release, before it returns 0, so its effect can be checked
    // right after.
    EXPECT_EQ(kiv_ref_count_release(&ref), 0u);
    EXPECT_EQ(zeroes, 1);
}
} // namespace
