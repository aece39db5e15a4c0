// The shared, reference-counted description of the machine: virtualisation vendor and product (not detected on
// this platform, so empty), the build's operating-system kind and the processor counts.
#pragma once

#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/ref_count.h"
#include "kiv-c-common/system_info.h"

struct kiv_system_environment
{
    kiv_allocator* allocator;
    kiv_ref_count ref_count;
    kiv_byte_buf virtualization_vendor;
    kiv_byte_buf product_name;
    kiv_platform_os os;
    size_t cpu_count;
    size_t cpu_group_count;
    void* impl;
};

// A new object holding one reference, or null when the platform part fails to load.
kiv_system_environment* kiv_system_environment_load(kiv_allocator* allocator);
// Drops a reference; the last one releases the object.
kiv_system_environment* kiv_system_environment_release(kiv_system_environment* env);
