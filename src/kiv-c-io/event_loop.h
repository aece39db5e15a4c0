// Event loops (one thread each, running scheduled tasks and reporting I/O readiness) and groups of them.
#pragma once

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/ref_count.h"
#include "kiv-c-common/task_scheduler.h"
#include "kiv-c-common/thread.h"

#include <atomic>
#include <stdint.h>

struct kiv_event_loop;

// Writes the current time in nanoseconds; KIV_OP_SUCCESS or an error.
typedef int(kiv_io_clock_fn)(uint64_t* timestamp);

// An I/O handle: the descriptor and, while it is subscribed, the loop's data for it.
struct kiv_io_handle
{
    int fd;
    void* additional_data;
};

// Event bits passed to an I/O handle's owner; several may be set at once.
enum kiv_io_event_type
{
    KIV_IO_EVENT_TYPE_READABLE = 1,
    KIV_IO_EVENT_TYPE_WRITABLE = 2,
    KIV_IO_EVENT_TYPE_REMOTE_HANG_UP = 4, // never produced here
    KIV_IO_EVENT_TYPE_CLOSED = 8,
    KIV_IO_EVENT_TYPE_ERROR = 16,
};

typedef void(kiv_event_loop_on_event_fn)(kiv_event_loop* event_loop, kiv_io_handle* handle, int events,
                                         void* user_data);

// In slot order.
struct kiv_event_loop_vtable
{
    void (*destroy)(kiv_event_loop* event_loop);
    int (*run)(kiv_event_loop* event_loop);
    int (*stop)(kiv_event_loop* event_loop);
    int (*wait_for_stop_completion)(kiv_event_loop* event_loop);
    void (*schedule_task_now)(kiv_event_loop* event_loop, kiv_task* task);
    void (*schedule_task_future)(kiv_event_loop* event_loop, kiv_task* task, uint64_t run_at_nanos);
    void (*cancel_task)(kiv_event_loop* event_loop, kiv_task* task);
    int (*subscribe_to_io_events)(kiv_event_loop* event_loop, kiv_io_handle* handle, int events,
                                  kiv_event_loop_on_event_fn* on_event, void* user_data);
    int (*unsubscribe_from_io_events)(kiv_event_loop* event_loop, kiv_io_handle* handle);
    void (*free_io_event_resources)(void* handle_data);
    bool (*is_on_callers_thread)(kiv_event_loop* event_loop);
};

struct kiv_event_loop
{
    const kiv_event_loop_vtable* vtable;
    kiv_allocator* alloc;
    kiv_io_clock_fn* clock;
    kiv_hash_table local_data;                 // keyed by address; values are kiv_event_loop_local_object records
    std::atomic<uint64_t> current_load_factor; // nanoseconds busy in the last published second
    uint64_t latest_tick_start;                // 0 between ticks
    uint64_t current_tick_latency_sum;
    std::atomic<uint64_t> next_flush_time; // seconds
    void* impl_data;
};

// A loop-local object: removing it from local_data calls on_object_removed when set.
struct kiv_event_loop_local_object
{
    const void* key;
    void* object;
    void (*on_object_removed)(kiv_event_loop_local_object* object);
};

struct kiv_event_loop_options
{
    kiv_io_clock_fn* clock;
    const kiv_thread_options* thread_options; // null: the default thread options
};

struct kiv_shutdown_callback_options
{
    void (*shutdown_callback_fn)(void* user_data);
    void* shutdown_callback_user_data;
};

struct kiv_event_loop_group
{
    kiv_allocator* allocator;
    kiv_array_list event_loops; // kiv_event_loop pointers
    kiv_ref_count ref_count;
    kiv_shutdown_callback_options shutdown_options;
};

// A loop ready to run, or null with the runtime error set (KIV_ERROR_SYS_CALL_FAILURE when the kernel queue or the
// wake-up pipe cannot be made).
kiv_event_loop* kiv_event_loop_new_default_with_options(kiv_allocator* alloc, const kiv_event_loop_options* options);
int kiv_event_loop_init_base(kiv_event_loop* event_loop, kiv_allocator* alloc, kiv_io_clock_fn* clock);
void kiv_event_loop_clean_up_base(kiv_event_loop* event_loop);
void kiv_event_loop_register_tick_start(kiv_event_loop* event_loop);
void kiv_event_loop_register_tick_end(kiv_event_loop* event_loop);
// The busy nanoseconds last published, or 0 when the publication is more than 10 seconds old.
uint64_t kiv_event_loop_get_load_factor(kiv_event_loop* event_loop);

// Forwarders to the operations table.
void kiv_event_loop_destroy(kiv_event_loop* event_loop);
int kiv_event_loop_run(kiv_event_loop* event_loop);
int kiv_event_loop_stop(kiv_event_loop* event_loop);
int kiv_event_loop_wait_for_stop_completion(kiv_event_loop* event_loop);
void kiv_event_loop_schedule_task_now(kiv_event_loop* event_loop, kiv_task* task);
void kiv_event_loop_schedule_task_future(kiv_event_loop* event_loop, kiv_task* task, uint64_t run_at_nanos);
// On the loop's thread only: the task runs at once with status canceled.
void kiv_event_loop_cancel_task(kiv_event_loop* event_loop, kiv_task* task);
int kiv_event_loop_subscribe_to_io_events(kiv_event_loop* event_loop, kiv_io_handle* handle, int events,
                                          kiv_event_loop_on_event_fn* on_event, void* user_data);
int kiv_event_loop_unsubscribe_from_io_events(kiv_event_loop* event_loop, kiv_io_handle* handle);
void kiv_event_loop_free_io_event_resources(kiv_event_loop* event_loop, kiv_io_handle* handle);
bool kiv_event_loop_thread_is_callers_thread(kiv_event_loop* event_loop);
int kiv_event_loop_current_clock_time(kiv_event_loop* event_loop, uint64_t* time_nanos);

// Waits for at most 100 events for at most timeout_ms; returns the kernel's event count (-1 on failure).
int kiv_event_loop_listen_for_io_events(int queue_fd, void* events, int timeout_ms);
// A pipe whose two ends are non-blocking and close-on-exec; KIV_ERROR_SYS_CALL_FAILURE on failure, nothing left open.
int kiv_open_nonblocking_posix_pipe(int pipe_fds[2]);

// The number of loops of a group made with max_threads 0 on a machine with this many processors.
uint16_t kiv_event_loop_group_default_loop_count(uint16_t processor_count);
// A group of running loops named "KivEventLoop 1" onward (max_threads 0: the default count), with one reference; null
// with the runtime error set when a loop cannot be made or started, and then no loop is left running.
kiv_event_loop_group* kiv_event_loop_group_new_default(kiv_allocator* alloc, uint16_t max_threads,
                                                       const kiv_shutdown_callback_options* shutdown_options);
// Null passes through.
kiv_event_loop_group* kiv_event_loop_group_acquire(kiv_event_loop_group* el_group);
// Null is ignored. The last release destroys the loops on the managed thread "EvntLoopCleanup", then frees the group
// and calls the shutdown callback.
void kiv_event_loop_group_release(kiv_event_loop_group* el_group);
size_t kiv_event_loop_group_get_loop_count(kiv_event_loop_group* el_group);
kiv_event_loop* kiv_event_loop_group_get_loop_at(kiv_event_loop_group* el_group, size_t index);
// The less loaded of two loops drawn at random (the second on a tie); null for a group without loops.
kiv_event_loop* kiv_event_loop_group_get_next_loop(kiv_event_loop_group* el_group);
// The choice for one random draw: its low 16 bits pick the first loop, its high 16 bits the second.
kiv_event_loop* kiv_event_loop_group_choose_loop(kiv_event_loop_group* el_group, uint32_t random_draw);
