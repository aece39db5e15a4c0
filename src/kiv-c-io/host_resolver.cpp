// The default host resolver: a table of host entries, each with its own resolving thread; their address caches
// are kept in host_address_cache.cpp.
#include "kiv-c-io/host_resolver.h"

#include "kiv-c-io/Internal/host_resolver_internal.h"

#include "kiv-c-common/clock.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/fatal_assert.h"
#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/linked_list.h"
#include "kiv-c-common/lru_cache.h"
#include "kiv-c-common/mutex.h"
#include "kiv-c-io/io.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <string.h>
#include <sys/socket.h>

using namespace kiv_io_internal;

namespace
{
constexpr uint64_t kMinWaitNs = 100 * 1000 * 1000; // every wait cycle lasts at least this long
constexpr size_t kAddressTextMax = 46;

enum default_resolver_state
{
    DRS_ACTIVE = 0,
    DRS_SHUTTING_DOWN = 1,
};

struct default_host_resolver
{
    kiv_allocator* allocator;
    kiv_mutex resolver_lock;
    kiv_hash_table host_entry_table; // host name (the entry's own string) to host_entry
    default_resolver_state state;
    uint32_t pending_host_entry_shutdown_completion_callbacks;
    kiv_io_clock_fn* system_clock_fn;
    kiv_event_loop_group* event_loop_group;
};

struct pending_callback
{
    kiv_on_host_resolved_result_fn* callback;
    void* user_data;
    kiv_linked_list_node node;
};

// Calls its callback when the last reference goes.
struct purge_record
{
    kiv_allocator* allocator;
    kiv_ref_count ref_count;
    kiv_simple_completion_callback* callback;
    void* user_data;
    kiv_task task;
};

default_host_resolver* resolver_impl(kiv_host_resolver* resolver)
{
    return static_cast<default_host_resolver*>(resolver->impl);
}

uint64_t saturating_seconds_to_ns(size_t seconds)
{
    if (seconds > UINT64_MAX / KIV_NS_PER_SEC)
        return UINT64_MAX;
    return static_cast<uint64_t>(seconds) * KIV_NS_PER_SEC;
}

// Frees the resolver once the last host thread has ended; then the shutdown callback runs.
void finish_destroy(kiv_host_resolver* resolver)
{
    default_host_resolver* impl = resolver_impl(resolver);
    kiv_event_loop_group_release(impl->event_loop_group);
    kiv_hash_table_clean_up(&impl->host_entry_table);
    kiv_mutex_clean_up(&impl->resolver_lock);
    kiv_shutdown_callback_options shutdown = resolver->shutdown_options;
    kiv_mem_release(resolver->allocator, resolver);
    if (shutdown.shutdown_callback_fn != nullptr)
        shutdown.shutdown_callback_fn(shutdown.shutdown_callback_user_data);
}

void clean_up_host_entry(host_entry* entry)
{
    if (!kiv_linked_list_empty(&entry->pending_resolution_callbacks))
        kiv_raise_error(KIV_IO_DNS_HOST_REMOVED_FROM_CACHE);
    while (kiv_linked_list_node* node = kiv_linked_list_front(&entry->pending_resolution_callbacks))
    {
        kiv_linked_list_remove(node);
        pending_callback* pending = KIV_CONTAINER_OF(node, pending_callback, node);
        pending->callback(entry->resolver, entry->host_name, KIV_IO_DNS_HOST_REMOVED_FROM_CACHE, nullptr,
                          pending->user_data);
        kiv_mem_release(entry->allocator, pending);
    }
    for (kiv_cache* cache : {entry->aaaa_records, entry->a_records, entry->failed_connection_a_records,
                             entry->failed_connection_aaaa_records})
    {
        if (cache != nullptr)
            kiv_cache_destroy(cache);
    }
    kiv_string_destroy(const_cast<kiv_string*>(entry->host_name));
    kiv_condition_variable_clean_up(&entry->entry_signal);
    kiv_mutex_clean_up(&entry->entry_lock);
    kiv_mem_release(entry->allocator, entry);
}

void on_host_entry_thread_exit(void* user_data)
{
    auto* entry = static_cast<host_entry*>(user_data);
    kiv_host_resolver* resolver = entry->resolver;
    default_host_resolver* impl = resolver_impl(resolver);
    clean_up_host_entry(entry);

    kiv_mutex_lock(&impl->resolver_lock);
    --impl->pending_host_entry_shutdown_completion_callbacks;
    bool finish = impl->state == DRS_SHUTTING_DOWN && impl->pending_host_entry_shutdown_completion_callbacks == 0;
    kiv_mutex_unlock(&impl->resolver_lock);
    if (finish)
        finish_destroy(resolver);
}

void answer_pending(host_entry* entry, pending_callback* pending, int resolve_error)
{
    kiv_host_address slots[2];
    kiv_array_list answer;
    kiv_array_list_init_static(&answer, slots, 2, sizeof(kiv_host_address));
    kiv_mutex_lock(&entry->entry_lock);
    vend_from_thread(entry, entry->aaaa_records, entry->failed_connection_aaaa_records, &answer);
    vend_from_thread(entry, entry->a_records, entry->failed_connection_a_records, &answer);
    kiv_mutex_unlock(&entry->entry_lock);

    if (kiv_array_list_length(&answer) > 0)
    {
        KIV_LOGF_DEBUG(KIV_LS_IO_DNS, "static, invoking resolution callback for host %s with %d addresses",
                       c_str(entry->host_name), static_cast<int>(kiv_array_list_length(&answer)));
        pending->callback(entry->resolver, entry->host_name, KIV_OP_SUCCESS, &answer, pending->user_data);
    }
    else
    {
        KIV_LOGF_DEBUG(KIV_LS_IO_DNS, "static, invoking resolution callback for host %s with failure",
                       c_str(entry->host_name));
        int error = resolve_error != 0 ? resolve_error : KIV_IO_DNS_QUERY_FAILED;
        pending->callback(entry->resolver, entry->host_name, error, nullptr, pending->user_data);
    }
    for (size_t i = 0; i < kiv_array_list_length(&answer); ++i)
        kiv_host_address_clean_up(&slots[i]);
    kiv_mem_release(entry->allocator, pending);
}

bool entry_is_shutting_down(void* ctx)
{
    return static_cast<host_entry*>(ctx)->state == DRS_HOST_ENTRY_SHUTTING_DOWN;
}

bool entry_shutting_down_or_pending(void* ctx)
{
    auto* entry = static_cast<host_entry*>(ctx);
    return entry->state == DRS_HOST_ENTRY_SHUTTING_DOWN || !kiv_linked_list_empty(&entry->pending_resolution_callbacks);
}

void resolver_thread_fn(void* arg)
{
    auto* entry = static_cast<host_entry*>(arg);
    kiv_thread_current_at_exit(on_host_entry_thread_exit, entry);
    default_host_resolver* impl = resolver_impl(entry->resolver);

    uint64_t max_ttl_ns =
        saturating_seconds_to_ns(entry->resolution_config.max_ttl > 0 ? entry->resolution_config.max_ttl : 1);
    uint64_t wait_ns = entry->resolve_frequency_ns < max_ttl_ns ? entry->resolve_frequency_ns : max_ttl_ns;
    uint64_t extra_ns = wait_ns > kMinWaitNs ? wait_ns - kMinWaitNs : 0;

    for (;;)
    {
        kiv_array_list addresses;
        kiv_array_list_init_dynamic(&addresses, entry->allocator, 4, sizeof(kiv_host_address));
        int resolve_error = 0;
        if (entry->resolution_config.impl(entry->allocator, entry->host_name, &addresses,
                                          entry->resolution_config.impl_data) != KIV_OP_SUCCESS &&
            kiv_last_error() != 0)
        {
            resolve_error = kiv_last_error();
            KIV_LOGF(KIV_LL_WARN, KIV_LS_IO_DNS, "static, resolving host %s failed, ec %d (%s)",
                     c_str(entry->host_name), resolve_error, kiv_error_debug_str(resolve_error));
        }
        else
            KIV_LOGF_DEBUG(KIV_LS_IO_DNS, "static, resolving host %s successful, returned %d addresses",
                           c_str(entry->host_name), static_cast<int>(kiv_array_list_length(&addresses)));

        uint64_t now = 0;
        impl->system_clock_fn(&now);
        kiv_linked_list pending;
        kiv_linked_list_init(&pending);
        kiv_mutex_lock(&entry->entry_lock);
        if (resolve_error == 0)
            update_address_cache(entry, &addresses, now + saturating_seconds_to_ns(entry->resolution_config.max_ttl));
        process_records(entry, entry->aaaa_records, entry->failed_connection_aaaa_records, now);
        process_records(entry, entry->a_records, entry->failed_connection_a_records, now);
        kiv_linked_list_move_all_back(&entry->pending_resolution_callbacks, &pending);
        kiv_mutex_unlock(&entry->entry_lock);
        clean_up_address_list(&addresses);

        while (kiv_linked_list_node* node = kiv_linked_list_front(&pending))
        {
            kiv_linked_list_remove(node);
            answer_pending(entry, KIV_CONTAINER_OF(node, pending_callback, node), resolve_error);
        }

        kiv_mutex_lock(&entry->entry_lock);
        kiv_condition_variable_wait_for_pred(&entry->entry_signal, &entry->entry_lock, static_cast<int64_t>(kMinWaitNs),
                                             entry_is_shutting_down, entry);
        if (wait_ns > kMinWaitNs)
            kiv_condition_variable_wait_for_pred(&entry->entry_signal, &entry->entry_lock,
                                                 static_cast<int64_t>(extra_ns), entry_shutting_down_or_pending, entry);
        kiv_mutex_unlock(&entry->entry_lock);

        kiv_mutex_lock(&impl->resolver_lock);
        kiv_mutex_lock(&entry->entry_lock);
        impl->system_clock_fn(&now);
        if (kiv_linked_list_empty(&entry->pending_resolution_callbacks) &&
            entry->last_resolve_request_timestamp_ns + max_ttl_ns < now)
            entry->state = DRS_HOST_ENTRY_SHUTTING_DOWN;
        if (entry->state == DRS_HOST_ENTRY_SHUTTING_DOWN)
        {
            // A purge may already have replaced this entry by a newer one for the same host: that one stays.
            kiv_hash_element* element = nullptr;
            kiv_hash_table_find(&impl->host_entry_table, entry->host_name, &element);
            if (element != nullptr && element->value == entry)
                kiv_hash_table_remove_element(&impl->host_entry_table, element);
            kiv_simple_completion_callback* on_purged = entry->on_host_purge_complete;
            void* on_purged_user_data = entry->on_host_purge_complete_user_data;
            kiv_mutex_unlock(&entry->entry_lock);
            kiv_mutex_unlock(&impl->resolver_lock);
            KIV_LOGF_DEBUG(KIV_LS_IO_DNS,
                           "static: Either no requests have been made for an address for %s for the duration of "
                           "the ttl, or this thread is being forcibly shutdown. Killing thread.",
                           c_str(entry->host_name));
            if (on_purged != nullptr)
                on_purged(on_purged_user_data);
            return;
        }
        kiv_mutex_unlock(&entry->entry_lock);
        kiv_mutex_unlock(&impl->resolver_lock);
    }
}

void release_purge_record(void* object)
{
    auto* record = static_cast<purge_record*>(object);
    kiv_ref_count_release(&record->ref_count);
}

void purge_record_on_zero(void* object)
{
    auto* record = static_cast<purge_record*>(object);
    kiv_simple_completion_callback* callback = record->callback;
    void* user_data = record->user_data;
    kiv_mem_release(record->allocator, record);
    if (callback != nullptr)
        callback(user_data);
}

void async_purge_task(kiv_task* task, void* arg, kiv_task_status status)
{
    (void)task;
    (void)status;
    release_purge_record(arg);
}

purge_record* new_purge_record(kiv_allocator* allocator, kiv_simple_completion_callback* callback, void* user_data)
{
    auto* record = static_cast<purge_record*>(kiv_mem_calloc(allocator, 1, sizeof(purge_record)));
    record->allocator = allocator;
    record->callback = callback;
    record->user_data = user_data;
    kiv_ref_count_init(&record->ref_count, record, purge_record_on_zero);
    return record;
}

// Releases the record's first reference on a loop of the group.
void schedule_purge_release(default_host_resolver* impl, purge_record* record)
{
    kiv_event_loop* loop = kiv_event_loop_group_get_next_loop(impl->event_loop_group);
    KIV_FATAL_ASSERT(loop != NULL);
    kiv_task_init(&record->task, async_purge_task, record, "async_purge_host_callback_task");
    kiv_event_loop_schedule_task_now(loop, &record->task);
}

void mark_entry_shutting_down(host_entry* entry, bool notify)
{
    kiv_mutex_lock(&entry->entry_lock);
    entry->state = DRS_HOST_ENTRY_SHUTTING_DOWN;
    if (notify)
        kiv_condition_variable_notify_all(&entry->entry_signal);
    kiv_mutex_unlock(&entry->entry_lock);
}

int s_purge_cache(kiv_host_resolver* resolver)
{
    default_host_resolver* impl = resolver_impl(resolver);
    kiv_mutex_lock(&impl->resolver_lock);
    for (kiv_hash_iter iter = kiv_hash_iter_begin(&impl->host_entry_table); !kiv_hash_iter_done(&iter);
         kiv_hash_iter_next(&iter))
        mark_entry_shutting_down(static_cast<host_entry*>(iter.element.value), true);
    kiv_hash_table_clear(&impl->host_entry_table);
    kiv_mutex_unlock(&impl->resolver_lock);
    return KIV_OP_SUCCESS;
}

int s_purge_cache_with_callback(kiv_host_resolver* resolver, kiv_simple_completion_callback* on_purge_complete,
                                void* user_data)
{
    if (on_purge_complete == nullptr)
        return s_purge_cache(resolver);
    default_host_resolver* impl = resolver_impl(resolver);
    purge_record* record = new_purge_record(impl->allocator, on_purge_complete, user_data);
    kiv_mutex_lock(&impl->resolver_lock);
    for (kiv_hash_iter iter = kiv_hash_iter_begin(&impl->host_entry_table); !kiv_hash_iter_done(&iter);
         kiv_hash_iter_next(&iter))
    {
        auto* entry = static_cast<host_entry*>(iter.element.value);
        kiv_ref_count_acquire(&record->ref_count);
        kiv_mutex_lock(&entry->entry_lock);
        entry->on_host_purge_complete = release_purge_record;
        entry->on_host_purge_complete_user_data = record;
        entry->state = DRS_HOST_ENTRY_SHUTTING_DOWN;
        kiv_mutex_unlock(&entry->entry_lock);
    }
    kiv_hash_table_clear(&impl->host_entry_table);
    kiv_mutex_unlock(&impl->resolver_lock);
    schedule_purge_release(impl, record);
    return KIV_OP_SUCCESS;
}

int s_purge_host_cache(kiv_host_resolver* resolver, const kiv_host_resolver_purge_host_options* options)
{
    if (options == nullptr)
    {
        KIV_LOGF_ERROR(KIV_LS_IO_DNS, "Cannot purge host cache; options structure is NULL.");
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    }
    default_host_resolver* impl = resolver_impl(resolver);
    KIV_LOGF_INFO(KIV_LS_IO_DNS, "id=%p: purging record for %s", static_cast<void*>(resolver), c_str(options->host));
    kiv_mutex_lock(&impl->resolver_lock);
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(&impl->host_entry_table, options->host, &element);
    if (element == nullptr)
    {
        kiv_mutex_unlock(&impl->resolver_lock);
        if (options->on_host_purge_complete_callback != nullptr)
            schedule_purge_release(
                impl, new_purge_record(impl->allocator, options->on_host_purge_complete_callback, options->user_data));
        return KIV_OP_SUCCESS;
    }
    auto* entry = static_cast<host_entry*>(element->value);
    kiv_mutex_lock(&entry->entry_lock);
    KIV_FATAL_ASSERT(entry->on_host_purge_complete == NULL);
    entry->on_host_purge_complete = options->on_host_purge_complete_callback;
    entry->on_host_purge_complete_user_data = options->user_data;
    entry->state = DRS_HOST_ENTRY_SHUTTING_DOWN;
    kiv_condition_variable_notify_all(&entry->entry_signal);
    kiv_mutex_unlock(&entry->entry_lock);
    kiv_hash_table_remove_element(&impl->host_entry_table, element);
    kiv_mutex_unlock(&impl->resolver_lock);
    return KIV_OP_SUCCESS;
}

size_t s_get_host_address_count(kiv_host_resolver* resolver, const kiv_string* host_name, uint32_t flags)
{
    default_host_resolver* impl = resolver_impl(resolver);
    size_t count = 0;
    kiv_mutex_lock(&impl->resolver_lock);
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(&impl->host_entry_table, host_name, &element);
    if (element != nullptr)
    {
        auto* entry = static_cast<host_entry*>(element->value);
        kiv_mutex_lock(&entry->entry_lock);
        if (flags & KIV_GET_HOST_ADDRESS_COUNT_RECORD_TYPE_A)
            count += kiv_cache_get_element_count(entry->a_records);
        if (flags & KIV_GET_HOST_ADDRESS_COUNT_RECORD_TYPE_AAAA)
            count += kiv_cache_get_element_count(entry->aaaa_records);
        kiv_mutex_unlock(&entry->entry_lock);
    }
    kiv_mutex_unlock(&impl->resolver_lock);
    return count;
}

int s_record_connection_failure(kiv_host_resolver* resolver, const kiv_host_address* address)
{
    default_host_resolver* impl = resolver_impl(resolver);
    KIV_LOGF_INFO(KIV_LS_IO_DNS, "id=%p: recording failure for record %s for %s, moving to bad list",
                  static_cast<void*>(resolver), c_str(address->address), c_str(address->host));
    kiv_mutex_lock(&impl->resolver_lock);
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(&impl->host_entry_table, address->host, &element);
    if (element == nullptr)
    {
        kiv_mutex_unlock(&impl->resolver_lock);
        return KIV_OP_SUCCESS;
    }
    auto* entry = static_cast<host_entry*>(element->value);
    kiv_mutex_lock(&entry->entry_lock);
    kiv_mutex_unlock(&impl->resolver_lock);

    bool aaaa = address->record_type == KIV_ADDRESS_RECORD_TYPE_AAAA;
    kiv_cache* good = aaaa ? entry->aaaa_records : entry->a_records;
    kiv_cache* failed = aaaa ? entry->failed_connection_aaaa_records : entry->failed_connection_a_records;
    int result = KIV_OP_SUCCESS;
    void* found = nullptr;
    kiv_cache_find(good, address->address, &found);
    if (found != nullptr)
    {
        auto* moved = static_cast<cache_entry*>(kiv_mem_calloc(entry->allocator, 1, sizeof(cache_entry)));
        if (kiv_host_address_copy(&static_cast<cache_entry*>(found)->address, &moved->address) != KIV_OP_SUCCESS)
        {
            kiv_mem_release(entry->allocator, moved);
            result = KIV_OP_ERR;
        }
        else
        {
            moved->entry = entry;
            kiv_cache_remove(good, address->address);
            ++moved->address.connection_failure_count;
            if (kiv_cache_put(failed, moved->address.address, moved) != KIV_OP_SUCCESS)
            {
                clean_up_cache_entry(moved);
                result = KIV_OP_ERR;
            }
        }
    }
    else
    {
        kiv_cache_find(failed, address->address, &found);
        if (found != nullptr)
            ++static_cast<cache_entry*>(found)->address.connection_failure_count;
    }
    kiv_mutex_unlock(&entry->entry_lock);
    return result;
}

int s_resolve_host(kiv_host_resolver* resolver, const kiv_string* host_name, kiv_on_host_resolved_result_fn* res,
                   const kiv_host_resolution_config* config, void* user_data)
{
    default_host_resolver* impl = resolver_impl(resolver);
    KIV_LOGF_DEBUG(KIV_LS_IO_DNS, "id=%p: Host resolution requested for %s", static_cast<void*>(resolver),
                   c_str(host_name));
    uint64_t now = 0;
    impl->system_clock_fn(&now);

    kiv_mutex_lock(&impl->resolver_lock);
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(&impl->host_entry_table, host_name, &element);
    if (element != nullptr)
    {
        auto* entry = static_cast<host_entry*>(element->value);
        kiv_mutex_lock(&entry->entry_lock);
        kiv_mutex_unlock(&impl->resolver_lock);
        entry->last_resolve_request_timestamp_ns = now;
        auto* aaaa = static_cast<cache_entry*>(kiv_lru_cache_use_lru_element(entry->aaaa_records));
        auto* a = static_cast<cache_entry*>(kiv_lru_cache_use_lru_element(entry->a_records));
        if (aaaa == nullptr && a == nullptr)
        {
            auto* pending =
                static_cast<pending_callback*>(kiv_mem_calloc(entry->allocator, 1, sizeof(pending_callback)));
            pending->callback = res;
            pending->user_data = user_data;
            kiv_linked_list_push_back(&entry->pending_resolution_callbacks, &pending->node);
            kiv_condition_variable_notify_all(&entry->entry_signal);
            kiv_mutex_unlock(&entry->entry_lock);
            return KIV_OP_SUCCESS;
        }

        KIV_LOGF_DEBUG(KIV_LS_IO_DNS, "id=%p: cached entries found for %s returning to caller.",
                       static_cast<void*>(resolver), c_str(host_name));
        kiv_host_address slots[2];
        kiv_array_list answer;
        kiv_array_list_init_static(&answer, slots, 2, sizeof(kiv_host_address));
        for (cache_entry* record : {aaaa, a})
        {
            if (record == nullptr)
                continue;
            kiv_host_address copy = {};
            if (kiv_host_address_copy(&record->address, &copy) == KIV_OP_SUCCESS)
            {
                kiv_array_list_push_back(&answer, &copy);
                KIV_LOGF_TRACE(KIV_LS_IO_DNS, "id=%p: vending address %s for host %s to caller",
                               static_cast<void*>(resolver), c_str(copy.address), c_str(host_name));
            }
        }
        kiv_mutex_unlock(&entry->entry_lock);
        res(resolver, host_name, KIV_OP_SUCCESS, &answer, user_data);
        for (size_t i = 0; i < kiv_array_list_length(&answer); ++i)
            kiv_host_address_clean_up(&slots[i]);
        return KIV_OP_SUCCESS;
    }

    KIV_LOGF_DEBUG(KIV_LS_IO_DNS, "id=%p: No cached entries found for %s starting new resolver thread.",
                   static_cast<void*>(resolver), c_str(host_name));
    kiv_host_resolution_config default_config;
    if (config == nullptr)
    {
        kiv_host_resolver_init_default_resolution_config(&default_config);
        config = &default_config;
    }
    auto* entry = static_cast<host_entry*>(kiv_mem_calloc(impl->allocator, 1, sizeof(host_entry)));
    entry->allocator = impl->allocator;
    entry->resolver = resolver;
    entry->host_name = kiv_string_new_from_string(impl->allocator, host_name);
    entry->resolution_config = *config;
    entry->resolve_frequency_ns = config->resolve_frequency_ns != 0 ? config->resolve_frequency_ns : KIV_NS_PER_SEC;
    entry->aaaa_records = new_address_cache(impl->allocator, config->max_ttl);
    entry->a_records = new_address_cache(impl->allocator, config->max_ttl);
    entry->failed_connection_aaaa_records = new_address_cache(impl->allocator, config->max_ttl);
    entry->failed_connection_a_records = new_address_cache(impl->allocator, config->max_ttl);
    kiv_linked_list_init(&entry->pending_resolution_callbacks);
    entry->last_resolve_request_timestamp_ns = now;
    entry->state = DRS_HOST_ENTRY_ACTIVE;
    auto* pending = static_cast<pending_callback*>(kiv_mem_calloc(impl->allocator, 1, sizeof(pending_callback)));
    pending->callback = res;
    pending->user_data = user_data;
    kiv_linked_list_push_back(&entry->pending_resolution_callbacks, &pending->node);

    bool in_table = false;
    int was_created = 0;
    if (entry->aaaa_records == nullptr || entry->a_records == nullptr ||
        entry->failed_connection_aaaa_records == nullptr || entry->failed_connection_a_records == nullptr ||
        kiv_mutex_init(&entry->entry_lock) != KIV_OP_SUCCESS ||
        kiv_condition_variable_init(&entry->entry_signal) != KIV_OP_SUCCESS ||
        kiv_thread_init(&entry->resolver_thread, impl->allocator) != KIV_OP_SUCCESS)
        goto on_error;
    if (kiv_hash_table_put(&impl->host_entry_table, entry->host_name, entry, &was_created) != KIV_OP_SUCCESS)
        goto on_error;
    in_table = true;
    {
        kiv_thread_options thread_options = *kiv_default_thread_options();
        thread_options.join_strategy = KIV_TJS_MANAGED;
        thread_options.name = kiv_byte_cursor_from_c_str("KivHostResolver");
        if (kiv_thread_launch(&entry->resolver_thread, resolver_thread_fn, entry, &thread_options) != KIV_OP_SUCCESS)
            goto on_error;
    }
    ++impl->pending_host_entry_shutdown_completion_callbacks;
    kiv_mutex_unlock(&impl->resolver_lock);
    return KIV_OP_SUCCESS;

on_error:
    int error = kiv_last_error();
    if (in_table)
        kiv_hash_table_remove(&impl->host_entry_table, entry->host_name, nullptr, nullptr);
    kiv_mutex_unlock(&impl->resolver_lock);
    kiv_linked_list_remove(&pending->node);
    kiv_mem_release(impl->allocator, pending);
    clean_up_host_entry(entry);
    return kiv_raise_error(error != 0 ? error : KIV_ERROR_UNKNOWN);
}

void s_resolver_destroy(kiv_host_resolver* resolver)
{
    default_host_resolver* impl = resolver_impl(resolver);
    kiv_mutex_lock(&impl->resolver_lock);
    KIV_FATAL_ASSERT(impl->state == DRS_ACTIVE);
    for (kiv_hash_iter iter = kiv_hash_iter_begin(&impl->host_entry_table); !kiv_hash_iter_done(&iter);
         kiv_hash_iter_next(&iter))
        mark_entry_shutting_down(static_cast<host_entry*>(iter.element.value), true);
    kiv_hash_table_clear(&impl->host_entry_table);
    impl->state = DRS_SHUTTING_DOWN;
    bool finish_now = impl->pending_host_entry_shutdown_completion_callbacks == 0;
    kiv_mutex_unlock(&impl->resolver_lock);
    if (finish_now)
        finish_destroy(resolver);
}

void on_resolver_zero(void* object)
{
    auto* resolver = static_cast<kiv_host_resolver*>(object);
    resolver->vtable->destroy(resolver);
}

const kiv_host_resolver_vtable s_default_vtable = {
    s_resolver_destroy,          s_resolve_host,     s_record_connection_failure, s_purge_cache,
    s_purge_cache_with_callback, s_purge_host_cache, s_get_host_address_count,
};
} // namespace

kiv_host_resolver* kiv_host_resolver_new_default(kiv_allocator* allocator,
                                                 const kiv_host_resolver_default_options* options)
{
    KIV_FATAL_ASSERT(options != NULL);
    kiv_host_resolver* resolver = nullptr;
    default_host_resolver* impl = nullptr;
    kiv_mem_acquire_many(allocator, 2, &resolver, sizeof(kiv_host_resolver), &impl, sizeof(default_host_resolver));
    memset(static_cast<void*>(resolver), 0, sizeof(kiv_host_resolver));
    memset(static_cast<void*>(impl), 0, sizeof(default_host_resolver));
    KIV_LOGF_INFO(KIV_LS_IO_DNS, "id=%p: Initializing default host resolver with %llu max host entries.",
                  static_cast<void*>(resolver), static_cast<unsigned long long>(options->max_entries));
    resolver->allocator = allocator;
    resolver->impl = impl;
    resolver->vtable = &s_default_vtable;
    impl->allocator = allocator;
    impl->state = DRS_ACTIVE;
    impl->event_loop_group = kiv_event_loop_group_acquire(options->el_group);
    if (kiv_mutex_init(&impl->resolver_lock) != KIV_OP_SUCCESS ||
        kiv_hash_table_init(&impl->host_entry_table, allocator, options->max_entries, kiv_hash_string,
                            kiv_hash_callback_string_eq, nullptr, nullptr) != KIV_OP_SUCCESS)
    {
        kiv_event_loop_group_release(impl->event_loop_group);
        kiv_mutex_clean_up(&impl->resolver_lock);
        kiv_mem_release(allocator, resolver);
        return nullptr;
    }
    kiv_ref_count_init(&resolver->ref_count, resolver, on_resolver_zero);
    if (options->shutdown_options != nullptr)
        resolver->shutdown_options = *options->shutdown_options;
    impl->system_clock_fn =
        options->system_clock_override_fn != nullptr ? options->system_clock_override_fn : kiv_high_res_clock_get_ticks;
    return resolver;
}

kiv_host_resolver* kiv_host_resolver_acquire(kiv_host_resolver* resolver)
{
    if (resolver != nullptr)
        kiv_ref_count_acquire(&resolver->ref_count);
    return resolver;
}

void kiv_host_resolver_release(kiv_host_resolver* resolver)
{
    if (resolver != nullptr)
        kiv_ref_count_release(&resolver->ref_count);
}

int kiv_host_resolver_resolve_host(kiv_host_resolver* resolver, const kiv_string* host_name,
                                   kiv_on_host_resolved_result_fn* res, const kiv_host_resolution_config* config,
                                   void* user_data)
{
    return resolver->vtable->resolve_host(resolver, host_name, res, config, user_data);
}

int kiv_host_resolver_record_connection_failure(kiv_host_resolver* resolver, const kiv_host_address* address)
{
    return resolver->vtable->record_connection_failure(resolver, address);
}

int kiv_host_resolver_purge_cache(kiv_host_resolver* resolver)
{
    return resolver->vtable->purge_cache(resolver);
}

int kiv_host_resolver_purge_cache_with_callback(kiv_host_resolver* resolver,
                                                kiv_simple_completion_callback* on_purge_complete, void* user_data)
{
    return resolver->vtable->purge_cache_with_callback(resolver, on_purge_complete, user_data);
}

int kiv_host_resolver_purge_host_cache(kiv_host_resolver* resolver, const kiv_host_resolver_purge_host_options* options)
{
    return resolver->vtable->purge_host_cache(resolver, options);
}

size_t kiv_host_resolver_get_host_address_count(kiv_host_resolver* resolver, const kiv_string* host_name,
                                                uint32_t flags)
{
    return resolver->vtable->get_host_address_count(resolver, host_name, flags);
}

void kiv_host_resolver_init_default_resolution_config(kiv_host_resolution_config* config)
{
    *config = kiv_host_resolution_config{kiv_default_dns_resolve, 30, nullptr, KIV_NS_PER_SEC};
}

int kiv_dns_error_for_getaddrinfo_code(int gai_code)
{
    switch (gai_code)
    {
    case EAI_AGAIN:
    case EAI_FAIL:
        return KIV_IO_DNS_QUERY_FAILED;
    case EAI_MEMORY:
        return KIV_ERROR_OOM;
    case EAI_NONAME:
    case EAI_SERVICE:
        return KIV_IO_DNS_INVALID_NAME;
    default:
        return KIV_ERROR_SYS_CALL_FAILURE;
    }
}

int kiv_default_dns_resolve(kiv_allocator* allocator, const kiv_string* host_name, kiv_array_list* output_addresses,
                            void* user_data)
{
    (void)user_data;
    KIV_LOGF_DEBUG(KIV_LS_IO_DNS, "static: resolving host %s", c_str(host_name));
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ALL | AI_V4MAPPED;
    addrinfo* result = nullptr;
    int code = getaddrinfo(c_str(host_name), nullptr, &hints, &result);
    if (code != 0)
    {
        KIV_LOGF_ERROR(KIV_LS_IO_DNS, "static: getaddrinfo failed with error_code %d: %s", code, gai_strerror(code));
        return kiv_raise_error(kiv_dns_error_for_getaddrinfo_code(code));
    }

    int status = KIV_OP_SUCCESS;
    for (addrinfo* info = result; info != nullptr; info = info->ai_next)
    {
        char text[kAddressTextMax] = {};
        kiv_host_address address = {};
        address.allocator = allocator;
        if (info->ai_family == AF_INET6)
        {
            address.record_type = KIV_ADDRESS_RECORD_TYPE_AAAA;
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(info->ai_addr)->sin6_addr, text, sizeof(text));
        }
        else
        {
            address.record_type = KIV_ADDRESS_RECORD_TYPE_A;
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(info->ai_addr)->sin_addr, text, sizeof(text));
        }
        KIV_LOGF_DEBUG(KIV_LS_IO_DNS, "static: resolved record: %s", text);
        address.address = kiv_string_new_from_array(allocator, reinterpret_cast<const uint8_t*>(text), strlen(text));
        address.host = kiv_string_new_from_string(allocator, host_name);
        if (kiv_array_list_push_back(output_addresses, &address) != KIV_OP_SUCCESS)
        {
            kiv_host_address_clean_up(&address);
            status = KIV_OP_ERR;
            break;
        }
    }
    freeaddrinfo(result);
    return status;
}
