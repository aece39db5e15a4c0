// The platform-information loader: the built-in entries in a table keyed by name, with the system environment.
#include "kiv-c-blobra/platform_info.h"

#include "kiv-c-blobra/blobra.h"
#include "kiv-c-common/fatal_assert.h"
#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/mutex.h"
#include "kiv-c-common/ref_count.h"
#include "kiv-c-common/system_environment.h"

struct kiv_blobra_platform_info_loader
{
    kiv_allocator* allocator;
    kiv_system_environment* current_env;
    kiv_mutex lock;
    kiv_ref_count ref_count;
    kiv_hash_table compute_platform_info_table; // name cursor to kiv_blobra_platform_info
    kiv_blobra_platform_info entries[8];
};

namespace
{
constexpr size_t kPlatformTableSlots = 32;

struct platform_entry_row
{
    const char* name;
    double throughput;
    bool has_accelerator;
    bool recommended;
};

constexpr platform_entry_row s_platform_entries[] = {
#define KIV_BLOBRA_PLATFORM_ENTRY(NAME, THROUGHPUT, HAS_ACCELERATOR, RECOMMENDED)                                      \
    {NAME, THROUGHPUT, HAS_ACCELERATOR, RECOMMENDED},
#include "kiv-c-blobra/platform_entries.def"
};
static_assert(sizeof(s_platform_entries) / sizeof(s_platform_entries[0]) == 8);

bool platform_name_eq(const void* a, const void* b)
{
    return kiv_byte_cursor_eq_ignore_case(static_cast<const kiv_byte_cursor*>(a),
                                          static_cast<const kiv_byte_cursor*>(b));
}

void add_platform_entry(kiv_blobra_platform_info_loader* loader, kiv_blobra_platform_info* entry)
{
    KIV_LOGF_TRACE(KIV_LS_BLOBRA_GENERAL, "id=%p: adding platform entry for \"%.*s\".", static_cast<void*>(loader),
                   static_cast<int>(entry->compute_platform_name.len),
                   reinterpret_cast<const char*>(entry->compute_platform_name.ptr));
    kiv_hash_element* existing = nullptr;
    kiv_hash_table_find(&loader->compute_platform_info_table, &entry->compute_platform_name, &existing);
    if (existing != nullptr)
    {
        KIV_LOGF_TRACE(KIV_LS_BLOBRA_GENERAL, "id=%p: existing entry for \"%.*s\" found, syncing the values.",
                       static_cast<void*>(loader), static_cast<int>(entry->compute_platform_name.len),
                       reinterpret_cast<const char*>(entry->compute_platform_name.ptr));
        auto* stored = static_cast<kiv_blobra_platform_info*>(existing->value);
        entry->max_throughput_gbps = stored->max_throughput_gbps;
        entry->is_recommended_for_throughput = stored->is_recommended_for_throughput;
    }
    int err = kiv_hash_table_put(&loader->compute_platform_info_table, &entry->compute_platform_name, entry, nullptr);
    KIV_FATAL_ASSERT(!err);
}

void destroy_loader(void* object)
{
    auto* loader = static_cast<kiv_blobra_platform_info_loader*>(object);
    kiv_hash_table_clean_up(&loader->compute_platform_info_table);
    kiv_mutex_clean_up(&loader->lock);
    kiv_system_environment_release(loader->current_env);
    kiv_mem_release(loader->allocator, loader);
}
} // namespace

kiv_blobra_platform_info_loader* kiv_blobra_platform_info_loader_new(kiv_allocator* allocator)
{
    auto* loader = static_cast<kiv_blobra_platform_info_loader*>(
        kiv_mem_calloc(allocator, 1, sizeof(kiv_blobra_platform_info_loader)));
    loader->allocator = allocator;
    loader->current_env = kiv_system_environment_load(allocator);
    KIV_FATAL_ASSERT(loader->current_env && "Failed to load system environment");
    kiv_mutex_init(&loader->lock);
    kiv_ref_count_init(&loader->ref_count, loader, destroy_loader);
    int err = kiv_hash_table_init(&loader->compute_platform_info_table, allocator, kPlatformTableSlots,
                                  kiv_hash_byte_cursor_ptr_ignore_case, platform_name_eq, nullptr, nullptr);
    KIV_FATAL_ASSERT(!err);
    for (size_t i = 0; i < 8; ++i)
    {
        const platform_entry_row& row = s_platform_entries[i];
        loader->entries[i] = {kiv_byte_cursor_from_c_str(row.name), row.throughput, row.has_accelerator,
                              row.recommended};
        add_platform_entry(loader, &loader->entries[i]);
    }
    return loader;
}

kiv_blobra_platform_info_loader* kiv_blobra_platform_info_loader_release(kiv_blobra_platform_info_loader* loader)
{
    if (loader != nullptr)
        kiv_ref_count_release(&loader->ref_count);
    return nullptr;
}

const kiv_blobra_platform_info* kiv_blobra_platform_info_find(kiv_blobra_platform_info_loader* loader,
                                                              kiv_byte_cursor name)
{
    kiv_mutex_lock(&loader->lock);
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(&loader->compute_platform_info_table, &name, &element);
    kiv_mutex_unlock(&loader->lock);
    return element != nullptr ? static_cast<const kiv_blobra_platform_info*>(element->value) : nullptr;
}

size_t kiv_blobra_platform_info_count(kiv_blobra_platform_info_loader* loader)
{
    return kiv_hash_table_get_entry_count(&loader->compute_platform_info_table);
}
