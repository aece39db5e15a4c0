// The host resolver: one managed thread per host name re-resolving it while it is asked for, per-family caches of good
// and failed addresses, answers from the cache on the caller's thread, purges and deferred destruction.
#pragma once

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/ref_count.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-io/event_loop.h"

#include <stddef.h>
#include <stdint.h>

enum kiv_address_record_type
{
    KIV_ADDRESS_RECORD_TYPE_A = 0,    // IPv4
    KIV_ADDRESS_RECORD_TYPE_AAAA = 1, // IPv6
};

// Flags of get_host_address_count.
enum kiv_get_host_address_flags
{
    KIV_GET_HOST_ADDRESS_COUNT_RECORD_TYPE_A = 1,
    KIV_GET_HOST_ADDRESS_COUNT_RECORD_TYPE_AAAA = 2,
};

struct kiv_host_address
{
    kiv_allocator* allocator;
    const kiv_string* host;
    const kiv_string* address; // the textual IP address
    kiv_address_record_type record_type;
    uint64_t expiry; // nanoseconds on the resolver's clock
    size_t use_count;
    size_t connection_failure_count;
    uint8_t weight;
};

struct kiv_host_resolver;

// Appends kiv_host_address records to output_addresses; KIV_OP_SUCCESS or an error.
typedef int(kiv_resolve_host_implementation_fn)(kiv_allocator* allocator, const kiv_string* host_name,
                                                kiv_array_list* output_addresses, void* user_data);

// On success host_addresses holds copies of at most two addresses, an AAAA one first; they belong to the resolver and
// are freed when the callback returns. On failure host_addresses is null.
typedef void(kiv_on_host_resolved_result_fn)(kiv_host_resolver* resolver, const kiv_string* host_name, int err_code,
                                             const kiv_array_list* host_addresses, void* user_data);

struct kiv_host_resolution_config
{
    kiv_resolve_host_implementation_fn* impl;
    size_t max_ttl; // seconds; also the number of addresses each cache keeps
    void* impl_data;
    uint64_t resolve_frequency_ns; // 0: one second
};

struct kiv_host_resolver_purge_host_options
{
    const kiv_string* host;
    kiv_simple_completion_callback* on_host_purge_complete_callback;
    void* user_data;
};

// In slot order.
struct kiv_host_resolver_vtable
{
    void (*destroy)(kiv_host_resolver* resolver);
    int (*resolve_host)(kiv_host_resolver* resolver, const kiv_string* host_name, kiv_on_host_resolved_result_fn* res,
                        const kiv_host_resolution_config* config, void* user_data);
    int (*record_connection_failure)(kiv_host_resolver* resolver, const kiv_host_address* address);
    int (*purge_cache)(kiv_host_resolver* resolver);
    int (*purge_cache_with_callback)(kiv_host_resolver* resolver, kiv_simple_completion_callback* on_purge_complete,
                                     void* user_data);
    int (*purge_host_cache)(kiv_host_resolver* resolver, const kiv_host_resolver_purge_host_options* options);
    size_t (*get_host_address_count)(kiv_host_resolver* resolver, const kiv_string* host_name, uint32_t flags);
};

struct kiv_host_resolver
{
    kiv_allocator* allocator;
    void* impl;
    const kiv_host_resolver_vtable* vtable;
    kiv_ref_count ref_count;
    kiv_shutdown_callback_options shutdown_options;
};

struct kiv_host_resolver_default_options
{
    size_t max_entries; // the host table's initial size, not a limit
    kiv_event_loop_group* el_group;
    const kiv_shutdown_callback_options* shutdown_options; // null: none
    kiv_io_clock_fn* system_clock_override_fn;             // null: the high-resolution clock
};

// Null options are a fatal assertion; null when the host table cannot be made.
kiv_host_resolver* kiv_host_resolver_new_default(kiv_allocator* allocator,
                                                 const kiv_host_resolver_default_options* options);
kiv_host_resolver* kiv_host_resolver_acquire(kiv_host_resolver* resolver);
// The last release marks every host shutting down; the shutdown callback runs once the last host thread has ended.
void kiv_host_resolver_release(kiv_host_resolver* resolver);

int kiv_host_resolver_resolve_host(kiv_host_resolver* resolver, const kiv_string* host_name,
                                   kiv_on_host_resolved_result_fn* res, const kiv_host_resolution_config* config,
                                   void* user_data);
int kiv_host_resolver_record_connection_failure(kiv_host_resolver* resolver, const kiv_host_address* address);
int kiv_host_resolver_purge_cache(kiv_host_resolver* resolver);
int kiv_host_resolver_purge_cache_with_callback(kiv_host_resolver* resolver,
                                                kiv_simple_completion_callback* on_purge_complete, void* user_data);
int kiv_host_resolver_purge_host_cache(kiv_host_resolver* resolver,
                                       const kiv_host_resolver_purge_host_options* options);
size_t kiv_host_resolver_get_host_address_count(kiv_host_resolver* resolver, const kiv_string* host_name,
                                                uint32_t flags);

// The system resolver, 30 seconds, no user data, one second.
void kiv_host_resolver_init_default_resolution_config(kiv_host_resolution_config* config);

// Copies both strings; the copy's counts and expiry are those of the source.
int kiv_host_address_copy(const kiv_host_address* from, kiv_host_address* to);
// Destroys both strings and zeroes the record.
void kiv_host_address_clean_up(kiv_host_address* address);

// getaddrinfo for every address of the name (IPv6 as AAAA, the rest as A), expiry and counts 0.
int kiv_default_dns_resolve(kiv_allocator* allocator, const kiv_string* host_name, kiv_array_list* output_addresses,
                            void* user_data);
// The runtime error for a getaddrinfo failure: KIV_IO_DNS_QUERY_FAILED for EAI_AGAIN and EAI_FAIL, KIV_ERROR_OOM for
// EAI_MEMORY, KIV_IO_DNS_INVALID_NAME for EAI_NONAME and EAI_SERVICE, KIV_ERROR_SYS_CALL_FAILURE otherwise.
int kiv_dns_error_for_getaddrinfo_code(int gai_code);
