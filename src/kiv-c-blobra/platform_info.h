// The object-storage library's platform-information loader: the system environment and a table of compute-platform
// entries by name (ignoring case).
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/byte_buf.h"

#include <stddef.h>

struct kiv_blobra_platform_info_loader;

struct kiv_blobra_platform_info
{
    kiv_byte_cursor compute_platform_name;
    double max_throughput_gbps;
    bool has_accelerator;
    bool is_recommended_for_throughput;
};

// Never null: a failure to load the system environment or to fill the table is fatal.
kiv_blobra_platform_info_loader* kiv_blobra_platform_info_loader_new(kiv_allocator* allocator);
// Null is ignored; the last release frees the loader.
kiv_blobra_platform_info_loader* kiv_blobra_platform_info_loader_release(kiv_blobra_platform_info_loader* loader);
// The entry of that name, or null.
const kiv_blobra_platform_info* kiv_blobra_platform_info_find(kiv_blobra_platform_info_loader* loader,
                                                              kiv_byte_cursor name);
size_t kiv_blobra_platform_info_count(kiv_blobra_platform_info_loader* loader);
