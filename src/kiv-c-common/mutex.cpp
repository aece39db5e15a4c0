// Mutexes and condition variables over POSIX threads.
#include "kiv-c-common/mutex.h"

#include "kiv-c-common/clock.h"
#include "kiv-c-common/error.h"

#include <errno.h>
#include <string.h>

namespace
{
// Status results of the pthread calls become KIV_OP_SUCCESS or a raised runtime error here,
// through one translator for mutexes and one for condition variables. Both structures carry an
// initialized flag that init sets and clean-up reads, so a structure whose init failed can still
// be cleaned up. The predicate waits are loops over the plain waits and rely on the caller holding
// the mutex.
int mutex_result(int platform_error)
{
    switch (platform_error)
    {
    case 0:
        return KIV_OP_SUCCESS;
    case EPERM:
        return kiv_raise_error(KIV_ERROR_MUTEX_CALLER_NOT_OWNER);
    case EDEADLK:
        return kiv_raise_error(KIV_ERROR_THREAD_DEADLOCK_DETECTED);
    case ENOMEM:
        return kiv_raise_error(KIV_ERROR_OOM);
    case EBUSY:
        return kiv_raise_error(KIV_ERROR_MUTEX_TIMEOUT);
    case EINVAL:
        return kiv_raise_error(KIV_ERROR_MUTEX_NOT_INIT);
    default:
        return kiv_raise_error(KIV_ERROR_MUTEX_FAILED);
    }
}

// A timeout gets its own error, which lets the caller of a timed wait tell an expired deadline
// from other failures.
int condition_result(int platform_error)
{
    switch (platform_error)
    {
    case 0:
        return KIV_OP_SUCCESS;
    case ENOMEM:
        return kiv_raise_error(KIV_ERROR_OOM);
    case ETIMEDOUT:
        return kiv_raise_error(KIV_ERROR_COND_VARIABLE_TIMED_OUT);
    default:
        return kiv_raise_error(KIV_ERROR_COND_VARIABLE_ERROR_UNKNOWN);
    }
}
} // namespace

int kiv_mutex_init(kiv_mutex* mutex)
{
    pthread_mutexattr_t attributes;
    int error = pthread_mutexattr_init(&attributes);
    if (error == 0)
    {
        // With the normal type, a thread that locks a mutex it already holds blocks forever
        // instead of getting EDEADLK.
        error = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_NORMAL);
        if (error == 0)
            error = pthread_mutex_init(&mutex->mutex_handle, &attributes);
        // Init has finished reading the attributes, so they can go. This call's result is dropped
        // so that error still tells whether the mutex was made.
        pthread_mutexattr_destroy(&attributes);
    }
    mutex->initialized = error == 0;
    return mutex_result(error);
}

int kiv_mutex_lock(kiv_mutex* mutex)
{
    return mutex_result(pthread_mutex_lock(&mutex->mutex_handle));
}

int kiv_mutex_unlock(kiv_mutex* mutex)
{
    return mutex_result(pthread_mutex_unlock(&mutex->mutex_handle));
}

void kiv_mutex_clean_up(kiv_mutex* mutex)
{
    if (mutex->initialized)
        pthread_mutex_destroy(&mutex->mutex_handle);
    // Clearing the flag along with the handle makes a second clean-up skip the destroy call.
    memset(static_cast<void*>(mutex), 0, sizeof(*mutex));
}

int kiv_condition_variable_init(kiv_condition_variable* condition_variable)
{
    if (pthread_cond_init(&condition_variable->condition_handle, nullptr) != 0)
    {
        memset(static_cast<void*>(condition_variable), 0, sizeof(*condition_variable));
        return kiv_raise_error(KIV_ERROR_COND_VARIABLE_INIT_FAILED);
    }
    condition_variable->initialized = true;
    return KIV_OP_SUCCESS;
}

void kiv_condition_variable_clean_up(kiv_condition_variable* condition_variable)
{
    if (condition_variable->initialized)
        pthread_cond_destroy(&condition_variable->condition_handle);
    memset(static_cast<void*>(condition_variable), 0, sizeof(*condition_variable));
}

int kiv_condition_variable_notify_one(kiv_condition_variable* condition_variable)
{
    return condition_result(pthread_cond_signal(&condition_variable->condition_handle));
}

int kiv_condition_variable_notify_all(kiv_condition_variable* condition_variable)
{
    return condition_result(pthread_cond_broadcast(&condition_variable->condition_handle));
}

// The caller must hold the mutex: pthread releases it while blocked and takes it again before
// returning. Wake-ups can be spurious, so success does not prove that the awaited condition holds.
int kiv_condition_variable_wait(kiv_condition_variable* condition_variable, kiv_mutex* mutex)
{
    return condition_result(pthread_cond_wait(&condition_variable->condition_handle, &mutex->mutex_handle));
}

int kiv_condition_variable_wait_for(kiv_condition_variable* condition_variable, kiv_mutex* mutex, int64_t time_to_wait)
{
    uint64_t now = 0;
    if (kiv_sys_clock_get_ticks(&now) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    // pthread_cond_timedwait takes an absolute time, split into seconds and nanoseconds: now
    // 1,500,000,000 plus 700,000,000 gives 2 s and 200,000,000 ns.
    uint64_t deadline = now + static_cast<uint64_t>(time_to_wait);
    struct timespec until;
    until.tv_sec = static_cast<time_t>(deadline / KIV_NS_PER_SEC);
    until.tv_nsec = static_cast<long>(deadline % KIV_NS_PER_SEC);
    return condition_result(
        pthread_cond_timedwait(&condition_variable->condition_handle, &mutex->mutex_handle, &until));
}

int kiv_condition_variable_wait_pred(kiv_condition_variable* condition_variable, kiv_mutex* mutex,
                                     kiv_condition_predicate_fn* pred, void* pred_ctx)
{
    // Testing before each wait covers both spurious wake-ups and a condition met before the call,
    // whose notification would otherwise be waited for in vain.
    while (!pred(pred_ctx))
        if (kiv_condition_variable_wait(condition_variable, mutex) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
    return KIV_OP_SUCCESS;
}

int kiv_condition_variable_wait_for_pred(kiv_condition_variable* condition_variable, kiv_mutex* mutex,
                                         int64_t time_to_wait, kiv_condition_predicate_fn* pred, void* pred_ctx)
{
    // Each pass sets a fresh deadline: with a limit of 100 ms and a wake-up at 60 ms that leaves
    // the predicate false, the next wait may last until 160 ms.
    while (!pred(pred_ctx))
        if (kiv_condition_variable_wait_for(condition_variable, mutex, time_to_wait) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
    return KIV_OP_SUCCESS;
}
