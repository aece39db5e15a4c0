// A growable vector of fixed-size items copied in and out byte for byte; a list without allocator is static, over
// fixed caller memory, and never grows.
#pragma once

#include "kiv-c-common/allocator.h"

#include <stddef.h>

struct kiv_array_list
{
    kiv_allocator* alloc; // null for a static list
    size_t current_size;  // bytes of item storage
    size_t length;        // number of items
    size_t item_size;
    void* data;
};

// A null list or allocator is a fatal assertion. An overflowing initial_item_allocation * item_size raises
// KIV_ERROR_OVERFLOW_DETECTED and leaves the list zeroed.
int kiv_array_list_init_dynamic(kiv_array_list* list, kiv_allocator* alloc, size_t initial_item_allocation,
                                size_t item_size);
// A static list over caller memory of item_count items.
void kiv_array_list_init_static(kiv_array_list* list, void* raw_array, size_t item_count, size_t item_size);
void kiv_array_list_clean_up(kiv_array_list* list);
size_t kiv_array_list_length(const kiv_array_list* list);
// Index at or past the end raises KIV_ERROR_INVALID_INDEX.
int kiv_array_list_get_at(const kiv_array_list* list, void* val, size_t index);
int kiv_array_list_get_at_ptr(const kiv_array_list* list, void** val, size_t index);
// Grows a dynamic list to the larger of the needed size and twice its size; a full static list raises
// KIV_ERROR_LIST_EXCEEDS_MAX_SIZE.
int kiv_array_list_push_back(kiv_array_list* list, const void* val);
// Room for an item at index: a static list without it raises KIV_ERROR_INVALID_INDEX.
int kiv_array_list_ensure_capacity(kiv_array_list* list, size_t index);
// An index not below the length is a fatal assertion; a == b does nothing.
void kiv_array_list_swap(kiv_array_list* list, size_t a, size_t b);
// Drops the last item (zeroed); an empty list raises KIV_ERROR_LIST_EMPTY.
int kiv_array_list_pop_back(kiv_array_list* list);
