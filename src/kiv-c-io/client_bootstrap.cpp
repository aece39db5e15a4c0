// Client bootstraps: creation with the default resolution configuration and release of what they hold.
#include "kiv-c-io/client_bootstrap.h"

#include "kiv-c-common/logging.h"
#include "kiv-c-io/io.h"

namespace
{
// Creates reference-counted client bootstraps and tears them down. Creation stores
// destroy_bootstrap in the reference count, so the release that brings the count to zero runs it
// on the releasing caller's thread. In between, acquire and release touch only the count, and the
// other fields keep the values set at creation.
void destroy_bootstrap(void* object)
{
    auto* bootstrap = static_cast<kiv_client_bootstrap*>(object);
    KIV_LOGF_DEBUG(KIV_LS_IO_CHANNEL_BOOTSTRAP, "id=%p: bootstrap destroying", object);
    kiv_event_loop_group_release(bootstrap->event_loop_group);
    kiv_host_resolver_release(bootstrap->host_resolver);
    // The callback and its argument live inside the bootstrap, so both are copied out before the
    // memory is released; reading them afterwards would touch freed memory.
    void (*on_shutdown_complete)(void*) = bootstrap->on_shutdown_complete;
    void* user_data = bootstrap->user_data;
    kiv_mem_release(bootstrap->allocator, bootstrap);
    if (on_shutdown_complete != nullptr)
        on_shutdown_complete(user_data);
}
} // namespace

// The options are only read during the call: the group and resolver are kept through references of
// their own.
kiv_client_bootstrap* kiv_client_bootstrap_new(kiv_allocator* allocator, const kiv_client_bootstrap_options* options)
{
    auto* bootstrap = static_cast<kiv_client_bootstrap*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_client_bootstrap)));
    KIV_LOGF_INFO(KIV_LS_IO_CHANNEL_BOOTSTRAP, "id=%p: Initializing client bootstrap with event-loop group %p",
                  static_cast<void*>(bootstrap), static_cast<void*>(options->event_loop_group));
    bootstrap->allocator = allocator;
    bootstrap->event_loop_group = kiv_event_loop_group_acquire(options->event_loop_group);
    bootstrap->host_resolver = kiv_host_resolver_acquire(options->host_resolver);
    kiv_ref_count_init(&bootstrap->ref_count, bootstrap, destroy_bootstrap);
    bootstrap->on_shutdown_complete = options->on_shutdown_complete;
    bootstrap->user_data = options->user_data;
    // The configuration is assigned by value, so the bootstrap does not keep the options' pointer
    // to it.
    if (options->host_resolution_config != nullptr)
        bootstrap->host_resolver_config = *options->host_resolution_config;
    else
        kiv_host_resolver_init_default_resolution_config(&bootstrap->host_resolver_config);
    return bootstrap;
}

// Null passes through, so a caller can acquire an optional bootstrap without testing it first.
kiv_client_bootstrap* kiv_client_bootstrap_acquire(kiv_client_bootstrap* bootstrap)
{
    if (bootstrap != nullptr)
        kiv_ref_count_acquire(&bootstrap->ref_count);
    return bootstrap;
}

void kiv_client_bootstrap_release(kiv_client_bootstrap* bootstrap)
{
    if (bootstrap == nullptr)
        return;
    KIV_LOGF_DEBUG(KIV_LS_IO_CHANNEL_BOOTSTRAP, "id=%p: releasing bootstrap reference", static_cast<void*>(bootstrap));
    kiv_ref_count_release(&bootstrap->ref_count);
}
