// The priority queue: push with sift up, removal by swapping with the last item, back-pointer upkeep.
#include "kiv-c-common/priority_queue.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/fatal_assert.h"

#include <string.h>

namespace
{
// Keeps items in an array laid out as a binary heap, where pred decides the order and the children
// of index i sit at 2i + 1 and 2i + 2. A push appends and sifts up; pop and remove share one
// routine that swaps the victim with the last item, drops it and re-sifts the item that took its
// place. A parallel array of node pointers comes into being with the first node pushed. From then
// on both arrays must change together, which is why heap moves go through a single swap helper.
void* pq_item(const kiv_priority_queue* queue, size_t index)
{
    void* item = nullptr;
    kiv_array_list_get_at_ptr(&queue->container, &item, index);
    return item;
}

bool pq_has_backpointers(const kiv_priority_queue* queue)
{
    return queue->backpointers.data != nullptr;
}

kiv_priority_queue_node** pq_backpointer(const kiv_priority_queue* queue, size_t index)
{
    return static_cast<kiv_priority_queue_node**>(queue->backpointers.data) + index;
}

// Swaps both arrays and then rewrites the index in each node that moved. Entries for items pushed
// without a node are null and are skipped.
void pq_swap(kiv_priority_queue* queue, size_t a, size_t b)
{
    kiv_array_list_swap(&queue->container, a, b);
    if (!pq_has_backpointers(queue))
        return;
    kiv_array_list_swap(&queue->backpointers, a, b);
    if (kiv_priority_queue_node* node = *pq_backpointer(queue, a))
        node->current_index = a;
    if (kiv_priority_queue_node* node = *pq_backpointer(queue, b))
        node->current_index = b;
}

// Whether anything moved.
bool pq_sift_up(kiv_priority_queue* queue, size_t index)
{
    bool moved = false;
    while (index > 0)
    {
        // Integer division gives both children the same parent: indices 3 and 4 both lead to 1.
        // Equal items stop the climb, so a tie causes no swap.
        size_t parent = (index - 1) / 2;
        if (queue->pred(pq_item(queue, parent), pq_item(queue, index)) <= 0)
            break;
        pq_swap(queue, parent, index);
        index = parent;
        moved = true;
    }
    return moved;
}

void pq_sift_down(kiv_priority_queue* queue, size_t index)
{
    size_t length = queue->container.length;
    while (2 * index + 1 < length)
    {
        // The loop condition guarantees the left child but not the right one: with length 4, index
        // 1 has a left child at 3, while 4 is out of range. Comparing right against the item
        // chosen so far picks the child that must come first, so the swap leaves it correctly
        // above its sibling.
        size_t left = 2 * index + 1;
        size_t right = left + 1;
        size_t chosen = index;
        if (queue->pred(pq_item(queue, index), pq_item(queue, left)) > 0)
            chosen = left;
        if (right < length && queue->pred(pq_item(queue, chosen), pq_item(queue, right)) > 0)
            chosen = right;
        if (chosen == index)
            break;
        pq_swap(queue, index, chosen);
        index = chosen;
    }
}

// Needs a non-empty queue, an index below the length and room for item_size bytes at item. The
// copy comes first because the swap and the pop give up the slot.
void pq_remove_at(kiv_priority_queue* queue, void* item, size_t index)
{
    size_t last = queue->container.length - 1;
    memcpy(item, pq_item(queue, index), queue->container.item_size);
    if (index != last)
        pq_swap(queue, index, last);
    kiv_array_list_pop_back(&queue->container);
    if (pq_has_backpointers(queue))
    {
        // After the swap the removed item's node pointer sits at last, so it must be read before
        // the pop. SIZE_MAX marks the node as being in no queue.
        if (kiv_priority_queue_node* removed = *pq_backpointer(queue, last))
            removed->current_index = SIZE_MAX;
        kiv_array_list_pop_back(&queue->backpointers);
    }
    if (index == last)
        return;
    // The replacement comes from the end of the array, possibly from another subtree, so it may
    // belong above or below this slot. If it moved up, the former parent now fills the slot and
    // already sorts no later than everything beneath it, so no downward pass is needed.
    if (index != 0 && pq_sift_up(queue, index))
        return;
    pq_sift_down(queue, index);
}

// current_size is in bytes: 3 items of 8 bytes need at least 24. Storage must be present exactly
// when that size is not zero.
bool array_list_well_formed(const kiv_array_list* list)
{
    if (list->item_size == 0 || list->current_size < list->length * list->item_size)
        return false;
    return (list->current_size == 0) == (list->data == nullptr);
}
} // namespace

int kiv_priority_queue_init_dynamic(kiv_priority_queue* queue, kiv_allocator* alloc, size_t default_size,
                                    size_t item_size, kiv_priority_queue_compare_fn* pred)
{
    KIV_FATAL_ASSERT(queue != nullptr);
    KIV_FATAL_ASSERT(alloc != nullptr);
    KIV_FATAL_ASSERT(item_size != 0);
    *queue = kiv_priority_queue{};
    queue->pred = pred;
    return kiv_array_list_init_dynamic(&queue->container, alloc, default_size, item_size);
}

void kiv_priority_queue_clean_up(kiv_priority_queue* queue)
{
    kiv_array_list_clean_up(&queue->container);
    kiv_array_list_clean_up(&queue->backpointers);
}

int kiv_priority_queue_push_ref(kiv_priority_queue* queue, void* item, kiv_priority_queue_node* backpointer)
{
    if (kiv_array_list_push_back(&queue->container, item) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    size_t index = queue->container.length - 1;
    if (backpointer != nullptr && !pq_has_backpointers(queue))
    {
        // The first node: back-pointers start now, null for every element pushed without one.
        if (kiv_array_list_init_dynamic(&queue->backpointers, queue->container.alloc, index + 1,
                                        sizeof(kiv_priority_queue_node*)) != KIV_OP_SUCCESS)
        {
            kiv_array_list_pop_back(&queue->container);
            return KIV_OP_ERR;
        }
        memset(queue->backpointers.data, 0, queue->backpointers.current_size);
        // The new item is not counted yet: if it is the third, index is 2, two null entries stand
        // for the earlier items, and the push below adds the third.
        queue->backpointers.length = index;
    }
    // Once the array exists, a null pointer is pushed too, or later entries would no longer line
    // up with their items. On failure the item is taken back out, leaving both lengths equal.
    if (pq_has_backpointers(queue) && kiv_array_list_push_back(&queue->backpointers, &backpointer) != KIV_OP_SUCCESS)
    {
        kiv_array_list_pop_back(&queue->container);
        return KIV_OP_ERR;
    }
    // Set before sifting, because an item that is already in place is never swapped and would
    // leave its node without an index.
    if (backpointer != nullptr)
        backpointer->current_index = index;
    pq_sift_up(queue, index);
    return KIV_OP_SUCCESS;
}

int kiv_priority_queue_pop(kiv_priority_queue* queue, void* item)
{
    if (queue->container.length == 0)
        return kiv_raise_error(KIV_ERROR_PRIORITY_QUEUE_EMPTY);
    pq_remove_at(queue, item, 0);
    return KIV_OP_SUCCESS;
}

// Yields a pointer into the queue's own storage, not a copy, so a later push or removal can change
// what it refers to.
int kiv_priority_queue_top(const kiv_priority_queue* queue, void** item)
{
    if (queue->container.length == 0)
        return kiv_raise_error(KIV_ERROR_PRIORITY_QUEUE_EMPTY);
    *item = pq_item(queue, 0);
    return KIV_OP_SUCCESS;
}

int kiv_priority_queue_remove(kiv_priority_queue* queue, void* item, const kiv_priority_queue_node* node)
{
    if (node->current_index >= queue->container.length || !pq_has_backpointers(queue))
        return kiv_raise_error(KIV_ERROR_PRIORITY_QUEUE_BAD_NODE);
    // The index is passed by value; the swap inside rewrites the node's index while the removal
    // still needs the old one.
    pq_remove_at(queue, item, node->current_index);
    return KIV_OP_SUCCESS;
}

void kiv_priority_queue_node_init(kiv_priority_queue_node* node)
{
    node->current_index = SIZE_MAX;
}

size_t kiv_priority_queue_size(const kiv_priority_queue* queue)
{
    return queue->container.length;
}

bool kiv_priority_queue_is_valid(const kiv_priority_queue* queue)
{
    if (queue == nullptr || queue->pred == nullptr || !array_list_well_formed(&queue->container))
        return false;
    const kiv_array_list& back = queue->backpointers;
    bool all_zero = back.alloc == nullptr && back.current_size == 0 && back.length == 0 && back.item_size == 0 &&
                    back.data == nullptr;
    if (all_zero)
        return true;
    return array_list_well_formed(&back) && back.item_size == sizeof(kiv_priority_queue_node*) &&
           back.length == queue->container.length;
}
