// Caches over the linked hash table: an operations table per kind; the LRU cache evicts the least recently used
// entry once it holds more than its maximum.
#pragma once

#include "kiv-c-common/linked_hash_table.h"

struct kiv_cache;

// In slot order: destroy, find, put, remove, clear, get element count.
struct kiv_cache_vtable
{
    void (*destroy)(kiv_cache* cache);
    int (*find)(kiv_cache* cache, const void* key, void** p_value);
    int (*put)(kiv_cache* cache, const void* key, void* p_value);
    int (*remove)(kiv_cache* cache, const void* key);
    void (*clear)(kiv_cache* cache);
    size_t (*get_element_count)(const kiv_cache* cache);
};

struct kiv_cache
{
    kiv_allocator* allocator;
    const kiv_cache_vtable* vtable;
    kiv_linked_hash_table table;
    size_t max_items;
    void* impl; // the LRU cache's own operations
};

// Null when the inner table cannot be made. max_items is both the capacity and the inner table's initial size.
kiv_cache* kiv_cache_new_lru(kiv_allocator* allocator, kiv_hash_fn* hash_fn, kiv_hash_callback_eq_fn* equals_fn,
                             kiv_hash_callback_destroy_fn* destroy_key_fn,
                             kiv_hash_callback_destroy_fn* destroy_value_fn, size_t max_items);
void kiv_cache_destroy(kiv_cache* cache);
// A hit counts as a use: the entry becomes most recent. *p_value is null on a miss.
int kiv_cache_find(kiv_cache* cache, const void* key, void** p_value);
int kiv_cache_put(kiv_cache* cache, const void* key, void* p_value);
int kiv_cache_remove(kiv_cache* cache, const void* key);
size_t kiv_cache_get_element_count(const kiv_cache* cache);

// The least recently used value, made most recent; null when empty.
void* kiv_lru_cache_use_lru_element(kiv_cache* cache);
// The most recently used value without moving it; null when empty.
void* kiv_lru_cache_get_mru_element(const kiv_cache* cache);
