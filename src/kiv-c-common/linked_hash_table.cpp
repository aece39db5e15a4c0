// The linked hash table: a hash table of list nodes kept in use order.
#include "kiv-c-common/linked_hash_table.h"

#include "kiv-c-common/error.h"

namespace
{
// The inner table's value destroy callback.
void destroy_node(void* value)
{
    auto* node = static_cast<kiv_linked_hash_table_node*>(value);
    kiv_linked_hash_table* table = node->table;
    if (table->user_on_value_destroy != nullptr)
        table->user_on_value_destroy(node->value);
    // The node is unlinked while its memory is still valid; released first, its neighbours would
    // keep pointing at freed storage.
    kiv_linked_list_remove(&node->node);
    kiv_mem_release(table->allocator, node);
}
} // namespace

int kiv_linked_hash_table_init(kiv_linked_hash_table* table, kiv_allocator* allocator, kiv_hash_fn* hash_fn,
                               kiv_hash_callback_eq_fn* equals_fn, kiv_hash_callback_destroy_fn* destroy_key_fn,
                               kiv_hash_callback_destroy_fn* destroy_value_fn, size_t initial_item_count)
{
    table->allocator = allocator;
    table->user_on_value_destroy = destroy_value_fn;
    table->user_on_key_destroy = destroy_key_fn;
    // The sentinels hold addresses inside *table, and every node stores the table pointer, so the
    // structure must stay where it is from here on.
    kiv_linked_list_init(&table->list);
    // Keys go straight to the caller's destroy callback. Values stored in the inner table are
    // nodes, so destroy_node takes that place and passes the user's value on to
    // user_on_value_destroy.
    return kiv_hash_table_init(&table->cache, allocator, initial_item_count, hash_fn, equals_fn, destroy_key_fn,
                               destroy_node);
}

void kiv_linked_hash_table_clean_up(kiv_linked_hash_table* table)
{
    // This comes before the zeroing because destroy_node still reads the allocator and the value
    // callback from the table.
    kiv_hash_table_clean_up(&table->cache);
    *table = kiv_linked_hash_table{};
}

int kiv_linked_hash_table_find_and_move_to_back(kiv_linked_hash_table* table, const void* key, void** p_value)
{
    kiv_hash_element* element = nullptr;
    int result = kiv_hash_table_find(&table->cache, key, &element);
    // A miss is told by the null element, not by the result, which is handed back unchanged.
    if (element == nullptr)
    {
        *p_value = nullptr;
        return result;
    }
    auto* node = static_cast<kiv_linked_hash_table_node*>(element->value);
    *p_value = node->value;
    kiv_linked_hash_table_move_node_to_end_of_list(table, node);
    return result;
}

void kiv_linked_hash_table_move_node_to_end_of_list(kiv_linked_hash_table* table, kiv_linked_hash_table_node* node)
{
    // The node must already be in a list: removal follows both of its pointers, and they are null
    // in an unlinked node.
    kiv_linked_list_remove(&node->node);
    kiv_linked_list_push_back(&table->list, &node->node);
}

int kiv_linked_hash_table_put(kiv_linked_hash_table* table, const void* key, void* p_value)
{
    auto* node = static_cast<kiv_linked_hash_table_node*>(
        kiv_mem_calloc(table->allocator, 1, sizeof(kiv_linked_hash_table_node)));
    kiv_hash_element* element = nullptr;
    int was_created = 0;
    if (kiv_hash_table_create(&table->cache, key, &element, &was_created) != KIV_OP_SUCCESS)
    {
        // Only the new node is released here; neither user callback is run, so the value is still
        // the caller's.
        kiv_mem_release(table->allocator, node);
        return KIV_OP_ERR;
    }
    // For an existing key the element stays in the inner table and only its node is swapped, so
    // the old node is taken apart here instead of through destroy_node. With entries A, B, C,
    // putting A again gives B, C, A and the count stays 3.
    if (!was_created)
    {
        auto* old = static_cast<kiv_linked_hash_table_node*>(element->value);
        if (table->user_on_value_destroy != nullptr)
            table->user_on_value_destroy(old->value);
        kiv_linked_list_remove(&old->node);
        kiv_mem_release(table->allocator, old);
        // An equal key at another address replaces the stored one. When both are the same pointer
        // it must survive, since the element and the new node go on using it.
        if (table->user_on_key_destroy != nullptr && element->key != key)
            table->user_on_key_destroy(const_cast<void*>(element->key));
        element->key = key;
    }
    node->value = p_value;
    node->key = key;
    node->table = table;
    element->value = node;
    kiv_linked_list_push_back(&table->list, &node->node);
    return KIV_OP_SUCCESS;
}

int kiv_linked_hash_table_remove(kiv_linked_hash_table* table, const void* key)
{
    // No list work is done here: unlinking and releasing the node is left to destroy_node, the
    // inner table's value callback.
    return kiv_hash_table_remove(&table->cache, key, nullptr, nullptr);
}

void kiv_linked_hash_table_clear(kiv_linked_hash_table* table)
{
    kiv_hash_table_clear(&table->cache);
}

size_t kiv_linked_hash_table_get_element_count(const kiv_linked_hash_table* table)
{
    return kiv_hash_table_get_entry_count(&table->cache);
}

const kiv_linked_list* kiv_linked_hash_table_get_iteration_list(const kiv_linked_hash_table* table)
{
    // This is the live list, not a copy, so a find or put during a walk relinks nodes under the
    // reader.
    return &table->list;
}
