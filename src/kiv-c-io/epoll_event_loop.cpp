// The event loop over edge-triggered epoll, woken from other threads through a non-blocking pipe.
#include "kiv-c-io/event_loop.h"

#include "kiv-c-cal/cal.h"
#include "kiv-c-common/clock.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/linked_list.h"
#include "kiv-c-common/mutex.h"
#include "kiv-c-io/io.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
// Runs one thread per event loop that waits in epoll, calls the handlers of ready descriptors and
// then runs due tasks. Work from other threads goes into a mutex-guarded list, and a byte token in
// a pipe wakes the loop, which moves the list into its own scheduler. Scheduler and handle records
// are touched without a lock because they belong to the loop thread. Subscribing and freeing a
// handle's record are tasks too, so they happen after the handlers of a tick. A loop is created,
// run, stopped, waited for and destroyed in that order; destroying also stops and joins a loop
// that is still running.
constexpr int kMaxEvents = 100;
constexpr int kDefaultTimeoutSeconds = 100;
// Only the arrival of the token matters: the reader discards the value without comparing it.
constexpr uint32_t kWakeUpToken = 0xC0FFEE;

// Two copies of this state exist in each loop. A stop request changes the copy under the mutex,
// and the loop thread later carries it over to the copy that its main loop tests.
enum event_thread_state
{
    EVENT_THREAD_STATE_READY_TO_RUN = 0,
    EVENT_THREAD_STATE_RUNNING = 1,
    EVENT_THREAD_STATE_STOPPING = 2,
};

// A handle stays in SUBSCRIBING until epoll accepts it, also when registration fails. Handlers are
// called, and the epoll registration is removed, only in SUBSCRIBED.
enum handle_state
{
    HANDLE_STATE_SUBSCRIBING = 0,
    HANDLE_STATE_SUBSCRIBED = 1,
    HANDLE_STATE_UNSUBSCRIBED = 2,
};

struct epoll_loop
{
    kiv_thread thread_created_on;
    pthread_t thread_joined_to;
    // Null while no thread acts as the loop's thread. It is atomic because other threads read it
    // to decide between direct and cross-thread scheduling.
    std::atomic<pthread_t*> running_thread_id;
    pthread_t running_thread_storage; // what running_thread_id points at while the loop thread runs
    int epoll_fd;
    int cross_thread_signal_pipe[2]; // read end, write end
    // Everything in this block is shared with other threads; while the loop thread runs, it is
    // accessed under the mutex.
    struct
    {
        kiv_mutex mutex;
        // True from the moment a wake-up is requested until the loop takes the list, so that a
        // burst of requests costs one pipe write.
        bool thread_signaled;
        kiv_linked_list tasks_to_schedule;
        event_thread_state state;
    } cross_thread_data;
    // Owned by the loop thread and used without a lock; s_destroy takes it over once that thread
    // has been joined.
    struct
    {
        kiv_task_scheduler scheduler;
        int connected_handle_count;
        event_thread_state state;
    } thread_data;
    kiv_thread_options thread_options;
};

// The record behind one subscription. epoll carries its address as event data, so it must outlive
// both the registration and the tick in which its last event was reported.
struct handle_data
{
    kiv_io_handle* owner;
    kiv_event_loop* event_loop;
    kiv_event_loop_on_event_fn* on_event;
    void* on_event_user_data;
    uint32_t events_subscribed;
    // Bits collected for the current tick. Zero also means that the record is not yet linked into
    // this tick's list, so it has to be reset after dispatch.
    uint32_t events_this_loop;
    handle_state state;
    kiv_task subscribe_task;
    kiv_task cleanup_task;
    handle_data* next_in_tick; // this tick's list of handles with events
};

epoll_loop* impl_of(kiv_event_loop* event_loop)
{
    return static_cast<epoll_loop*>(event_loop->impl_data);
}

void* loop_id(kiv_event_loop* event_loop)
{
    return static_cast<void*>(event_loop);
}

void signal_cross_thread_data_changed(kiv_event_loop* event_loop)
{
    epoll_loop* impl = impl_of(event_loop);
    KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: signaling event-loop that cross-thread tasks need to be scheduled.",
                   loop_id(event_loop));
    uint32_t token = kWakeUpToken;
    // A full pipe already holds a token, so a failed write loses nothing.
    ssize_t written = write(impl->cross_thread_signal_pipe[1], &token, sizeof(token));
    (void)written;
}

// On the loop's own thread the task goes straight into the scheduler. From elsewhere it goes
// through the shared list, which is also the path before the loop has started, because no thread
// then counts as the loop's. A time of 0 means as soon as possible on both paths.
void schedule_task_common(kiv_event_loop* event_loop, kiv_task* task, uint64_t run_at_nanos)
{
    epoll_loop* impl = impl_of(event_loop);
    if (event_loop->vtable->is_on_callers_thread(event_loop))
    {
        KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: scheduling task %p in-thread for timestamp %llu",
                       loop_id(event_loop), static_cast<void*>(task), static_cast<unsigned long long>(run_at_nanos));
        if (run_at_nanos == 0)
            kiv_task_scheduler_schedule_now(&impl->thread_data.scheduler, task);
        else
            kiv_task_scheduler_schedule_future(&impl->thread_data.scheduler, task, run_at_nanos);
        return;
    }

    KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: scheduling task %p cross-thread for timestamp %llu",
                   loop_id(event_loop), static_cast<void*>(task), static_cast<unsigned long long>(run_at_nanos));
    // The list carries nothing but the task, so the due time travels inside it. It is written
    // before the push, since the loop may take the task as soon as the mutex is released.
    task->timestamp = run_at_nanos;
    kiv_mutex_lock(&impl->cross_thread_data.mutex);
    kiv_linked_list_push_back(&impl->cross_thread_data.tasks_to_schedule, &task->node);
    // Only the caller that turns the flag from false to true writes to the pipe. If three tasks
    // arrive before the loop wakes, the first writes a token and the other two just join the list.
    bool already_signaled = impl->cross_thread_data.thread_signaled;
    impl->cross_thread_data.thread_signaled = true;
    kiv_mutex_unlock(&impl->cross_thread_data.mutex);
    if (!already_signaled)
        signal_cross_thread_data_changed(event_loop);
}

void s_schedule_task_now(kiv_event_loop* event_loop, kiv_task* task)
{
    schedule_task_common(event_loop, task, 0);
}

void s_schedule_task_future(kiv_event_loop* event_loop, kiv_task* task, uint64_t run_at_nanos)
{
    schedule_task_common(event_loop, task, run_at_nanos);
}

// Works on the scheduler directly and without a lock, so it has to be called on the loop's thread.
// A task still waiting in the cross-thread list has not reached that scheduler yet.
void s_cancel_task(kiv_event_loop* event_loop, kiv_task* task)
{
    KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: cancelling task %p", loop_id(event_loop), static_cast<void*>(task));
    kiv_task_scheduler_cancel_task(&impl_of(event_loop)->thread_data.scheduler, task);
}

bool s_is_on_callers_thread(kiv_event_loop* event_loop)
{
    pthread_t* running = impl_of(event_loop)->running_thread_id.load();
    return running != nullptr && kiv_thread_thread_id_equal(*running, kiv_thread_current_thread_id());
}

// Only requests the stop and returns at once; the thread finishes its current tick first. In any
// state but RUNNING the call changes nothing, so repeated stops, or a stop before the start,
// succeed without a wake-up.
int s_stop(kiv_event_loop* event_loop)
{
    epoll_loop* impl = impl_of(event_loop);
    bool signal = false;
    kiv_mutex_lock(&impl->cross_thread_data.mutex);
    if (impl->cross_thread_data.state == EVENT_THREAD_STATE_RUNNING)
    {
        impl->cross_thread_data.state = EVENT_THREAD_STATE_STOPPING;
        signal = !impl->cross_thread_data.thread_signaled;
        impl->cross_thread_data.thread_signaled = true;
    }
    kiv_mutex_unlock(&impl->cross_thread_data.mutex);
    if (signal)
        signal_cross_thread_data_changed(event_loop);
    return KIV_OP_SUCCESS;
}

// Joins the loop thread if it was started and not yet joined; only such a join counts against the runtime's
// unjoined threads, so a loop that never ran, or one already waited for, leaves the count alone.
int join_loop_thread(epoll_loop* impl)
{
    if (impl->thread_created_on.detach_state != KIV_THREAD_JOINABLE)
        return KIV_OP_SUCCESS;
    if (kiv_thread_join(&impl->thread_created_on) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_thread_decrement_unjoined_count();
    return KIV_OP_SUCCESS;
}

// Blocks until the loop thread has ended but does not ask it to stop, so s_stop has to come first.
// Resetting both states to READY_TO_RUN afterwards needs no lock against the loop thread, which is
// gone.
int s_wait_for_stop_completion(kiv_event_loop* event_loop)
{
    epoll_loop* impl = impl_of(event_loop);
    if (join_loop_thread(impl) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    impl->cross_thread_data.state = EVENT_THREAD_STATE_READY_TO_RUN;
    impl->thread_data.state = EVENT_THREAD_STATE_READY_TO_RUN;
    return KIV_OP_SUCCESS;
}

// Undoes the count taken in subscribe_task and frees the record. The count is a plain integer, so
// this belongs on the loop's thread.
void release_handle_data(handle_data* data)
{
    epoll_loop* impl = impl_of(data->event_loop);
    --impl->thread_data.connected_handle_count;
    kiv_mem_release(data->event_loop->alloc, data);
}

// Frees the record immediately instead of through a task, so no queued task and no event of the
// running tick may still refer to it.
void s_free_io_event_resources(void* user_data)
{
    release_handle_data(static_cast<handle_data*>(user_data));
}

// The status is ignored on purpose: a cancelled clean-up, as when the loop is destroyed with tasks
// pending, must free the record too or it would leak.
void cleanup_handle_data_task(kiv_task* task, void* arg, kiv_task_status status)
{
    (void)task;
    (void)status;
    release_handle_data(static_cast<handle_data*>(arg));
}

// Edge triggering reports a change once, so a handler has to read or write until the call would
// block before it can expect another event. A readable-only subscription gives EPOLLIN, EPOLLET
// and EPOLLRDHUP; epoll reports errors and full hang-ups without being asked.
uint32_t epoll_events_for(uint32_t events_subscribed)
{
    uint32_t events = EPOLLET | EPOLLRDHUP;
    if (events_subscribed & KIV_IO_EVENT_TYPE_READABLE)
        events |= EPOLLIN;
    if (events_subscribed & KIV_IO_EVENT_TYPE_WRITABLE)
        events |= EPOLLOUT;
    return events;
}

void subscribe_task(kiv_task* task, void* arg, kiv_task_status status)
{
    (void)task;
    auto* data = static_cast<handle_data*>(arg);
    kiv_event_loop* event_loop = data->event_loop;
    epoll_loop* impl = impl_of(event_loop);
    // Counted before the early return because release_handle_data decrements for every record it
    // frees, including those that never reached epoll.
    ++impl->thread_data.connected_handle_count;
    // The handle may have been unsubscribed while this task was queued. Its owner may have closed
    // the descriptor by then, so it must not be registered.
    if (status == KIV_TASK_STATUS_CANCELED || data->state == HANDLE_STATE_UNSUBSCRIBED)
        return;

    KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: subscribing to events on fd %d", loop_id(event_loop), data->owner->fd);
    // One descriptor takes one registration carrying both directions; its result is the subscription's receipt.
    epoll_event change = {};
    change.events = epoll_events_for(data->events_subscribed);
    change.data.ptr = data;
    if (epoll_ctl(impl->epoll_fd, EPOLL_CTL_ADD, data->owner->fd, &change) == 0)
    {
        data->state = HANDLE_STATE_SUBSCRIBED;
        return;
    }
    KIV_LOGF_ERROR(KIV_LS_IO_EVENT_LOOP, "id=%p: failed to subscribe to events on fd %d", loop_id(event_loop),
                   data->owner->fd);
    // The subscribing call has already returned success, so a registration failure can reach the
    // owner only as an error event. The state stays SUBSCRIBING, which keeps a later unsubscribe
    // from removing a registration that does not exist.
    data->on_event(event_loop, data->owner, KIV_IO_EVENT_TYPE_ERROR, data->on_event_user_data);
}

// Success means that the registration has been queued, not that epoll has accepted it. The record
// comes zeroed, so it starts with no collected events and outside any tick list.
int s_subscribe_to_io_events(kiv_event_loop* event_loop, kiv_io_handle* handle, int events,
                             kiv_event_loop_on_event_fn* on_event, void* user_data)
{
    auto* data = static_cast<handle_data*>(kiv_mem_calloc(event_loop->alloc, 1, sizeof(handle_data)));
    data->owner = handle;
    data->event_loop = event_loop;
    data->on_event = on_event;
    data->on_event_user_data = user_data;
    data->events_subscribed = static_cast<uint32_t>(events);
    data->state = HANDLE_STATE_SUBSCRIBING;
    handle->additional_data = data;
    kiv_task_init(&data->subscribe_task, subscribe_task, data, "kqueue_event_loop_subscribe");
    s_schedule_task_now(event_loop, &data->subscribe_task);
    return KIV_OP_SUCCESS;
}

// Removes the registration now but leaves freeing the record to a task. The current tick may still
// have the record in its list; with the state at UNSUBSCRIBED the dispatch loop skips its handler,
// and the memory stays valid until tasks run.
int s_unsubscribe_from_io_events(kiv_event_loop* event_loop, kiv_io_handle* handle)
{
    KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: un-subscribing from events on fd %d", loop_id(event_loop), handle->fd);
    auto* data = static_cast<handle_data*>(handle->additional_data);
    if (data->state == HANDLE_STATE_SUBSCRIBED)
        epoll_ctl(impl_of(event_loop)->epoll_fd, EPOLL_CTL_DEL, handle->fd, nullptr);
    kiv_task_init(&data->cleanup_task, cleanup_handle_data_task, data, "kqueue_event_loop_clean_up_handle_data");
    s_schedule_task_now(event_loop, &data->cleanup_task);
    data->state = HANDLE_STATE_UNSUBSCRIBED;
    handle->additional_data = nullptr;
    return KIV_OP_SUCCESS;
}

// The event bits of one epoll report: readable only with bytes waiting, so an end of file without data is "closed"
// alone.
uint32_t event_bits_for(const epoll_event& event, int fd)
{
    uint32_t bits = 0;
    if (event.events & EPOLLERR)
        bits |= KIV_IO_EVENT_TYPE_ERROR;
    if (event.events & (EPOLLHUP | EPOLLRDHUP))
        bits |= KIV_IO_EVENT_TYPE_CLOSED;
    if (event.events & EPOLLIN)
    {
        int available = 0;
        // A failed query counts as readable, so descriptors that cannot report a byte count still
        // get their events. If the peer closes with 10 bytes unread, the result is closed plus
        // readable; with 0 bytes it is closed alone.
        if (ioctl(fd, FIONREAD, &available) != 0 || available > 0)
            bits |= KIV_IO_EVENT_TYPE_READABLE;
    }
    if (event.events & EPOLLOUT)
        bits |= KIV_IO_EVENT_TYPE_WRITABLE;
    return bits;
}

// Carries a stop request over to the loop's own state and moves the waiting tasks into the
// scheduler. The mutex is held just long enough to empty the shared list, so other threads are not
// blocked while the tasks are scheduled.
void process_cross_thread_data(kiv_event_loop* event_loop)
{
    epoll_loop* impl = impl_of(event_loop);
    KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: notified of cross-thread data to process", loop_id(event_loop));
    kiv_linked_list tasks;
    kiv_linked_list_init(&tasks);
    kiv_mutex_lock(&impl->cross_thread_data.mutex);
    // Cleared in the same locked section that takes the list. A task pushed before it is taken
    // now; one pushed after it finds the flag false and writes a new token. Clearing it outside
    // the lock could strand a task without a wake-up.
    impl->cross_thread_data.thread_signaled = false;
    if (impl->cross_thread_data.state == EVENT_THREAD_STATE_STOPPING &&
        impl->thread_data.state == EVENT_THREAD_STATE_RUNNING)
        impl->thread_data.state = EVENT_THREAD_STATE_STOPPING;
    kiv_linked_list_move_all_back(&impl->cross_thread_data.tasks_to_schedule, &tasks);
    kiv_mutex_unlock(&impl->cross_thread_data.mutex);

    KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: processing cross-thread tasks", loop_id(event_loop));
    while (kiv_linked_list_node* node = kiv_linked_list_front(&tasks))
    {
        // The scheduler may reuse the task's list node, so the task is unlinked before it is
        // handed over.
        kiv_linked_list_remove(node);
        kiv_task* task = KIV_CONTAINER_OF(node, kiv_task, node);
        KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: task %p pulled to event-loop, scheduling now.",
                       loop_id(event_loop), static_cast<void*>(task));
        if (task->timestamp == 0)
            kiv_task_scheduler_schedule_now(&impl->thread_data.scheduler, task);
        else
            kiv_task_scheduler_schedule_future(&impl->thread_data.scheduler, task, task->timestamp);
    }
}

// Reads until the pipe is empty or would block. The pipe is registered edge-triggered, so the read
// end must be non-blocking, or the last read would hang the loop.
void drain_signal_pipe(int read_fd)
{
    uint32_t token = 0;
    while (read(read_fd, &token, sizeof(token)) > 0)
    {
    }
}

// Each tick waits, gathers events, calls handlers, takes cross-thread work, runs due tasks and
// computes the next wait. Tasks therefore run after the handlers, and a task pulled from another
// thread can run in the same tick. A stop seen during a tick still lets its tasks run before the
// loop ends.
void event_loop_thread(void* arg)
{
    auto* event_loop = static_cast<kiv_event_loop*>(arg);
    epoll_loop* impl = impl_of(event_loop);
    KIV_LOGF_INFO(KIV_LS_IO_EVENT_LOOP, "id=%p: main loop started", loop_id(event_loop));
    impl->running_thread_storage = kiv_thread_current_thread_id();
    // The identifier is stored before the pointer to it is published, so another thread never
    // reads an unset value through the pointer.
    impl->running_thread_id.store(&impl->running_thread_storage);
    impl->thread_data.state = EVENT_THREAD_STATE_RUNNING;
    KIV_LOGF_INFO(KIV_LS_IO_EVENT_LOOP, "id=%p: default timeout %ds, and max events to process per tick %d",
                  loop_id(event_loop), kDefaultTimeoutSeconds, kMaxEvents);
    uint64_t timeout_ns = static_cast<uint64_t>(kDefaultTimeoutSeconds) * KIV_NS_PER_SEC;
    kiv_thread_current_at_exit([](void*) { kiv_cal_thread_clean_up(); }, nullptr);

    epoll_event events[kMaxEvents];
    while (impl->thread_data.state == EVENT_THREAD_STATE_RUNNING)
    {
        KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: waiting for a maximum of %ds %lluns", loop_id(event_loop),
                       static_cast<int>(timeout_ns / KIV_NS_PER_SEC),
                       static_cast<unsigned long long>(timeout_ns % KIV_NS_PER_SEC));
        // Rounded up to whole milliseconds, so a task is never woken for before it is due.
        int timeout_ms = static_cast<int>((timeout_ns + 999999) / 1000000);
        int event_count = kiv_event_loop_listen_for_io_events(impl->epoll_fd, events, timeout_ms);
        kiv_event_loop_register_tick_start(event_loop);
        KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: wake up with %d events to process.", loop_id(event_loop),
                       event_count);

        bool signaled = false;
        handle_data* tick_first = nullptr;
        handle_data* tick_last = nullptr;
        if (event_count < 0)
        {
            kiv_raise_error(KIV_ERROR_SYS_CALL_FAILURE);
            // After a failed wait it is unknown whether the pipe was signaled, so the shared list
            // is checked anyway; otherwise a stop request or a task could be overlooked.
            signaled = true;
        }
        for (int i = 0; i < event_count; ++i)
        {
            // A null pointer marks the wake-up pipe. The pipe is emptied here, but its work waits
            // until the handlers of this tick have run.
            if (events[i].data.ptr == nullptr)
            {
                drain_signal_pipe(impl->cross_thread_signal_pipe[0]);
                signaled = true;
                continue;
            }
            auto* data = static_cast<handle_data*>(events[i].data.ptr);
            uint32_t bits = event_bits_for(events[i], data->owner->fd);
            // Happens when epoll reports input but no bytes are waiting and nothing else is set;
            // the handler would have nothing to do.
            if (bits == 0)
                continue;
            // Handlers are not called while events are being gathered. The first event links the
            // record at the end of the list, which keeps epoll's order, and further bits for the
            // same record are merged into one call.
            if (data->events_this_loop == 0)
            {
                data->next_in_tick = nullptr;
                if (tick_last != nullptr)
                    tick_last->next_in_tick = data;
                else
                    tick_first = data;
                tick_last = data;
            }
            data->events_this_loop |= bits;
        }

        for (handle_data* data = tick_first; data != nullptr;)
        {
            handle_data* next = data->next_in_tick;
            // An earlier handler in this tick may have unsubscribed this handle, so the state is
            // checked at dispatch and not when the event was gathered.
            if (data->state == HANDLE_STATE_SUBSCRIBED)
            {
                KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: activity on fd %d, invoking handler.", loop_id(event_loop),
                               data->owner->fd);
                data->on_event(event_loop, data->owner, static_cast<int>(data->events_this_loop),
                               data->on_event_user_data);
            }
            data->events_this_loop = 0;
            data = next;
        }

        if (signaled)
            process_cross_thread_data(event_loop);

        uint64_t now = 0;
        // A failed clock passes 0 to the scheduler, a time before that of any task scheduled for
        // later.
        if (event_loop->clock(&now) != KIV_OP_SUCCESS)
            now = 0;
        KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: running scheduled tasks.", loop_id(event_loop));
        kiv_task_scheduler_run_all(&impl->thread_data.scheduler, now);

        uint64_t next_run_time = 0;
        // The clock is read again because the tasks just run took time. With the next task at
        // 5,000,000 ns and the clock at 3,500,000 ns, the wait is 1,500,000 ns, which becomes 2 ms
        // for epoll. An overdue task gives 0, so the next wait returns at once.
        if (event_loop->clock(&now) == KIV_OP_SUCCESS &&
            kiv_task_scheduler_has_tasks(&impl->thread_data.scheduler, &next_run_time))
        {
            timeout_ns = next_run_time > now ? next_run_time - now : 0;
            KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP,
                           "id=%p: detected more scheduled tasks with the next occurring at %llu using timeout of "
                           "%ds %lluns.",
                           loop_id(event_loop), static_cast<unsigned long long>(next_run_time),
                           static_cast<int>(timeout_ns / KIV_NS_PER_SEC),
                           static_cast<unsigned long long>(timeout_ns % KIV_NS_PER_SEC));
        }
        else
        {
            KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: no more scheduled tasks using default timeout.",
                           loop_id(event_loop));
            timeout_ns = static_cast<uint64_t>(kDefaultTimeoutSeconds) * KIV_NS_PER_SEC;
        }
        kiv_event_loop_register_tick_end(event_loop);
    }
    KIV_LOGF_INFO(KIV_LS_IO_EVENT_LOOP, "id=%p: exiting main loop", loop_id(event_loop));
    // From here on the loop has no thread of its own, so later scheduling goes to the shared list.
    impl->running_thread_id.store(nullptr);
}

int s_run(kiv_event_loop* event_loop)
{
    epoll_loop* impl = impl_of(event_loop);
    KIV_LOGF_INFO(KIV_LS_IO_EVENT_LOOP, "id=%p: starting event-loop thread.", loop_id(event_loop));
    // Set before the launch so that a stop arriving right after the thread starts is not ignored.
    // A failed launch takes back both this state and the unjoined count.
    impl->cross_thread_data.state = EVENT_THREAD_STATE_RUNNING;
    kiv_thread_increment_unjoined_count();
    if (kiv_thread_launch(&impl->thread_created_on, event_loop_thread, event_loop, &impl->thread_options) !=
        KIV_OP_SUCCESS)
    {
        kiv_thread_decrement_unjoined_count();
        KIV_LOGF(KIV_LL_FATAL, KIV_LS_IO_EVENT_LOOP, "id=%p: thread creation failed.", loop_id(event_loop));
        impl->cross_thread_data.state = EVENT_THREAD_STATE_READY_TO_RUN;
        return KIV_OP_ERR;
    }
    return KIV_OP_SUCCESS;
}

void s_destroy(kiv_event_loop* event_loop)
{
    epoll_loop* impl = impl_of(event_loop);
    KIV_LOGF_INFO(KIV_LS_IO_EVENT_LOOP, "id=%p: destroying event_loop", loop_id(event_loop));
    s_stop(event_loop);
    if (join_loop_thread(impl) != KIV_OP_SUCCESS)
    {
        KIV_LOGF(KIV_LL_WARN, KIV_LS_IO_EVENT_LOOP, "id=%p: failed to destroy event-thread, resources have been leaked",
                 loop_id(event_loop));
        // If the join fails, the thread may still be using the loop, so nothing is freed.
        return;
    }
    impl->cross_thread_data.state = EVENT_THREAD_STATE_READY_TO_RUN;
    impl->thread_data.state = EVENT_THREAD_STATE_READY_TO_RUN;
    // Tasks run during the clean-up count as running on the loop's own thread.
    impl->thread_joined_to = kiv_thread_current_thread_id();
    impl->running_thread_id.store(&impl->thread_joined_to);

    kiv_task_scheduler_clean_up(&impl->thread_data.scheduler);
    while (kiv_linked_list_node* node = kiv_linked_list_front(&impl->cross_thread_data.tasks_to_schedule))
    {
        kiv_linked_list_remove(node);
        kiv_task* task = KIV_CONTAINER_OF(node, kiv_task, node);
        // These tasks never reached the scheduler. They are called with CANCELED so that their
        // owners can release what they hold, as cleanup_handle_data_task does with its record.
        task->fn(task, task->arg, KIV_TASK_STATUS_CANCELED);
    }
    impl->running_thread_id.store(nullptr);

    kiv_mutex_clean_up(&impl->cross_thread_data.mutex);
    epoll_ctl(impl->epoll_fd, EPOLL_CTL_DEL, impl->cross_thread_signal_pipe[0], nullptr);
    close(impl->cross_thread_signal_pipe[0]);
    close(impl->cross_thread_signal_pipe[1]);
    close(impl->epoll_fd);
    kiv_thread_clean_up(&impl->thread_created_on);
    kiv_mem_release(event_loop->alloc, impl);
    kiv_event_loop_clean_up_base(event_loop);
    kiv_mem_release(event_loop->alloc, event_loop);
}

// The entries are matched by position, so their order has to follow the members of
// kiv_event_loop_vtable. One constant table serves all epoll loops.
const kiv_event_loop_vtable s_epoll_vtable = {
    s_destroy,
    s_run,
    s_stop,
    s_wait_for_stop_completion,
    s_schedule_task_now,
    s_schedule_task_future,
    s_cancel_task,
    s_subscribe_to_io_events,
    s_unsubscribe_from_io_events,
    s_free_io_event_resources,
    s_is_on_callers_thread,
};
} // namespace

// The buffer must have room for kMaxEvents epoll_event entries, since that limit is passed to the
// kernel regardless of the caller. The result is the number filled in, 0 on a timeout or -1 on
// failure.
int kiv_event_loop_listen_for_io_events(int queue_fd, void* events, int timeout_ms)
{
    return epoll_wait(queue_fd, static_cast<epoll_event*>(events), kMaxEvents, timeout_ms);
}

// Yields two usable descriptors or none: on failure both entries are -1, so a caller's clean-up
// can tell that there is nothing to close. Non-blocking mode also keeps a writer from stalling on
// a full pipe, and close-on-exec keeps the descriptors out of programs the process starts.
int kiv_open_nonblocking_posix_pipe(int pipe_fds[2])
{
    if (pipe(pipe_fds) != 0)
    {
        pipe_fds[0] = pipe_fds[1] = -1;
        return kiv_raise_error(KIV_ERROR_SYS_CALL_FAILURE);
    }
    for (int i = 0; i < 2; ++i)
    {
        int flags = fcntl(pipe_fds[i], F_GETFL);
        int fd_flags = flags == -1 ? -1 : fcntl(pipe_fds[i], F_GETFD);
        if (flags == -1 || fd_flags == -1 || fcntl(pipe_fds[i], F_SETFL, flags | O_NONBLOCK) == -1 ||
            fcntl(pipe_fds[i], F_SETFD, fd_flags | FD_CLOEXEC) == -1)
        {
            close(pipe_fds[0]);
            close(pipe_fds[1]);
            pipe_fds[0] = pipe_fds[1] = -1;
            return kiv_raise_error(KIV_ERROR_SYS_CALL_FAILURE);
        }
    }
    return KIV_OP_SUCCESS;
}

// Builds the loop without starting its thread. Later failures share one clean-up path that undoes
// whatever has been set up by then, and the caller gets null with nothing left allocated.
kiv_event_loop* kiv_event_loop_new_default_with_options(kiv_allocator* alloc, const kiv_event_loop_options* options)
{
    auto* event_loop = static_cast<kiv_event_loop*>(kiv_mem_calloc(alloc, 1, sizeof(kiv_event_loop)));
    KIV_LOGF_INFO(KIV_LS_IO_EVENT_LOOP, "id=%p: Initializing edge-triggered epoll", loop_id(event_loop));
    if (kiv_event_loop_init_base(event_loop, alloc, options->clock) != KIV_OP_SUCCESS)
    {
        kiv_mem_release(alloc, event_loop);
        return nullptr;
    }

    auto* impl = static_cast<epoll_loop*>(kiv_mem_calloc(alloc, 1, sizeof(epoll_loop)));
    impl->thread_options =
        options->thread_options != nullptr ? *options->thread_options : *kiv_default_thread_options();
    kiv_thread_init(&impl->thread_created_on, alloc);
    // Zeroed memory would name descriptor 0, a valid one. With -1 the clean-up path skips a pipe
    // that was never opened.
    impl->cross_thread_signal_pipe[0] = impl->cross_thread_signal_pipe[1] = -1;
    event_loop->impl_data = impl;

    // Declared ahead of the first goto because C++ does not allow a jump past an initialized
    // variable into its scope.
    bool pipe_registered = false;
    epoll_event wake_up = {};
    impl->epoll_fd = epoll_create1(EPOLL_CLOEXEC);
    if (impl->epoll_fd < 0)
    {
        KIV_LOGF(KIV_LL_FATAL, KIV_LS_IO_EVENT_LOOP, "id=%p: Failed to open epoll handle.", loop_id(event_loop));
        kiv_raise_error(KIV_ERROR_SYS_CALL_FAILURE);
        goto on_error;
    }
    if (kiv_open_nonblocking_posix_pipe(impl->cross_thread_signal_pipe) != KIV_OP_SUCCESS)
    {
        KIV_LOGF(KIV_LL_FATAL, KIV_LS_IO_EVENT_LOOP, "id=%p: failed to open pipe handle.", loop_id(event_loop));
        goto on_error;
    }
    KIV_LOGF_TRACE(KIV_LS_IO_EVENT_LOOP, "id=%p: pipe descriptors read %d, write %d.", loop_id(event_loop),
                   impl->cross_thread_signal_pipe[0], impl->cross_thread_signal_pipe[1]);
    // The wake-up pipe is the one registration without handle data.
    wake_up.events = EPOLLIN | EPOLLET;
    wake_up.data.ptr = nullptr;
    if (epoll_ctl(impl->epoll_fd, EPOLL_CTL_ADD, impl->cross_thread_signal_pipe[0], &wake_up) != 0)
    {
        KIV_LOGF(KIV_LL_FATAL, KIV_LS_IO_EVENT_LOOP, "id=%p: failed to create cross-thread signal epoll event.",
                 loop_id(event_loop));
        kiv_raise_error(KIV_ERROR_SYS_CALL_FAILURE);
        goto on_error;
    }
    pipe_registered = true;
    if (kiv_mutex_init(&impl->cross_thread_data.mutex) != KIV_OP_SUCCESS)
        goto on_error;
    impl->cross_thread_data.thread_signaled = false;
    kiv_linked_list_init(&impl->cross_thread_data.tasks_to_schedule);
    impl->cross_thread_data.state = EVENT_THREAD_STATE_READY_TO_RUN;
    impl->thread_data.state = EVENT_THREAD_STATE_READY_TO_RUN;
    if (kiv_task_scheduler_init(&impl->thread_data.scheduler, alloc) != KIV_OP_SUCCESS)
    {
        // The shared clean-up path does not cover the mutex, so it is released here, at the one
        // failure that comes after its creation.
        kiv_mutex_clean_up(&impl->cross_thread_data.mutex);
        goto on_error;
    }
    event_loop->vtable = &s_epoll_vtable;
    return event_loop;

on_error:
    if (pipe_registered)
        epoll_ctl(impl->epoll_fd, EPOLL_CTL_DEL, impl->cross_thread_signal_pipe[0], nullptr);
    for (int fd : {impl->cross_thread_signal_pipe[0], impl->cross_thread_signal_pipe[1], impl->epoll_fd})
        if (fd >= 0)
            close(fd);
    kiv_thread_clean_up(&impl->thread_created_on);
    kiv_mem_release(alloc, impl);
    kiv_event_loop_clean_up_base(event_loop);
    kiv_mem_release(alloc, event_loop);
    return nullptr;
}
