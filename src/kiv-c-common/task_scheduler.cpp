// The task scheduler: the as-soon-as-possible list, the timed queue and its fall-back list, and the run order.
#include "kiv-c-common/task_scheduler.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"

#include <string.h>

namespace
{
// Keeps waiting tasks in three places: a list for immediate ones, a priority queue for timed ones,
// and a sorted list for timed ones the queue could not take. run_due gathers what is due into a
// local batch and then calls the task functions; the normal run and the clean-up both go through
// it and differ only in the time and status they pass. A task is linked through its own fields, so
// it can wait in one place at a time, and cancelling reads those fields to learn which.
constexpr size_t kInitialTimedQueueSize = 7;

kiv_task* task_of(kiv_linked_list_node* node)
{
    return KIV_CONTAINER_OF(node, kiv_task, node);
}

// The queue's elements are task pointers, so a and b point to pointers. The timestamps are
// compared, not subtracted, because a uint64_t difference does not fit an int.
int timestamp_compare(const void* a, const void* b)
{
    const kiv_task* task_a = *static_cast<kiv_task* const*>(a);
    const kiv_task* task_b = *static_cast<kiv_task* const*>(b);
    return task_a->timestamp > task_b->timestamp ? 1 : 0;
}

// The timed queue's earliest task, or null.
kiv_task* queue_top(const kiv_task_scheduler* scheduler)
{
    void* top = nullptr;
    if (kiv_priority_queue_size(&scheduler->timed_queue) == 0 ||
        kiv_priority_queue_top(&scheduler->timed_queue, &top) != KIV_OP_SUCCESS)
        return nullptr;
    // top is the address of the queue's slot, not the task, hence the second dereference.
    return *static_cast<kiv_task**>(top);
}

void run_task(kiv_task* task, kiv_task_status status)
{
    KIV_LOGF_TRACE(KIV_LS_COMMON_TASK_SCHEDULER, "id=%p: Running %s task with %s status", static_cast<void*>(task),
                   task->type_tag, kiv_task_status_to_c_str(status));
    // Cleared before the call because the function may schedule the same task again, which sets
    // the flag. Nothing touches the task after the call, so the function may also release it.
    task->scheduled = false;
    task->fn(task, task->arg, status);
}

void run_due(kiv_task_scheduler* scheduler, uint64_t current_time, kiv_task_status status)
{
    // Task functions schedule into the scheduler's own lists, never into this one, so a task that
    // reschedules itself for now cannot keep this call running forever.
    kiv_linked_list running;
    kiv_linked_list_init(&running);
    kiv_linked_list_move_all_back(&scheduler->asap_list, &running);

    // Merges two sorted sources. With 10 and 30 in the list, 20 and 30 in the queue and
    // current_time 30, the batch gets 10, 20, the list's 30, then the queue's 30 from the loop
    // below; on a tie the list goes first.
    while (kiv_linked_list_node* front = kiv_linked_list_front(&scheduler->timed_list))
    {
        kiv_task* listed = task_of(front);
        // The list is sorted, so nothing behind this task is due either. The queue may still hold
        // due tasks, which the next loop takes.
        if (listed->timestamp > current_time)
            break;
        kiv_task* queued = queue_top(scheduler);
        if (queued != nullptr && queued->timestamp <= current_time && queued->timestamp < listed->timestamp)
        {
            kiv_priority_queue_pop(&scheduler->timed_queue, &queued);
            // From here the task is found through its list node, so an earlier task of the batch
            // can still cancel it.
            kiv_linked_list_push_back(&running, &queued->node);
        }
        else
        {
            kiv_linked_list_remove(front);
            kiv_linked_list_push_back(&running, front);
        }
    }
    for (kiv_task* queued = queue_top(scheduler); queued != nullptr && queued->timestamp <= current_time;
         queued = queue_top(scheduler))
    {
        kiv_priority_queue_pop(&scheduler->timed_queue, &queued);
        kiv_linked_list_push_back(&running, &queued->node);
    }

    // The front is read afresh each round, since the function just run may have cancelled other
    // members of the batch.
    while (kiv_linked_list_node* next = kiv_linked_list_front(&running))
    {
        kiv_linked_list_remove(next);
        run_task(task_of(next), status);
    }
}
} // namespace

const char* kiv_task_status_to_c_str(kiv_task_status status)
{
    switch (status)
    {
    case KIV_TASK_STATUS_RUN_READY:
        return "<Running>";
    case KIV_TASK_STATUS_CANCELED:
        return "<Canceled>";
    default:
        return "<Unknown>";
    }
}

// Zeroing leaves the node unlinked and scheduled false, the state cancel_task reads as not
// waiting. Calling this on a waiting task would lose its links.
void kiv_task_init(kiv_task* task, kiv_task_fn* fn, void* arg, const char* type_tag)
{
    *task = kiv_task{};
    task->fn = fn;
    task->arg = arg;
    task->type_tag = type_tag;
}

int kiv_task_scheduler_init(kiv_task_scheduler* scheduler, kiv_allocator* alloc)
{
    memset(static_cast<void*>(scheduler), 0, sizeof(*scheduler));
    if (kiv_priority_queue_init_dynamic(&scheduler->timed_queue, alloc, kInitialTimedQueueSize, sizeof(kiv_task*),
                                        timestamp_compare) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    // Set only once the queue exists, so a scheduler whose init failed does not count as valid.
    scheduler->alloc = alloc;
    kiv_linked_list_init(&scheduler->timed_list);
    kiv_linked_list_init(&scheduler->asap_list);
    return KIV_OP_SUCCESS;
}

bool kiv_task_scheduler_is_valid(const kiv_task_scheduler* scheduler)
{
    return scheduler != nullptr && scheduler->alloc != nullptr &&
           kiv_priority_queue_is_valid(&scheduler->timed_queue) && kiv_linked_list_is_valid(&scheduler->timed_list) &&
           kiv_linked_list_is_valid(&scheduler->asap_list);
}

void kiv_task_scheduler_clean_up(kiv_task_scheduler* scheduler)
{
    if (kiv_task_scheduler_is_valid(scheduler))
    {
        // UINT64_MAX makes every timestamp due. The loop ends only when cancelled tasks stop
        // scheduling new ones, so a task function must not reschedule unconditionally.
        while (kiv_task_scheduler_has_tasks(scheduler, nullptr))
            run_due(scheduler, UINT64_MAX, KIV_TASK_STATUS_CANCELED);
    }
    // Released last, because the functions run above may still push timed tasks.
    kiv_priority_queue_clean_up(&scheduler->timed_queue);
    memset(static_cast<void*>(scheduler), 0, sizeof(*scheduler));
}

bool kiv_task_scheduler_has_tasks(const kiv_task_scheduler* scheduler, uint64_t* next_task_time)
{
    uint64_t next = UINT64_MAX;
    bool has = false;
    if (!kiv_linked_list_empty(&scheduler->asap_list))
    {
        next = 0;
        has = true;
    }
    else
    {
        if (kiv_linked_list_node* front = kiv_linked_list_front(&scheduler->timed_list))
        {
            next = task_of(front)->timestamp;
            has = true;
        }
        if (kiv_task* queued = queue_top(scheduler))
        {
            // The earlier of both sources wins: 40 in the list and 25 in the queue give 25.
            next = queued->timestamp < next ? queued->timestamp : next;
            has = true;
        }
    }
    if (next_task_time != nullptr)
        *next_task_time = next;
    return has;
}

void kiv_task_scheduler_schedule_now(kiv_task_scheduler* scheduler, kiv_task* task)
{
    KIV_LOGF_TRACE(KIV_LS_COMMON_TASK_SCHEDULER, "id=%p: Scheduling %s task for immediate execution",
                   static_cast<void*>(task), task->type_tag);
    // Both links are reset without being looked at, so the task must not be waiting when it is
    // scheduled.
    task->priority_queue_node.current_index = SIZE_MAX;
    task->node = kiv_linked_list_node{};
    task->timestamp = 0;
    kiv_linked_list_push_back(&scheduler->asap_list, &task->node);
    task->scheduled = true;
}

void kiv_task_scheduler_schedule_future(kiv_task_scheduler* scheduler, kiv_task* task, uint64_t time_to_run)
{
    KIV_LOGF_TRACE(KIV_LS_COMMON_TASK_SCHEDULER, "id=%p: Scheduling %s task for future execution at time %llu",
                   static_cast<void*>(task), task->type_tag, static_cast<unsigned long long>(time_to_run));
    // Must precede the push, because the queue's comparison reads the timestamp.
    task->timestamp = time_to_run;
    task->priority_queue_node.current_index = SIZE_MAX;
    task->node = kiv_linked_list_node{};
    if (kiv_priority_queue_push_ref(&scheduler->timed_queue, &task, &task->priority_queue_node) != KIV_OP_SUCCESS)
    {
        kiv_linked_list_node* later = scheduler->timed_list.head.next;
        // The tail is tested first because it is not inside a task. Adding 20 to 10, 20, 30 stops
        // at 30 and inserts before it.
        while (later != &scheduler->timed_list.tail && task_of(later)->timestamp <= time_to_run)
            later = later->next;
        kiv_linked_list_insert_before(later, &task->node);
    }
    task->scheduled = true;
}

void kiv_task_scheduler_run_all(kiv_task_scheduler* scheduler, uint64_t current_time)
{
    run_due(scheduler, current_time, KIV_TASK_STATUS_RUN_READY);
}

void kiv_task_scheduler_cancel_task(kiv_task_scheduler* scheduler, kiv_task* task)
{
    // A linked node means one of the lists or a batch being run; an unlinked but scheduled task is
    // in the priority queue.
    if (task->node.next != nullptr)
        kiv_linked_list_remove(&task->node);
    else if (task->scheduled)
    {
        kiv_task* removed = nullptr;
        kiv_priority_queue_remove(&scheduler->timed_queue, &removed, &task->priority_queue_node);
    }
    run_task(task, KIV_TASK_STATUS_CANCELED);
}
