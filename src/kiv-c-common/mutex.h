// Normal (non-recursive) mutexes and condition variables with the runtime's error codes.
#pragma once

#include <pthread.h>
#include <stdint.h>

struct kiv_mutex
{
    pthread_mutex_t mutex_handle;
    bool initialized;
};

#define KIV_MUTEX_INIT                                                                                                 \
    {                                                                                                                  \
        PTHREAD_MUTEX_INITIALIZER, true                                                                                \
    }

// Platform errors map EPERM to KIV_ERROR_MUTEX_CALLER_NOT_OWNER, EDEADLK to KIV_ERROR_THREAD_DEADLOCK_DETECTED, ENOMEM
// to KIV_ERROR_OOM, EBUSY to KIV_ERROR_MUTEX_TIMEOUT, EINVAL to KIV_ERROR_MUTEX_NOT_INIT and the rest to
// KIV_ERROR_MUTEX_FAILED. A failed init leaves the initialized flag clear.
int kiv_mutex_init(kiv_mutex* mutex);
int kiv_mutex_lock(kiv_mutex* mutex);
int kiv_mutex_unlock(kiv_mutex* mutex);
// Destroys the platform mutex if it was initialised, then zeroes the structure.
void kiv_mutex_clean_up(kiv_mutex* mutex);

struct kiv_condition_variable
{
    pthread_cond_t condition_handle;
    bool initialized;
};

#define KIV_CONDITION_VARIABLE_INIT                                                                                    \
    {                                                                                                                  \
        PTHREAD_COND_INITIALIZER, true                                                                                 \
    }

typedef bool(kiv_condition_predicate_fn)(void* ctx);

// A failed init zeroes the structure and raises KIV_ERROR_COND_VARIABLE_INIT_FAILED. Platform errors of the others map
// ENOMEM to KIV_ERROR_OOM, ETIMEDOUT to KIV_ERROR_COND_VARIABLE_TIMED_OUT and the rest to
// KIV_ERROR_COND_VARIABLE_ERROR_UNKNOWN.
int kiv_condition_variable_init(kiv_condition_variable* condition_variable);
void kiv_condition_variable_clean_up(kiv_condition_variable* condition_variable);
int kiv_condition_variable_notify_one(kiv_condition_variable* condition_variable);
int kiv_condition_variable_notify_all(kiv_condition_variable* condition_variable);
int kiv_condition_variable_wait(kiv_condition_variable* condition_variable, kiv_mutex* mutex);
// Waits until the real-time clock's now plus time_to_wait nanoseconds.
int kiv_condition_variable_wait_for(kiv_condition_variable* condition_variable, kiv_mutex* mutex, int64_t time_to_wait);
// Waits while the predicate is false (the full duration each time); the first wait error is returned, and a
// predicate already true returns KIV_OP_SUCCESS without waiting.
int kiv_condition_variable_wait_pred(kiv_condition_variable* condition_variable, kiv_mutex* mutex,
                                     kiv_condition_predicate_fn* pred, void* pred_ctx);
int kiv_condition_variable_wait_for_pred(kiv_condition_variable* condition_variable, kiv_mutex* mutex,
                                         int64_t time_to_wait, kiv_condition_predicate_fn* pred, void* pred_ctx);
