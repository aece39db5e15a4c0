// What the host resolver's two files share: a host entry with its address caches, the record of a cached address,
// and the cache operations of the entry's resolving thread.
#pragma once

#include "kiv-c-io/host_resolver.h"

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/linked_list.h"
#include "kiv-c-common/lru_cache.h"
#include "kiv-c-common/mutex.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-common/thread.h"

#include <stddef.h>
#include <stdint.h>

namespace kiv_io_internal
{
enum host_entry_state
{
    DRS_HOST_ENTRY_ACTIVE = 0,
    DRS_HOST_ENTRY_SHUTTING_DOWN = 1,
};

struct host_entry
{
    kiv_allocator* allocator;
    kiv_host_resolver* resolver;
    kiv_thread resolver_thread;
    const kiv_string* host_name;
    uint64_t resolve_frequency_ns;
    kiv_host_resolution_config resolution_config;
    kiv_mutex entry_lock;
    kiv_condition_variable entry_signal;
    kiv_cache* aaaa_records;
    kiv_cache* a_records;
    kiv_cache* failed_connection_aaaa_records;
    kiv_cache* failed_connection_a_records;
    kiv_linked_list pending_resolution_callbacks;
    uint64_t last_resolve_request_timestamp_ns;
    host_entry_state state;
    kiv_simple_completion_callback* on_host_purge_complete;
    void* on_host_purge_complete_user_data;
};

struct cache_entry
{
    kiv_host_address address;
    host_entry* entry;
};

// The entry's name or an address as a C string.
inline const char* c_str(const kiv_string* text)
{
    return kiv_string_c_str(text);
}

// The value destructor of the address caches: frees a cache_entry and its address.
void clean_up_cache_entry(void* value);
// An LRU cache of cache_entry values keyed by their address text, or null.
kiv_cache* new_address_cache(kiv_allocator* allocator, size_t max_items);
// Cleans up every kiv_host_address of the list, then the list.
void clean_up_address_list(kiv_array_list* addresses);

// Under the entry's lock. A fresh address already cached (good or failed) gets the new expiry; a new one is moved
// into the good cache of its family, leaving a cleared address in the list.
void update_address_cache(host_entry* entry, kiv_array_list* addresses, uint64_t new_expiry);
void process_records(host_entry* entry, kiv_cache* good, kiv_cache* failed, uint64_t now);
void vend_from_thread(host_entry* entry, kiv_cache* good, kiv_cache* failed, kiv_array_list* out);
} // namespace kiv_io_internal
