// The array list: item storage that grows by doubling, item access and swapping through a fixed temporary.
#include "kiv-c-common/array_list.h"

#include "kiv-c-common/checked_math.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/fatal_assert.h"

#include <string.h>

namespace
{
// Bounds the stack buffer of kiv_array_list_swap, whatever the item size.
constexpr size_t kSwapChunk = 128;

// Does no bounds check; callers compare the index first. kiv_array_list_push_back passes index ==
// length, one past the last item, once room for it is ensured.
uint8_t* array_list_item(const kiv_array_list* list, size_t index)
{
    return static_cast<uint8_t*>(list->data) + index * list->item_size;
}
} // namespace

int kiv_array_list_init_dynamic(kiv_array_list* list, kiv_allocator* alloc, size_t initial_item_allocation,
                                size_t item_size)
{
    KIV_FATAL_ASSERT(list != nullptr);
    KIV_FATAL_ASSERT(alloc != nullptr);
    *list = kiv_array_list{};
    size_t bytes = 0;
    // The list is already zeroed here, so after a failure kiv_array_list_clean_up finds no
    // allocator and releases nothing.
    if (kiv_mul_size_checked(initial_item_allocation, item_size, &bytes) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    // kiv_mem_acquire does not accept size 0, so an empty start leaves data null until the first
    // growth.
    if (bytes > 0)
        list->data = kiv_mem_acquire(alloc, bytes);
    list->current_size = bytes;
    list->alloc = alloc;
    list->item_size = item_size;
    return KIV_OP_SUCCESS;
}

void kiv_array_list_init_static(kiv_array_list* list, void* raw_array, size_t item_count, size_t item_size)
{
    KIV_FATAL_ASSERT(list != nullptr);
    KIV_FATAL_ASSERT(raw_array != nullptr || item_count == 0);
    *list = kiv_array_list{nullptr, item_count * item_size, 0, item_size, raw_array};
}

void kiv_array_list_clean_up(kiv_array_list* list)
{
    // Static lists have no allocator, so the caller's memory is left alone. The record is zeroed
    // afterwards, which makes a second call harmless.
    if (list->alloc != nullptr && list->data != nullptr)
        kiv_mem_release(list->alloc, list->data);
    *list = kiv_array_list{};
}

size_t kiv_array_list_length(const kiv_array_list* list)
{
    return list->length;
}

int kiv_array_list_get_at(const kiv_array_list* list, void* val, size_t index)
{
    if (index >= list->length)
        return kiv_raise_error(KIV_ERROR_INVALID_INDEX);
    memcpy(val, array_list_item(list, index), list->item_size);
    return KIV_OP_SUCCESS;
}

// Hands out an address inside the list's storage. It stops being valid when the list grows,
// because growth moves the items to a new block.
int kiv_array_list_get_at_ptr(const kiv_array_list* list, void** val, size_t index)
{
    if (index >= list->length)
        return kiv_raise_error(KIV_ERROR_INVALID_INDEX);
    *val = array_list_item(list, index);
    return KIV_OP_SUCCESS;
}

// Compares bytes, not items, and leaves length unchanged. Index 4 with 8-byte items needs (4 + 1)
// * 8 = 40 bytes.
int kiv_array_list_ensure_capacity(kiv_array_list* list, size_t index)
{
    size_t needed = 0;
    if (kiv_add_size_checked(index, 1, &needed) != KIV_OP_SUCCESS ||
        kiv_mul_size_checked(needed, list->item_size, &needed) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    if (list->current_size >= needed)
        return KIV_OP_SUCCESS;
    if (list->alloc == nullptr)
        return kiv_raise_error(KIV_ERROR_INVALID_INDEX);

    // With 32 bytes in use and 40 needed, doubling wins and the list gets 64. From an empty list
    // doubling gives 0, so the needed size is taken. Saturation keeps a huge size from wrapping to
    // a small one.
    size_t doubled = kiv_mul_size_saturating(list->current_size, 2);
    size_t new_size = needed > doubled ? needed : doubled;
    void* storage = kiv_mem_acquire(list->alloc, new_size);
    if (list->data != nullptr)
    {
        // Copies the whole old storage rather than length items, so bytes a caller placed past
        // length in reserved room survive as well.
        memcpy(storage, list->data, list->current_size);
        kiv_mem_release(list->alloc, list->data);
    }
    list->data = storage;
    list->current_size = new_size;
    return KIV_OP_SUCCESS;
}

int kiv_array_list_push_back(kiv_array_list* list, const void* val)
{
    if (kiv_array_list_ensure_capacity(list, list->length) != KIV_OP_SUCCESS)
    {
        // A full static list fails with the index error of kiv_array_list_ensure_capacity; for a
        // push it is replaced by the list-full error. Overflow errors pass through unchanged.
        if (kiv_last_error() == KIV_ERROR_INVALID_INDEX && list->alloc == nullptr)
            kiv_raise_error_private(KIV_ERROR_LIST_EXCEEDS_MAX_SIZE);
        return KIV_OP_ERR;
    }
    memcpy(array_list_item(list, list->length), val, list->item_size);
    size_t length = 0;
    if (kiv_add_size_checked(list->length, 1, &length) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    list->length = length;
    return KIV_OP_SUCCESS;
}

int kiv_array_list_pop_back(kiv_array_list* list)
{
    if (list->length == 0)
        return kiv_raise_error(KIV_ERROR_LIST_EMPTY);
    // Lowered first, so the new length is the index of the removed item: going from 3 items to 2,
    // item 2 is zeroed.
    --list->length;
    memset(array_list_item(list, list->length), 0, list->item_size);
    return KIV_OP_SUCCESS;
}

void kiv_array_list_swap(kiv_array_list* list, size_t a, size_t b)
{
    KIV_FATAL_ASSERT(a < list->length);
    KIV_FATAL_ASSERT(b < list->length);
    // Equal indexes would make memcpy copy a range onto itself, which it does not allow.
    if (a == b)
        return;
    uint8_t temp[kSwapChunk];
    uint8_t* item_a = array_list_item(list, a);
    uint8_t* item_b = array_list_item(list, b);
    // Swaps piece by piece through temp. A 300-byte item takes three rounds of 128, 128 and 44
    // bytes.
    for (size_t done = 0; done < list->item_size; done += kSwapChunk)
    {
        size_t chunk = list->item_size - done < kSwapChunk ? list->item_size - done : kSwapChunk;
        memcpy(temp, item_a + done, chunk);
        memcpy(item_a + done, item_b + done, chunk);
        memcpy(item_b + done, temp, chunk);
    }
}
