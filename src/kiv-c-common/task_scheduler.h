// The task scheduler of one event loop: tasks to run as soon as possible, in scheduling order, and tasks due at a
// time, run earliest first. It takes no locks; its owner's thread uses it.
#pragma once

#include "kiv-c-common/linked_list.h"
#include "kiv-c-common/priority_queue.h"

#include <stdint.h>

enum kiv_task_status : int
{
    KIV_TASK_STATUS_RUN_READY = 0,
    KIV_TASK_STATUS_CANCELED = 1,
};

struct kiv_task;
typedef void(kiv_task_fn)(kiv_task* task, void* arg, kiv_task_status status);

// The task's memory belongs to its owner; the scheduler only links it.
struct kiv_task
{
    kiv_task_fn* fn;
    void* arg;
    uint64_t timestamp; // in the units of the clock the owner schedules with
    kiv_linked_list_node node;
    kiv_priority_queue_node priority_queue_node;
    const char* type_tag; // the kind of task, for logs
    bool scheduled;       // set while it waits, cleared just before its function runs
};

struct kiv_task_scheduler
{
    kiv_allocator* alloc;
    kiv_priority_queue timed_queue; // task pointers by timestamp
    kiv_linked_list timed_list;     // sorted by timestamp; used only when the timed queue cannot grow
    kiv_linked_list asap_list;
};

// "<Running>", "<Canceled>" or "<Unknown>".
const char* kiv_task_status_to_c_str(kiv_task_status status);
void kiv_task_init(kiv_task* task, kiv_task_fn* fn, void* arg, const char* type_tag);
// Fails only when the timed queue cannot be made.
int kiv_task_scheduler_init(kiv_task_scheduler* scheduler, kiv_allocator* alloc);
// Runs every waiting task with status canceled, also those they schedule meanwhile, then releases the queue.
void kiv_task_scheduler_clean_up(kiv_task_scheduler* scheduler);
bool kiv_task_scheduler_is_valid(const kiv_task_scheduler* scheduler);
// True when a task waits: *next_task_time is 0 for an as-soon-as-possible task, else the earliest timestamp;
// false with UINT64_MAX when none waits.
bool kiv_task_scheduler_has_tasks(const kiv_task_scheduler* scheduler, uint64_t* next_task_time);
void kiv_task_scheduler_schedule_now(kiv_task_scheduler* scheduler, kiv_task* task);
// Never fails: when the timed queue cannot grow the task goes into the sorted timed list, after tasks of its time.
void kiv_task_scheduler_schedule_future(kiv_task_scheduler* scheduler, kiv_task* task, uint64_t time_to_run);
// Runs the tasks scheduled now before this call, then the timed ones due at current_time, earliest first. Tasks
// scheduled by these runs wait for the next call.
void kiv_task_scheduler_run_all(kiv_task_scheduler* scheduler, uint64_t current_time);
// Unlinks the task if it waits, then runs it with status canceled, also when it was not scheduled.
void kiv_task_scheduler_cancel_task(kiv_task_scheduler* scheduler, kiv_task* task);
