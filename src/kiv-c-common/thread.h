// Threads with options, names and two join strategies: manual, or managed (joined lazily by the runtime, and all of
// them by kiv_thread_join_all_managed); call-once and per-thread exit callbacks.
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/byte_buf.h"

#include <pthread.h>
#include <stdint.h>

enum kiv_thread_detach_state
{
    KIV_THREAD_NOT_CREATED = 1,
    KIV_THREAD_JOINABLE = 2,
    KIV_THREAD_JOIN_COMPLETED = 3,
    KIV_THREAD_MANAGED = 4,
};

enum kiv_thread_join_strategy
{
    KIV_TJS_MANUAL = 0,
    KIV_TJS_MANAGED = 1,
};

struct kiv_thread_options
{
    size_t stack_size; // bytes; 0: the platform default raised to at least 1 MiB; 1 to 8192: the default
    int32_t cpu_id;    // -1: none; threads are not pinned, a processor only earns one retry without it
    kiv_thread_join_strategy join_strategy;
    kiv_byte_cursor name; // empty: unnamed; at most 15 characters are kept by the platform
};

struct kiv_thread
{
    kiv_allocator* allocator;
    kiv_thread_detach_state detach_state;
    pthread_t thread_id;
};

typedef pthread_once_t kiv_thread_once;
#define KIV_THREAD_ONCE_STATIC_INIT PTHREAD_ONCE_INIT

typedef void(kiv_thread_atexit_fn)(void* user_data);

// Allocator set, state not created; returns KIV_OP_SUCCESS.
int kiv_thread_init(kiv_thread* thread, kiv_allocator* allocator);
// Stack size 0, no processor, manual joining, no name.
const kiv_thread_options* kiv_default_thread_options(void);
// Starts func(arg). A managed thread is never joined by its owner. Creation errors map EPERM to
// KIV_ERROR_THREAD_NO_PERMISSIONS, ENOMEM to KIV_ERROR_OOM, EINVAL to KIV_ERROR_THREAD_INVALID_SETTINGS, EAGAIN to
// KIV_ERROR_THREAD_INSUFFICIENT_RESOURCE and the rest to KIV_ERROR_UNKNOWN.
int kiv_thread_launch(kiv_thread* thread, void (*func)(void* arg), void* arg, const kiv_thread_options* options);
// Only a joinable thread is joined; any other state returns KIV_OP_SUCCESS at once.
int kiv_thread_join(kiv_thread* thread);
// Detaches a thread that is still joinable.
void kiv_thread_clean_up(kiv_thread* thread);
pthread_t kiv_thread_current_thread_id(void);
bool kiv_thread_thread_id_equal(pthread_t t1, pthread_t t2);
// Runs call_once(user_data) exactly once per flag.
void kiv_thread_call_once(kiv_thread_once* flag, void (*call_once)(void*), void* user_data);
// On a thread the runtime launched: the callback runs after the thread function returns, callbacks in reverse order
// of registration. On any other thread raises KIV_ERROR_THREAD_NOT_JOINABLE.
int kiv_thread_current_at_exit(kiv_thread_atexit_fn* callback, void* user_data);

// The managed-thread registry, started by the common library.
void kiv_thread_initialize_thread_management(void);
void kiv_thread_increment_unjoined_count(void);
void kiv_thread_decrement_unjoined_count(void);
// Returns once every managed thread has finished and been joined.
int kiv_thread_join_all_managed(void);
