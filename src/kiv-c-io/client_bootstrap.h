// The client bootstrap: an event-loop group, a host resolver and a resolution configuration under one reference count.
#pragma once

#include "kiv-c-io/host_resolver.h"

struct kiv_client_bootstrap
{
    kiv_allocator* allocator;
    kiv_event_loop_group* event_loop_group; // one reference held
    kiv_host_resolver* host_resolver;       // one reference held
    kiv_host_resolution_config host_resolver_config;
    kiv_ref_count ref_count;
    void (*on_shutdown_complete)(void* user_data); // may be null
    void* user_data;
};

struct kiv_client_bootstrap_options
{
    kiv_event_loop_group* event_loop_group;
    kiv_host_resolver* host_resolver;
    const kiv_host_resolution_config* host_resolution_config; // null: the default configuration
    void (*on_shutdown_complete)(void* user_data);
    void* user_data;
};

// One reference; the group and the resolver each get one more.
kiv_client_bootstrap* kiv_client_bootstrap_new(kiv_allocator* allocator, const kiv_client_bootstrap_options* options);
kiv_client_bootstrap* kiv_client_bootstrap_acquire(kiv_client_bootstrap* bootstrap);
// Null is ignored. The last release drops the group and resolver references, frees the bootstrap and then calls
// on_shutdown_complete.
void kiv_client_bootstrap_release(kiv_client_bootstrap* bootstrap);
