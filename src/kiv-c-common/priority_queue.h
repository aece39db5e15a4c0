// A binary heap of fixed-size items over an array list, with optional back-pointers so that an element can be
// removed from the middle through its node in logarithmic time.
#pragma once

#include "kiv-c-common/array_list.h"

#include <stddef.h>

// Greater than 0 when a sorts after b; the root holds an item that sorts after no other.
typedef int(kiv_priority_queue_compare_fn)(const void* a, const void* b);

struct kiv_priority_queue
{
    kiv_priority_queue_compare_fn* pred;
    kiv_array_list container;
    kiv_array_list backpointers; // of kiv_priority_queue_node*, parallel to container; all zero until a node is used
};

// The index of its element in the queue; SIZE_MAX while the element is in no queue.
struct kiv_priority_queue_node
{
    size_t current_index;
};

// A null queue or allocator or an item size of 0 is a fatal assertion; an overflowing byte size raises
// KIV_ERROR_OVERFLOW_DETECTED.
int kiv_priority_queue_init_dynamic(kiv_priority_queue* queue, kiv_allocator* alloc, size_t default_size,
                                    size_t item_size, kiv_priority_queue_compare_fn* pred);
void kiv_priority_queue_clean_up(kiv_priority_queue* queue);
// Copies the item in; with a node, the node follows the element's index until it leaves the queue.
int kiv_priority_queue_push_ref(kiv_priority_queue* queue, void* item, kiv_priority_queue_node* backpointer);
// An empty queue raises KIV_ERROR_PRIORITY_QUEUE_EMPTY.
int kiv_priority_queue_pop(kiv_priority_queue* queue, void* item);
int kiv_priority_queue_top(const kiv_priority_queue* queue, void** item);
// A node whose index is not below the length, or a queue without back-pointers, raises
// KIV_ERROR_PRIORITY_QUEUE_BAD_NODE. The node's index becomes SIZE_MAX.
int kiv_priority_queue_remove(kiv_priority_queue* queue, void* item, const kiv_priority_queue_node* node);
void kiv_priority_queue_node_init(kiv_priority_queue_node* node);
size_t kiv_priority_queue_size(const kiv_priority_queue* queue);
bool kiv_priority_queue_is_valid(const kiv_priority_queue* queue);
