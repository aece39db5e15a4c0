// Threads over POSIX threads: launch with options and names, the thread body with its exit callbacks, joins,
// call-once, and the managed-thread registry that joins finished managed threads lazily.
#include "kiv-c-common/thread.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/linked_list.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-common/mutex.h"
#include "kiv-c-common/runtime_string.h"

#include <errno.h>
#include <string.h>

namespace
{
// Launches POSIX threads through a heap-allocated wrapper that carries the function, its argument
// and the name into the new thread. The thread body copies the wrapper to its stack, runs the
// function, then the exit callbacks. A manual thread frees its wrapper itself and is joined or
// detached by its owner; a managed one puts its wrapper on a pending list, where the next managed
// thread to finish, or kiv_thread_join_all_managed, joins and frees it. The list and the count of
// unjoined threads share one lock.
constexpr size_t kMinimumDefaultStack = 1024 * 1024;
constexpr size_t kSmallestStackSetting = 8192;

struct thread_atexit_callback
{
    kiv_thread_atexit_fn* callback;
    void* user_data;
    thread_atexit_callback* next;
};

// One per launched thread, from the thread's allocator.
struct thread_wrapper
{
    kiv_allocator* allocator;
    kiv_linked_list_node node; // in the pending-join list once a managed thread has finished
    void (*func)(void* arg);
    void* arg;
    thread_atexit_callback* atexit;
    // Held only until the new thread has given itself the name.
    kiv_string* name;
    // Copied before the thread exists; the thread fills in its own id.
    kiv_thread thread_copy;
    bool membind;
};

// The wrapper of the thread the runtime launched, on its own stack; null on other threads.
thread_local thread_wrapper* tl_wrapper = nullptr;

// Call-once hands its function and argument to pthread_once's argument-less routine through the calling thread.
thread_local void (*tl_call_once_fn)(void*) = nullptr;
thread_local void* tl_call_once_arg = nullptr;

struct managed_registry
{
    kiv_mutex lock;
    kiv_condition_variable signal;
    // Counts managed threads from just before creation until they are joined and their wrappers
    // freed. Guarded by lock, as is pending_join.
    size_t unjoined_count;
    kiv_linked_list pending_join;
    uint64_t join_timeout_ns; // 0: no time-out (nothing sets one)
};

managed_registry s_managed = {KIV_MUTEX_INIT, KIV_CONDITION_VARIABLE_INIT, 0, {}, 0};

kiv_thread_options s_default_options = {0, -1, KIV_TJS_MANUAL, {0, nullptr}};

// Call with s_managed.lock held. The static initializer leaves the list zeroed, so a null
// head.next means it was never set up; initializing a list in use would drop the threads waiting
// in it.
void pending_list_init_once()
{
    if (s_managed.pending_join.head.next == nullptr)
        kiv_linked_list_init(&s_managed.pending_join);
}

int launch_error(int platform_error)
{
    switch (platform_error)
    {
    case EPERM:
        return kiv_raise_error(KIV_ERROR_THREAD_NO_PERMISSIONS);
    case ENOMEM:
        return kiv_raise_error(KIV_ERROR_OOM);
    case EINVAL:
        return kiv_raise_error(KIV_ERROR_THREAD_INVALID_SETTINGS);
    case EAGAIN:
        return kiv_raise_error(KIV_ERROR_THREAD_INSUFFICIENT_RESOURCE);
    default:
        return kiv_raise_error(KIV_ERROR_UNKNOWN);
    }
}

int join_error(int platform_error)
{
    switch (platform_error)
    {
    case ESRCH:
        return kiv_raise_error(KIV_ERROR_THREAD_NO_SUCH_THREAD_ID);
    case EDEADLK:
        return kiv_raise_error(KIV_ERROR_THREAD_DEADLOCK_DETECTED);
    default:
        return kiv_raise_error(KIV_ERROR_THREAD_NOT_JOINABLE);
    }
}

void release_wrapper(thread_wrapper* wrapper)
{
    kiv_string_destroy(wrapper->name);
    kiv_mem_release(wrapper->allocator, wrapper);
}

void join_and_free_wrapper_list(kiv_linked_list* list)
{
    // Call without s_managed.lock: pthread_join can block, and the thread being joined may itself
    // still need the lock to lower the count for threads it joins.
    while (kiv_linked_list_node* node = kiv_linked_list_front(list))
    {
        kiv_linked_list_remove(node);
        thread_wrapper* wrapper = KIV_CONTAINER_OF(node, thread_wrapper, node);
        wrapper->thread_copy.detach_state = KIV_THREAD_JOINABLE;
        int error = pthread_join(wrapper->thread_copy.thread_id, nullptr);
        if (error == EINVAL || error == EDEADLK || error == ESRCH)
        {
            join_error(error);
            pthread_detach(wrapper->thread_copy.thread_id);
        }
        else
            wrapper->thread_copy.detach_state = KIV_THREAD_JOIN_COMPLETED;
        release_wrapper(wrapper);
        // Lowered after the wrapper is released, so a count of zero means no managed thread's
        // wrapper is left.
        kiv_thread_decrement_unjoined_count();
    }
}

// A managed thread that has finished joins those that finished before it and stays pending itself.
void pending_join_add(kiv_linked_list_node* node)
{
    kiv_linked_list finished;
    kiv_linked_list_init(&finished);
    kiv_mutex_lock(&s_managed.lock);
    pending_list_init_once();
    // The earlier threads are taken out before this one is added; the other way round the thread
    // would try to join itself. Each thread thus waits only for threads that finished before it,
    // and no cycle of joins can form.
    kiv_linked_list_move_all_back(&s_managed.pending_join, &finished);
    kiv_linked_list_push_back(&s_managed.pending_join, node);
    kiv_mutex_unlock(&s_managed.lock);
    join_and_free_wrapper_list(&finished);
}

void* thread_body(void* arg)
{
    auto* wrapper = static_cast<thread_wrapper*>(arg);
    // The copy in the wrapper was taken before pthread_create, so its id is not set yet. Whoever
    // joins a managed thread uses this one.
    wrapper->thread_copy.thread_id = pthread_self();
    if (wrapper->name != nullptr)
    {
        pthread_setname_np(pthread_self(), kiv_string_c_str(wrapper->name));
        kiv_string_destroy(wrapper->name);
        // Cleared so that release_wrapper does not destroy the name a second time.
        wrapper->name = nullptr;
    }

    // A manual thread frees the wrapper before its exit callbacks run, so the allocator and the
    // callback chain are used from this stack copy. kiv_thread_current_at_exit reaches it through
    // tl_wrapper.
    thread_wrapper copy = *wrapper;
    tl_wrapper = &copy;
    copy.func(copy.arg);

    bool managed = copy.thread_copy.detach_state == KIV_THREAD_MANAGED;
    if (!managed)
        release_wrapper(wrapper);
    // Each callback is unlinked and freed before it is called, and the head is read again
    // afterwards. A callback can therefore register another one, which runs next.
    while (thread_atexit_callback* exit_callback = copy.atexit)
    {
        kiv_thread_atexit_fn* callback = exit_callback->callback;
        void* user_data = exit_callback->user_data;
        copy.atexit = exit_callback->next;
        kiv_mem_release(copy.allocator, exit_callback);
        callback(user_data);
    }
    // The copy dies with this function; clearing the pointer makes a later registration on this
    // thread fail instead of writing to a dead stack frame.
    tl_wrapper = nullptr;
    // Done last, since from here another thread may take the wrapper; its pthread_join waits until
    // this thread has ended before the wrapper is freed.
    if (managed)
        pending_join_add(&wrapper->node);
    return nullptr;
}

void call_once_trampoline()
{
    tl_call_once_fn(tl_call_once_arg);
}
} // namespace

int kiv_thread_init(kiv_thread* thread, kiv_allocator* allocator)
{
    *thread = kiv_thread{allocator, KIV_THREAD_NOT_CREATED, pthread_t{}};
    return KIV_OP_SUCCESS;
}

const kiv_thread_options* kiv_default_thread_options(void)
{
    return &s_default_options;
}

int kiv_thread_launch(kiv_thread* thread, void (*func)(void* arg), void* arg, const kiv_thread_options* options)
{
    pthread_attr_t attributes;
    pthread_attr_t* attributes_ptr = nullptr;
    thread_wrapper* wrapper = nullptr;
    bool managed = options != nullptr && options->join_strategy == KIV_TJS_MANAGED;
    int error = 0;

    if (options != nullptr)
    {
        // Set before the thread is copied into the wrapper, because the thread body tells managed
        // from manual by that copy.
        if (managed)
            thread->detach_state = KIV_THREAD_MANAGED;
        error = pthread_attr_init(&attributes);
        if (error != 0)
            goto done;
        attributes_ptr = &attributes;
        // A request of 4096 meets neither branch and leaves the platform default. With 0, a
        // default of 512 KiB is raised to 1 MiB and one of 8 MiB stays.
        if (options->stack_size > kSmallestStackSetting)
            error = pthread_attr_setstacksize(attributes_ptr, options->stack_size);
        else if (options->stack_size == 0)
        {
            size_t default_stack = 0;
            error = pthread_attr_getstacksize(attributes_ptr, &default_stack);
            if (error == 0 && default_stack < kMinimumDefaultStack)
                error = pthread_attr_setstacksize(attributes_ptr, kMinimumDefaultStack);
        }
        if (error != 0)
            goto done;
    }

    wrapper = static_cast<thread_wrapper*>(kiv_mem_calloc(thread->allocator, 1, sizeof(thread_wrapper)));
    if (options != nullptr)
    {
        wrapper->membind = options->cpu_id >= 0;
        if (options->name.len > 0)
            wrapper->name = kiv_string_new_from_cursor(thread->allocator, &options->name);
    }
    wrapper->thread_copy = *thread;
    wrapper->allocator = thread->allocator;
    wrapper->func = func;
    wrapper->arg = arg;

    // Counted before creation: the thread could finish and be joined by another before
    // pthread_create returns, and the decrement would then take the unsigned count below zero.
    if (managed)
        kiv_thread_increment_unjoined_count();
    error = pthread_create(&thread->thread_id, attributes_ptr, thread_body, wrapper);
    if (error != 0)
    {
        KIV_LOGF_ERROR(KIV_LS_COMMON_THREAD, "id=%p: pthread_create() failed with %d", static_cast<void*>(thread),
                       error);
        if (managed)
            kiv_thread_decrement_unjoined_count();
    }
    else if (!managed)
        thread->detach_state = KIV_THREAD_JOINABLE;

// Reached on success and failure alike. attributes_ptr is set only after pthread_attr_init
// succeeded, and wrapper stays null if a step before its allocation failed.
done:
    if (attributes_ptr != nullptr)
        pthread_attr_destroy(attributes_ptr);
    // After a successful creation the wrapper belongs to the new thread, which may already have
    // freed it.
    if (error == 0)
        return KIV_OP_SUCCESS;
    if (wrapper != nullptr)
        release_wrapper(wrapper);
    // Any failure with a processor set is retried once: the copy has cpu_id -1, so the inner call
    // cannot come back here.
    if (options != nullptr && options->cpu_id >= 0)
    {
        KIV_LOGF_INFO(KIV_LS_COMMON_THREAD, "id=%p: Attempting to launch the thread again without pinning to a cpu_id",
                      static_cast<void*>(thread));
        kiv_thread_options unpinned = *options;
        unpinned.cpu_id = -1;
        return kiv_thread_launch(thread, func, arg, &unpinned);
    }
    return launch_error(error);
}

int kiv_thread_join(kiv_thread* thread)
{
    // A managed thread also returns here, without being waited for.
    if (thread->detach_state != KIV_THREAD_JOINABLE)
        return KIV_OP_SUCCESS;
    int error = pthread_join(thread->thread_id, nullptr);
    if (error == ESRCH || error == EDEADLK || error == EINVAL)
        return join_error(error);
    thread->detach_state = KIV_THREAD_JOIN_COMPLETED;
    return KIV_OP_SUCCESS;
}

void kiv_thread_clean_up(kiv_thread* thread)
{
    // After a completed join the id no longer names a thread, so it must not be detached.
    if (thread->detach_state == KIV_THREAD_JOINABLE)
        pthread_detach(thread->thread_id);
}

pthread_t kiv_thread_current_thread_id(void)
{
    return pthread_self();
}

bool kiv_thread_thread_id_equal(pthread_t t1, pthread_t t2)
{
    return pthread_equal(t1, t2) != 0;
}

void kiv_thread_call_once(kiv_thread_once* flag, void (*call_once)(void*), void* user_data)
{
    // Saved because a call-once function may itself call this for another flag. Without the
    // restore, the outer call's slots would be left holding the inner function and argument. If
    // the flag has already run, the trampoline is not called and the slots are simply put back.
    void (*outer_fn)(void*) = tl_call_once_fn;
    void* outer_arg = tl_call_once_arg;
    tl_call_once_fn = call_once;
    tl_call_once_arg = user_data;
    pthread_once(flag, call_once_trampoline);
    tl_call_once_fn = outer_fn;
    tl_call_once_arg = outer_arg;
}

int kiv_thread_current_at_exit(kiv_thread_atexit_fn* callback, void* user_data)
{
    if (tl_wrapper == nullptr)
        return kiv_raise_error(KIV_ERROR_THREAD_NOT_JOINABLE);
    auto* exit_callback =
        static_cast<thread_atexit_callback*>(kiv_mem_acquire(tl_wrapper->allocator, sizeof(thread_atexit_callback)));
    *exit_callback = thread_atexit_callback{callback, user_data, tl_wrapper->atexit};
    // New callbacks go to the front of the chain, which gives the reverse order. The thread body
    // frees the entry.
    tl_wrapper->atexit = exit_callback;
    return KIV_OP_SUCCESS;
}

void kiv_thread_initialize_thread_management(void)
{
    kiv_mutex_lock(&s_managed.lock);
    // Resets the list without looking at it, so this must run before any managed thread has
    // finished; a thread already pending would never be joined.
    kiv_linked_list_init(&s_managed.pending_join);
    kiv_mutex_unlock(&s_managed.lock);
}

void kiv_thread_increment_unjoined_count(void)
{
    kiv_mutex_lock(&s_managed.lock);
    ++s_managed.unjoined_count;
    kiv_mutex_unlock(&s_managed.lock);
}

void kiv_thread_decrement_unjoined_count(void)
{
    kiv_mutex_lock(&s_managed.lock);
    --s_managed.unjoined_count;
    // Wakes kiv_thread_join_all_managed, which checks the count again under the lock.
    kiv_condition_variable_notify_one(&s_managed.signal);
    kiv_mutex_unlock(&s_managed.lock);
}

int kiv_thread_join_all_managed(void)
{
    bool done = false;
    while (!done)
    {
        kiv_linked_list finished;
        kiv_linked_list_init(&finished);
        kiv_mutex_lock(&s_managed.lock);
        // At most one may still be unjoined: the thread that finished last, which nobody else joins.
        while (s_managed.unjoined_count > 1)
            kiv_condition_variable_wait(&s_managed.signal, &s_managed.lock);
        // Read under the lock in the same pass that empties the list. For threads A, B and C
        // finishing in turn, B joins A and C joins B, leaving a count of 1; this pass joins C, and
        // the next one reads 0 and ends the loop.
        done = s_managed.unjoined_count == 0;
        pending_list_init_once();
        kiv_linked_list_move_all_back(&s_managed.pending_join, &finished);
        // Unlocked before joining, so that finishing threads can still take the lock.
        kiv_mutex_unlock(&s_managed.lock);
        join_and_free_wrapper_list(&finished);
    }
    return KIV_OP_SUCCESS;
}
