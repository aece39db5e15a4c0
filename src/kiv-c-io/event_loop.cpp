// The event-loop base (loop-local objects, load-factor bookkeeping, forwarders) and event-loop groups.
#include "kiv-c-io/event_loop.h"

#include "kiv-c-common/clock.h"
#include "kiv-c-common/device_random.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/fatal_assert.h"
#include "kiv-c-common/system_info.h"
#include "kiv-c-io/io.h"

#include <stdio.h>

namespace
{
constexpr uint64_t kStaleLoadSeconds = 10;
constexpr size_t kLocalDataInitialSize = 20;

void destroy_local_object(void* value)
{
    auto* object = static_cast<kiv_event_loop_local_object*>(value);
    if (object != nullptr && object->on_object_removed != nullptr)
        object->on_object_removed(object);
}

// Destroys the loops last first, then the list.
void destroy_group_loops(kiv_event_loop_group* el_group)
{
    while (kiv_array_list_length(&el_group->event_loops) > 0)
    {
        kiv_event_loop* loop = nullptr;
        kiv_array_list_get_at(&el_group->event_loops, &loop, kiv_array_list_length(&el_group->event_loops) - 1);
        kiv_array_list_pop_back(&el_group->event_loops);
        kiv_event_loop_destroy(loop);
    }
    kiv_array_list_clean_up(&el_group->event_loops);
}

void group_cleanup_thread_exit(void* user_data)
{
    auto* el_group = static_cast<kiv_event_loop_group*>(user_data);
    kiv_shutdown_callback_options shutdown = el_group->shutdown_options;
    kiv_mem_release(el_group->allocator, el_group);
    if (shutdown.shutdown_callback_fn != nullptr)
        shutdown.shutdown_callback_fn(shutdown.shutdown_callback_user_data);
}

void group_cleanup_thread(void* user_data)
{
    auto* el_group = static_cast<kiv_event_loop_group*>(user_data);
    destroy_group_loops(el_group);
    kiv_thread_current_at_exit(group_cleanup_thread_exit, el_group);
}

// At the last release: the loops are destroyed on a thread of their own, since the release may come from one of them.
void group_start_async_shutdown(void* object)
{
    auto* el_group = static_cast<kiv_event_loop_group*>(object);
    kiv_thread cleanup_thread;
    kiv_thread_init(&cleanup_thread, el_group->allocator);
    kiv_thread_options options = *kiv_default_thread_options();
    options.join_strategy = KIV_TJS_MANAGED;
    options.name = kiv_byte_cursor_from_c_str("EvntLoopCleanup");
    if (kiv_thread_launch(&cleanup_thread, group_cleanup_thread, el_group, &options) != KIV_OP_SUCCESS)
        KIV_LOGF_ERROR(KIV_LS_IO_EVENT_LOOP, "id=%p: failed to start the event-loop group's clean-up thread",
                       static_cast<void*>(el_group));
}
} // namespace

int kiv_event_loop_init_base(kiv_event_loop* event_loop, kiv_allocator* alloc, kiv_io_clock_fn* clock)
{
    event_loop->alloc = alloc;
    event_loop->clock = clock;
    event_loop->current_load_factor.store(0);
    event_loop->latest_tick_start = 0;
    event_loop->current_tick_latency_sum = 0;
    event_loop->next_flush_time.store(0);
    return kiv_hash_table_init(&event_loop->local_data, alloc, kLocalDataInitialSize, kiv_hash_ptr, kiv_ptr_eq, nullptr,
                               destroy_local_object);
}

void kiv_event_loop_clean_up_base(kiv_event_loop* event_loop)
{
    kiv_hash_table_clean_up(&event_loop->local_data);
}

void kiv_event_loop_register_tick_start(kiv_event_loop* event_loop)
{
    kiv_high_res_clock_get_ticks(&event_loop->latest_tick_start);
}

void kiv_event_loop_register_tick_end(kiv_event_loop* event_loop)
{
    uint64_t now = 0;
    kiv_high_res_clock_get_ticks(&now);
    uint64_t elapsed = now > event_loop->latest_tick_start ? now - event_loop->latest_tick_start : 0;
    uint64_t sum = event_loop->current_tick_latency_sum + elapsed;
    event_loop->current_tick_latency_sum = sum < elapsed ? UINT64_MAX : sum;
    event_loop->latest_tick_start = 0;
    uint64_t seconds = now / KIV_NS_PER_SEC;
    if (seconds > event_loop->next_flush_time.load())
    {
        event_loop->current_load_factor.store(event_loop->current_tick_latency_sum);
        event_loop->current_tick_latency_sum = 0;
        event_loop->next_flush_time.store(seconds + 1);
    }
}

uint64_t kiv_event_loop_get_load_factor(kiv_event_loop* event_loop)
{
    uint64_t now = 0;
    kiv_high_res_clock_get_ticks(&now);
    if (now / KIV_NS_PER_SEC > event_loop->next_flush_time.load() + kStaleLoadSeconds)
        return 0;
    return event_loop->current_load_factor.load();
}

void kiv_event_loop_destroy(kiv_event_loop* event_loop)
{
    if (event_loop != nullptr)
        event_loop->vtable->destroy(event_loop);
}

int kiv_event_loop_run(kiv_event_loop* event_loop)
{
    return event_loop->vtable->run(event_loop);
}

int kiv_event_loop_stop(kiv_event_loop* event_loop)
{
    return event_loop->vtable->stop(event_loop);
}

int kiv_event_loop_wait_for_stop_completion(kiv_event_loop* event_loop)
{
    return event_loop->vtable->wait_for_stop_completion(event_loop);
}

void kiv_event_loop_schedule_task_now(kiv_event_loop* event_loop, kiv_task* task)
{
    event_loop->vtable->schedule_task_now(event_loop, task);
}

void kiv_event_loop_schedule_task_future(kiv_event_loop* event_loop, kiv_task* task, uint64_t run_at_nanos)
{
    event_loop->vtable->schedule_task_future(event_loop, task, run_at_nanos);
}

void kiv_event_loop_cancel_task(kiv_event_loop* event_loop, kiv_task* task)
{
    event_loop->vtable->cancel_task(event_loop, task);
}

int kiv_event_loop_subscribe_to_io_events(kiv_event_loop* event_loop, kiv_io_handle* handle, int events,
                                          kiv_event_loop_on_event_fn* on_event, void* user_data)
{
    return event_loop->vtable->subscribe_to_io_events(event_loop, handle, events, on_event, user_data);
}

int kiv_event_loop_unsubscribe_from_io_events(kiv_event_loop* event_loop, kiv_io_handle* handle)
{
    return event_loop->vtable->unsubscribe_from_io_events(event_loop, handle);
}

void kiv_event_loop_free_io_event_resources(kiv_event_loop* event_loop, kiv_io_handle* handle)
{
    if (handle != nullptr && handle->additional_data != nullptr)
    {
        event_loop->vtable->free_io_event_resources(handle->additional_data);
        handle->additional_data = nullptr;
    }
}

bool kiv_event_loop_thread_is_callers_thread(kiv_event_loop* event_loop)
{
    return event_loop->vtable->is_on_callers_thread(event_loop);
}

int kiv_event_loop_current_clock_time(kiv_event_loop* event_loop, uint64_t* time_nanos)
{
    return event_loop->clock(time_nanos);
}

uint16_t kiv_event_loop_group_default_loop_count(uint16_t processor_count)
{
    return processor_count >= 2 ? static_cast<uint16_t>(processor_count / 2) : processor_count;
}

kiv_event_loop_group* kiv_event_loop_group_new_default(kiv_allocator* alloc, uint16_t max_threads,
                                                       const kiv_shutdown_callback_options* shutdown_options)
{
    uint16_t count = max_threads;
    if (count == 0)
        count = kiv_event_loop_group_default_loop_count(static_cast<uint16_t>(kiv_system_info_processor_count()));

    auto* el_group = static_cast<kiv_event_loop_group*>(kiv_mem_calloc(alloc, 1, sizeof(kiv_event_loop_group)));
    el_group->allocator = alloc;
    kiv_ref_count_init(&el_group->ref_count, el_group, group_start_async_shutdown);
    if (kiv_array_list_init_dynamic(&el_group->event_loops, alloc, count, sizeof(kiv_event_loop*)) != KIV_OP_SUCCESS)
    {
        kiv_mem_release(alloc, el_group);
        return nullptr;
    }

    for (uint16_t i = 0; i < count; ++i)
    {
        kiv_thread_options thread_options = *kiv_default_thread_options();
        char name[32];
        int length = snprintf(name, sizeof(name), "KivEventLoop %d", static_cast<int>(i) + 1);
        thread_options.name = kiv_byte_cursor_from_c_str(length >= 16 ? "KivEventLoop" : name);
        kiv_event_loop_options loop_options = {kiv_high_res_clock_get_ticks, &thread_options};
        kiv_event_loop* loop = kiv_event_loop_new_default_with_options(alloc, &loop_options);
        if (loop == nullptr)
            goto on_error;
        if (kiv_array_list_push_back(&el_group->event_loops, &loop) != KIV_OP_SUCCESS)
        {
            kiv_event_loop_destroy(loop);
            goto on_error;
        }
        if (kiv_event_loop_run(loop) != KIV_OP_SUCCESS)
            goto on_error;
    }

    if (shutdown_options != nullptr)
        el_group->shutdown_options = *shutdown_options;
    return el_group;

on_error:
    int error = kiv_last_error();
    destroy_group_loops(el_group);
    kiv_mem_release(alloc, el_group);
    kiv_raise_error(error);
    return nullptr;
}

kiv_event_loop_group* kiv_event_loop_group_acquire(kiv_event_loop_group* el_group)
{
    if (el_group != nullptr)
        kiv_ref_count_acquire(&el_group->ref_count);
    return el_group;
}

void kiv_event_loop_group_release(kiv_event_loop_group* el_group)
{
    if (el_group != nullptr)
        kiv_ref_count_release(&el_group->ref_count);
}

size_t kiv_event_loop_group_get_loop_count(kiv_event_loop_group* el_group)
{
    return kiv_array_list_length(&el_group->event_loops);
}

kiv_event_loop* kiv_event_loop_group_get_loop_at(kiv_event_loop_group* el_group, size_t index)
{
    kiv_event_loop* loop = nullptr;
    kiv_array_list_get_at(&el_group->event_loops, &loop, index);
    return loop;
}

kiv_event_loop* kiv_event_loop_group_choose_loop(kiv_event_loop_group* el_group, uint32_t random_draw)
{
    size_t count = kiv_event_loop_group_get_loop_count(el_group);
    if (count == 0)
        return nullptr;
    kiv_event_loop* a = kiv_event_loop_group_get_loop_at(el_group, (random_draw & 0xFFFFu) % count);
    kiv_event_loop* b = kiv_event_loop_group_get_loop_at(el_group, (random_draw >> 16) % count);
    return kiv_event_loop_get_load_factor(a) < kiv_event_loop_get_load_factor(b) ? a : b;
}

kiv_event_loop* kiv_event_loop_group_get_next_loop(kiv_event_loop_group* el_group)
{
    if (kiv_event_loop_group_get_loop_count(el_group) == 0)
        return nullptr;
    uint32_t random_draw = 0;
    kiv_device_random_u32(&random_draw);
    return kiv_event_loop_group_choose_loop(el_group, random_draw);
}
