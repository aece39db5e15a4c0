// The runtime's map: open addressing with Robin Hood probing and backward-shift removal, caller-supplied hash,
// equality and destroy callbacks, one allocation for header and slots. Iteration is in slot order.
#pragma once

#include "kiv-c-common/allocator.h"

#include <stddef.h>
#include <stdint.h>

struct kiv_string;

typedef uint64_t(kiv_hash_fn)(const void* key);
typedef bool(kiv_hash_callback_eq_fn)(const void* a, const void* b);
typedef void(kiv_hash_callback_destroy_fn)(void* key_or_value);

// A slot's key and value; pointers to elements stay valid until the table grows or the slot is removed.
struct kiv_hash_element
{
    const void* key;
    void* value;
};

struct kiv_hash_table
{
    void* p_impl; // null before init and after clean-up
};

enum kiv_hash_iter_status
{
    KIV_HASH_ITER_STATUS_DONE = 0,
    KIV_HASH_ITER_STATUS_READY_FOR_USE = 2,
};

struct kiv_hash_iter
{
    const kiv_hash_table* map;
    kiv_hash_element element; // a copy of the current element
    size_t slot;
    size_t limit; // the table's size when the iteration began
    kiv_hash_iter_status status;
};

// Slots: size raised to at least 2 and rounded up to a power of two; maximum load min(size - 1, floor(0.95 * size)).
// A size or byte size that overflows raises KIV_ERROR_OVERFLOW_DETECTED.
int kiv_hash_table_init(kiv_hash_table* map, kiv_allocator* alloc, size_t size, kiv_hash_fn* hash_fn,
                        kiv_hash_callback_eq_fn* equals_fn, kiv_hash_callback_destroy_fn* destroy_key_fn,
                        kiv_hash_callback_destroy_fn* destroy_value_fn);
// Destroys every key and value (callbacks that are set) and releases the state; a nulled handle is left alone.
void kiv_hash_table_clean_up(kiv_hash_table* map);
// The same destroy pass; the table keeps its size.
void kiv_hash_table_clear(kiv_hash_table* map);
size_t kiv_hash_table_get_entry_count(const kiv_hash_table* map);
// *p_elem is null when the key is absent; always succeeds. A null key is a key of its own (hash 42).
int kiv_hash_table_find(const kiv_hash_table* map, const void* key, kiv_hash_element** p_elem);
// Finds or inserts the key (value null); *was_created 1 when inserted. Fails only on entry-count overflow or growth.
int kiv_hash_table_create(kiv_hash_table* map, const void* key, kiv_hash_element** p_elem, int* was_created);
// On an existing key: the stored key is destroyed only when it is not the very same pointer as the new key; the
// stored value is always destroyed, even when it is the value being put, so never put the stored value again.
int kiv_hash_table_put(kiv_hash_table* map, const void* key, void* value, int* was_created);
// An absent key succeeds with *was_present 0. With p_value the pair is copied out and nothing is destroyed;
// without it the destroy callbacks run.
int kiv_hash_table_remove(kiv_hash_table* map, const void* key, kiv_hash_element* p_value, int* was_present);
// Removes the slot holding an element from find or create; no destroy callback runs.
int kiv_hash_table_remove_element(kiv_hash_table* map, kiv_hash_element* p_value);

kiv_hash_iter kiv_hash_iter_begin(const kiv_hash_table* map);
bool kiv_hash_iter_done(const kiv_hash_iter* iter);
void kiv_hash_iter_next(kiv_hash_iter* iter);

// lookup3 hashes: text up to its NUL, a runtime string's bytes, a kiv_byte_cursor's bytes (item points to the
// cursor), a pointer's own value, and two 64-bit values.
uint64_t kiv_hash_c_string(const void* item);
uint64_t kiv_hash_string(const void* item);
uint64_t kiv_hash_byte_cursor_ptr(const void* item);
uint64_t kiv_hash_ptr(const void* item);
uint64_t kiv_hash_combine(uint64_t item1, uint64_t item2);

// Table callbacks over runtime strings and pointers.
bool kiv_hash_callback_string_eq(const void* a, const void* b);
void kiv_hash_callback_string_destroy(void* a);
bool kiv_ptr_eq(const void* a, const void* b);
