// The host resolver's address caches: the record of a cached address, the per-family caches of good and failed
// addresses and how each resolution refreshes, expires and vends them; copying and cleaning up an address.
#include "kiv-c-io/Internal/host_resolver_internal.h"

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/lru_cache.h"
#include "kiv-c-io/io.h"

namespace kiv_io_internal
{
void clean_up_cache_entry(void* value)
{
    auto* entry = static_cast<cache_entry*>(value);
    KIV_LOGF_DEBUG(KIV_LS_IO_DNS,
                   "static: purging address %s for host %s from the cache due to cache eviction or "
                   "shutdown",
                   c_str(entry->address.address), c_str(entry->address.host));
    kiv_allocator* allocator = entry->address.allocator;
    kiv_host_address_clean_up(&entry->address);
    kiv_mem_release(allocator, entry);
}

kiv_cache* new_address_cache(kiv_allocator* allocator, size_t max_items)
{
    return kiv_cache_new_lru(allocator, kiv_hash_string, kiv_hash_callback_string_eq, nullptr, clean_up_cache_entry,
                             max_items);
}

void clean_up_address_list(kiv_array_list* addresses)
{
    for (size_t i = 0; i < kiv_array_list_length(addresses); ++i)
    {
        kiv_host_address* address = nullptr;
        kiv_array_list_get_at_ptr(addresses, reinterpret_cast<void**>(&address), i);
        kiv_host_address_clean_up(address);
    }
    kiv_array_list_clean_up(addresses);
}

void update_address_cache(host_entry* entry, kiv_array_list* addresses, uint64_t new_expiry)
{
    for (size_t i = 0; i < kiv_array_list_length(addresses); ++i)
    {
        kiv_host_address* fresh = nullptr;
        kiv_array_list_get_at_ptr(addresses, reinterpret_cast<void**>(&fresh), i);
        bool aaaa = fresh->record_type == KIV_ADDRESS_RECORD_TYPE_AAAA;
        kiv_cache* good = aaaa ? entry->aaaa_records : entry->a_records;
        kiv_cache* failed = aaaa ? entry->failed_connection_aaaa_records : entry->failed_connection_a_records;

        void* found = nullptr;
        kiv_cache_find(good, fresh->address, &found);
        if (found == nullptr)
            kiv_cache_find(failed, fresh->address, &found);
        if (found != nullptr)
        {
            auto* existing = static_cast<cache_entry*>(found);
            existing->address.expiry = new_expiry;
            KIV_LOGF_TRACE(KIV_LS_IO_DNS, "static: updating expiry for %s for host %s to %llu",
                           c_str(existing->address.address), c_str(entry->host_name),
                           static_cast<unsigned long long>(new_expiry));
            continue;
        }

        auto* added = static_cast<cache_entry*>(kiv_mem_calloc(entry->allocator, 1, sizeof(cache_entry)));
        added->address = *fresh; // the strings move into the cache
        *fresh = kiv_host_address{};
        added->address.expiry = new_expiry;
        added->entry = entry;
        if (kiv_cache_put(good, added->address.address, added) != KIV_OP_SUCCESS)
        {
            KIV_LOGF_ERROR(KIV_LS_IO_DNS,
                           "static: could not add new address to host entry cache for host '%s' in "
                           "s_update_address_cache.",
                           c_str(entry->host_name));
            kiv_host_address_clean_up(&added->address);
            kiv_mem_release(entry->allocator, added);
            continue;
        }
        KIV_LOGF_DEBUG(KIV_LS_IO_DNS, "static: new address resolved %s for host %s caching",
                       c_str(added->address.address), c_str(entry->host_name));
    }
}

// Drops expired good addresses, keeping at least one; an empty good cache gets one unexpired failed address back.
void process_records(host_entry* entry, kiv_cache* good, kiv_cache* failed, uint64_t now)
{
    size_t count = kiv_cache_get_element_count(good);
    if (count >= 2)
    {
        size_t removed = 0;
        for (size_t i = 0; i < count && removed < count - 1; ++i)
        {
            auto* record = static_cast<cache_entry*>(kiv_lru_cache_use_lru_element(good));
            if (record != nullptr && record->address.expiry < now)
            {
                KIV_LOGF_DEBUG(KIV_LS_IO_DNS, "static: purging expired record %s for %s",
                               c_str(record->address.address), c_str(entry->host_name));
                kiv_cache_remove(good, record->address.address);
                ++removed;
            }
        }
    }
    KIV_LOGF_TRACE(KIV_LS_IO_DNS, "static: remaining record count for host %d",
                   static_cast<int>(kiv_cache_get_element_count(good)));

    if (kiv_cache_get_element_count(good) != 0)
        return;
    size_t failed_count = kiv_cache_get_element_count(failed);
    for (size_t i = 0; i < failed_count; ++i)
    {
        auto* record = static_cast<cache_entry*>(kiv_lru_cache_use_lru_element(failed));
        if (record == nullptr || record->address.expiry <= now)
            continue;
        auto* promoted = static_cast<cache_entry*>(kiv_mem_calloc(entry->allocator, 1, sizeof(cache_entry)));
        if (kiv_host_address_copy(&record->address, &promoted->address) != KIV_OP_SUCCESS)
        {
            kiv_mem_release(entry->allocator, promoted);
            break;
        }
        promoted->entry = entry;
        if (kiv_cache_put(good, promoted->address.address, promoted) != KIV_OP_SUCCESS)
        {
            clean_up_cache_entry(promoted);
            break;
        }
        KIV_LOGF_INFO(KIV_LS_IO_DNS, "static: promoting spotty record %s for %s back to good list",
                      c_str(record->address.address), c_str(entry->host_name));
        kiv_cache_remove(failed, record->address.address);
        break;
    }
}

// Copies the least recently used good address of the cache into the list, or touches the failed cache instead.
void vend_from_thread(host_entry* entry, kiv_cache* good, kiv_cache* failed, kiv_array_list* out)
{
    auto* record = static_cast<cache_entry*>(kiv_lru_cache_use_lru_element(good));
    if (record == nullptr)
    {
        kiv_lru_cache_use_lru_element(failed);
        return;
    }
    ++record->address.use_count;
    kiv_host_address copy = {};
    if (kiv_host_address_copy(&record->address, &copy) != KIV_OP_SUCCESS ||
        kiv_array_list_push_back(out, &copy) != KIV_OP_SUCCESS)
    {
        KIV_LOGF_ERROR(KIV_LS_IO_DNS, "static: failed to vend address %s for host %s to caller",
                       c_str(record->address.address), c_str(entry->host_name));
        kiv_host_address_clean_up(&copy);
        return;
    }
    KIV_LOGF_TRACE(KIV_LS_IO_DNS, "static: vending address %s for host %s to caller", c_str(record->address.address),
                   c_str(entry->host_name));
}
} // namespace kiv_io_internal

int kiv_host_address_copy(const kiv_host_address* from, kiv_host_address* to)
{
    to->allocator = from->allocator;
    to->host = kiv_string_new_from_string(from->allocator, from->host);
    to->address = kiv_string_new_from_string(from->allocator, from->address);
    to->record_type = from->record_type;
    to->expiry = from->expiry;
    to->use_count = from->use_count;
    to->connection_failure_count = from->connection_failure_count;
    to->weight = from->weight;
    return KIV_OP_SUCCESS;
}

void kiv_host_address_clean_up(kiv_host_address* address)
{
    kiv_string_destroy(const_cast<kiv_string*>(address->host));
    kiv_string_destroy(const_cast<kiv_string*>(address->address));
    *address = kiv_host_address{};
}
