// The cache operations shared by every cache, and the LRU cache's own find and put.
#include "kiv-c-common/lru_cache.h"

#include "kiv-c-common/error.h"

namespace
{
// Operations that only the LRU cache has, kept out of the common table and reached through
// cache->impl.
struct lru_cache_impl_vtable
{
    void* (*use_lru_element)(kiv_cache* cache);
    void* (*get_mru_element)(const kiv_cache* cache);
};

kiv_linked_hash_table_node* front_node(const kiv_cache* cache)
{
    // An empty list must be caught here, since KIV_CONTAINER_OF does plain address arithmetic and
    // would turn null into a bad pointer.
    kiv_linked_list_node* front = kiv_linked_list_front(&cache->table.list);
    return front != nullptr ? KIV_CONTAINER_OF(front, kiv_linked_hash_table_node, node) : nullptr;
}

void cache_base_destroy(kiv_cache* cache)
{
    // The table lives inside the cache's memory, so it is cleaned up first. The one release then
    // covers the impl table too, which shares the cache's allocation.
    kiv_linked_hash_table_clean_up(&cache->table);
    kiv_mem_release(cache->allocator, cache);
}

int cache_base_remove(kiv_cache* cache, const void* key)
{
    return kiv_linked_hash_table_remove(&cache->table, key);
}

void cache_base_clear(kiv_cache* cache)
{
    kiv_linked_hash_table_clear(&cache->table);
}

size_t cache_base_get_element_count(const kiv_cache* cache)
{
    return kiv_linked_hash_table_get_element_count(&cache->table);
}

int lru_cache_find(kiv_cache* cache, const void* key, void** p_value)
{
    return kiv_linked_hash_table_find_and_move_to_back(&cache->table, key, p_value);
}

int lru_cache_put(kiv_cache* cache, const void* key, void* p_value)
{
    if (kiv_linked_hash_table_put(&cache->table, key, p_value) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    // The new entry goes in first and the oldest is evicted after, so the table briefly holds
    // max_items + 1 entries. With max_items 2 and entries A, B, putting C makes the count 3 and
    // removes A. Putting an existing key leaves the count alone and evicts nothing. With max_items
    // 0 the new entry is itself the front and is removed at once.
    if (kiv_linked_hash_table_get_element_count(&cache->table) > cache->max_items)
        return kiv_linked_hash_table_remove(&cache->table, front_node(cache)->key);
    return KIV_OP_SUCCESS;
}

void* lru_use_lru_element(kiv_cache* cache)
{
    kiv_linked_hash_table_node* lru = front_node(cache);
    if (lru == nullptr)
        return nullptr;
    // Using the element makes it the most recent, so repeated calls cycle through the entries: A,
    // B, C returns A and leaves B, C, A.
    kiv_linked_hash_table_move_node_to_end_of_list(&cache->table, lru);
    return lru->value;
}

void* lru_get_mru_element(const kiv_cache* cache)
{
    // Unlike the use of the LRU element, this leaves the order as it is.
    kiv_linked_list_node* back = kiv_linked_list_back(&cache->table.list);
    return back != nullptr ? KIV_CONTAINER_OF(back, kiv_linked_hash_table_node, node)->value : nullptr;
}

constexpr kiv_cache_vtable s_lru_vtable = {cache_base_destroy, lru_cache_find,   lru_cache_put,
                                           cache_base_remove,  cache_base_clear, cache_base_get_element_count};
constexpr lru_cache_impl_vtable s_lru_impl_vtable = {lru_use_lru_element, lru_get_mru_element};

const lru_cache_impl_vtable* lru_impl(const kiv_cache* cache)
{
    // The cast is unchecked, so the cache must come from kiv_cache_new_lru.
    return static_cast<const lru_cache_impl_vtable*>(cache->impl);
}
} // namespace

kiv_cache* kiv_cache_new_lru(kiv_allocator* allocator, kiv_hash_fn* hash_fn, kiv_hash_callback_eq_fn* equals_fn,
                             kiv_hash_callback_destroy_fn* destroy_key_fn,
                             kiv_hash_callback_destroy_fn* destroy_value_fn, size_t max_items)
{
    kiv_cache* cache = nullptr;
    lru_cache_impl_vtable* impl = nullptr;
    // Both structures come from one allocation, so releasing cache also frees impl.
    if (kiv_mem_acquire_many(allocator, 2, &cache, sizeof(kiv_cache), &impl, sizeof(lru_cache_impl_vtable)) == nullptr)
        return nullptr;
    *impl = s_lru_impl_vtable;
    *cache = kiv_cache{allocator, &s_lru_vtable, {}, max_items, impl};
    // The table is initialised in place, after the whole structure has been assigned: its list
    // sentinels point into the cache, and a later assignment would wipe them. max_items doubles as
    // the initial size.
    if (kiv_linked_hash_table_init(&cache->table, allocator, hash_fn, equals_fn, destroy_key_fn, destroy_value_fn,
                                   max_items) != KIV_OP_SUCCESS)
    {
        kiv_mem_release(allocator, cache);
        return nullptr;
    }
    return cache;
}

void kiv_cache_destroy(kiv_cache* cache)
{
    cache->vtable->destroy(cache);
}

int kiv_cache_find(kiv_cache* cache, const void* key, void** p_value)
{
    // For an LRU cache a hit reorders the list, so even lookups write to the cache, and threads
    // sharing one must lock around them.
    return cache->vtable->find(cache, key, p_value);
}

int kiv_cache_put(kiv_cache* cache, const void* key, void* p_value)
{
    return cache->vtable->put(cache, key, p_value);
}

int kiv_cache_remove(kiv_cache* cache, const void* key)
{
    return cache->vtable->remove(cache, key);
}

size_t kiv_cache_get_element_count(const kiv_cache* cache)
{
    return cache->vtable->get_element_count(cache);
}

void* kiv_lru_cache_use_lru_element(kiv_cache* cache)
{
    // Valid for LRU caches only, as lru_impl interprets cache->impl as their table. The result is
    // null when the cache is empty, and otherwise the value stays owned by the cache.
    return lru_impl(cache)->use_lru_element(cache);
}

void* kiv_lru_cache_get_mru_element(const kiv_cache* cache)
{
    return lru_impl(cache)->get_mru_element(cache);
}
