// A hash table that also keeps its entries in use order: front least recently used or inserted, back most recent.
#pragma once

#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/linked_list.h"

struct kiv_linked_hash_table
{
    kiv_allocator* allocator;
    kiv_linked_list list;
    kiv_hash_table cache; // key to node; its value destroy callback releases the node
    kiv_hash_callback_destroy_fn* user_on_value_destroy;
    kiv_hash_callback_destroy_fn* user_on_key_destroy;
};

// One entry, allocated from the table's allocator.
struct kiv_linked_hash_table_node
{
    kiv_linked_list_node node;
    kiv_linked_hash_table* table;
    const void* key;
    void* value;
};

int kiv_linked_hash_table_init(kiv_linked_hash_table* table, kiv_allocator* allocator, kiv_hash_fn* hash_fn,
                               kiv_hash_callback_eq_fn* equals_fn, kiv_hash_callback_destroy_fn* destroy_key_fn,
                               kiv_hash_callback_destroy_fn* destroy_value_fn, size_t initial_item_count);
// Destroys every entry and zeroes the structure.
void kiv_linked_hash_table_clean_up(kiv_linked_hash_table* table);
// On a hit *p_value is the value and the entry becomes most recent; on a miss *p_value is null.
int kiv_linked_hash_table_find_and_move_to_back(kiv_linked_hash_table* table, const void* key, void** p_value);
void kiv_linked_hash_table_move_node_to_end_of_list(kiv_linked_hash_table* table, kiv_linked_hash_table_node* node);
// Putting an existing key destroys its old value, replaces the stored key unless it is the same pointer (destroying
// the old one), and makes the entry most recent.
int kiv_linked_hash_table_put(kiv_linked_hash_table* table, const void* key, void* p_value);
int kiv_linked_hash_table_remove(kiv_linked_hash_table* table, const void* key);
void kiv_linked_hash_table_clear(kiv_linked_hash_table* table);
size_t kiv_linked_hash_table_get_element_count(const kiv_linked_hash_table* table);
const kiv_linked_list* kiv_linked_hash_table_get_iteration_list(const kiv_linked_hash_table* table);
