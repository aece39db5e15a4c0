// The Robin Hood hash table and the lookup3 hash functions.
#include "kiv-c-common/hash_table.h"

#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/checked_math.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/lookup3.h"
#include "kiv-c-common/runtime_string.h"

#include <string.h>

namespace
{
constexpr double kMaxLoadFactor = 0.95;
// A null key never reaches the hash callback; it gets this fixed hash. A real key may share the
// value, and keys_equal then tells the two apart.
constexpr uint64_t kNullKeyHash = 42;
constexpr uint32_t kStringSeedPrimary = 0x885A308D;
constexpr uint32_t kStringSeedSecondary = 0x3243F6A8;
constexpr uint32_t kPointerSeedPrimary = 0x28AED2A6;
constexpr uint32_t kPointerSeedSecondary = 0x2B7E1516;

struct hash_table_entry
{
    kiv_hash_element element;
    uint64_t hash_code; // 0: empty slot
};

// Header and slots share one allocation: slots is declared with one element but extends to size
// elements. The size is a power of two, so mask (size - 1) reduces a hash to its home slot with a
// bitwise and.
struct hash_table_state
{
    kiv_hash_fn* hash_fn;
    kiv_hash_callback_eq_fn* equals_fn;
    kiv_hash_callback_destroy_fn* destroy_key_fn;
    kiv_hash_callback_destroy_fn* destroy_value_fn;
    kiv_allocator* alloc;
    size_t size;
    size_t entry_count;
    size_t max_load;
    size_t mask;
    double max_load_factor;
    hash_table_entry slots[1];
};

hash_table_state* state_of(const kiv_hash_table* map)
{
    return static_cast<hash_table_state*>(map->p_impl);
}

// The two seeds go in through c and b and the two hash halves come back in the same variables; b
// becomes the high 32 bits and c the low 32.
uint64_t lookup3(const void* bytes, size_t length, uint32_t primary, uint32_t secondary)
{
    uint32_t c = primary;
    uint32_t b = secondary;
    kiv_hashlittle2(bytes, length, &c, &b);
    return (static_cast<uint64_t>(b) << 32) | c;
}

// The slot count for a requested size and the bytes of header and slots.
int table_sizes(size_t requested, size_t* size, size_t* bytes)
{
    constexpr size_t kLargestPowerOfTwo = ~(SIZE_MAX >> 1);
    // Beyond the largest power of two the doubling loop below would shift slots to 0 and never
    // end.
    if (requested > kLargestPowerOfTwo)
        return kiv_raise_error(KIV_ERROR_OVERFLOW_DETECTED);
    // Starting at 2 leaves room for one entry and one empty slot. A request for 5 goes 2, 4, 8 and
    // yields 8 slots.
    size_t slots = 2;
    while (slots < requested)
        slots <<= 1;
    size_t slot_bytes = 0;
    if (kiv_mul_size_checked(slots, sizeof(hash_table_entry), &slot_bytes) != KIV_OP_SUCCESS ||
        kiv_add_size_checked(slot_bytes, offsetof(hash_table_state, slots), bytes) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    *size = slots;
    return KIV_OP_SUCCESS;
}

void set_load(hash_table_state* state)
{
    // For 64 slots the factor gives 60 (60.8 cut down), below the cap of 63. The cap of size - 1
    // keeps at least one slot empty, which the probe loops in find_entry, place_entry and
    // remove_entry rely on to end.
    size_t by_factor = static_cast<size_t>(static_cast<double>(state->size) * state->max_load_factor);
    state->max_load = by_factor < state->size - 1 ? by_factor : state->size - 1;
    state->mask = state->size - 1;
}

uint64_t hash_for(const hash_table_state* state, const void* key)
{
    if (key == nullptr)
        return kNullKeyHash;
    uint64_t hash = state->hash_fn(key);
    // Zero marks an empty slot, so a key that really hashes to 0 is stored under 1 instead.
    return hash == 0 ? 1 : hash;
}

// Identical pointers, two nulls included, match without a callback, and a null never matches a
// real key. The equality callback therefore receives only non-null, distinct pointers.
bool keys_equal(const hash_table_state* state, const void* lookup_key, const void* stored_key)
{
    if (lookup_key == stored_key)
        return true;
    if (lookup_key == nullptr || stored_key == nullptr)
        return false;
    return state->equals_fn(lookup_key, stored_key);
}

// How many slots an entry sits past its home slot. The unsigned subtraction and the mask handle
// wrap-around: in 8 slots, home 6 and index 1 give (1 - 6) & 7 = 3.
size_t probe_distance(const hash_table_state* state, size_t index, uint64_t hash_code)
{
    return (index - static_cast<size_t>(hash_code)) & state->mask;
}

// The key's entry, or null with *probe_index at the probe where the search stopped.
hash_table_entry* find_entry(hash_table_state* state, uint64_t hash, const void* key, size_t* probe_index)
{
    for (size_t probe = 0;; ++probe)
    {
        size_t index = static_cast<size_t>(hash + probe) & state->mask;
        hash_table_entry* entry = &state->slots[index];
        if (entry->hash_code == 0)
        {
            *probe_index = probe;
            return nullptr;
        }
        // The full hash is compared first, so the equality callback runs only on keys whose 64-bit
        // hashes agree.
        if (entry->hash_code == hash && keys_equal(state, key, entry->element.key))
            return entry;
        // The key would have displaced an entry nearer its home than the probe has come.
        if (probe > 0 && probe_distance(state, index, entry->hash_code) < probe)
        {
            *probe_index = probe;
            return nullptr;
        }
    }
}

// Robin Hood placement of an absent entry from a probe index; returns the slot the entry itself landed in.
hash_table_entry* place_entry(hash_table_state* state, hash_table_entry carried, size_t probe)
{
    hash_table_entry* placed = nullptr;
    while (true)
    {
        size_t index = static_cast<size_t>(carried.hash_code + probe) & state->mask;
        hash_table_entry* slot = &state->slots[index];
        size_t resident_distance = probe_distance(state, index, slot->hash_code);
        // An empty slot is taken at once; its distance means nothing. Otherwise the entry further
        // from home wins: one carried at probe 2 takes the slot of a resident at distance 1.
        if (slot->hash_code == 0 || resident_distance < probe)
        {
            hash_table_entry evicted = *slot;
            *slot = carried;
            // Only the first placement is the caller's entry; later rounds move evicted residents,
            // and the returned pointer must not follow those.
            if (placed == nullptr)
                placed = slot;
            if (evicted.hash_code == 0)
                return placed;
            carried = evicted;
            // The evicted resident goes on from the slot after the one it lost. With distance 1 it
            // continues at probe 2 of its own sequence.
            probe = resident_distance + 1;
        }
        else
            ++probe;
    }
}

hash_table_state* new_state(kiv_allocator* alloc, size_t requested)
{
    size_t size = 0;
    size_t bytes = 0;
    if (table_sizes(requested, &size, &bytes) != KIV_OP_SUCCESS)
        return nullptr;
    // Zeroed memory makes every slot empty, since hash code 0 means empty, and leaves the entry
    // count at 0 and the callbacks null until the caller sets them.
    auto* state = static_cast<hash_table_state*>(kiv_mem_calloc(alloc, 1, bytes));
    state->alloc = alloc;
    state->size = size;
    state->max_load_factor = kMaxLoadFactor;
    set_load(state);
    return state;
}

// Builds a table of twice the size, moves the entries over and only then swaps it in, so a failure
// leaves the map as it was. Pointers to elements from before the growth are dead afterwards.
int grow(kiv_hash_table* map)
{
    hash_table_state* old = state_of(map);
    constexpr size_t kTopBit = ~(SIZE_MAX >> 1);
    // Doubling a size that has the top bit set would wrap to 0, which table_sizes would accept as
    // a request for 2 slots.
    if ((old->size & kTopBit) != 0)
        return kiv_raise_error(KIV_ERROR_OVERFLOW_DETECTED);
    hash_table_state* grown = new_state(old->alloc, old->size * 2);
    if (grown == nullptr)
        return KIV_OP_ERR;
    grown->hash_fn = old->hash_fn;
    grown->equals_fn = old->equals_fn;
    grown->destroy_key_fn = old->destroy_key_fn;
    grown->destroy_value_fn = old->destroy_value_fn;
    grown->entry_count = old->entry_count;
    grown->max_load_factor = old->max_load_factor;
    // Repeated because new_state computed the limit from the default factor, not from the one just
    // copied.
    set_load(grown);
    for (size_t i = 0; i < old->size; ++i)
        if (old->slots[i].hash_code != 0)
            place_entry(grown, old->slots[i], 0);
    kiv_mem_release(old->alloc, old);
    map->p_impl = grown;
    return KIV_OP_SUCCESS;
}

// Runs the callbacks but leaves the slots filled with what are now dead pointers; callers must
// release the state or zero the slots straight after.
void destroy_entries(hash_table_state* state)
{
    if (state->destroy_key_fn == nullptr && state->destroy_value_fn == nullptr)
        return;
    for (size_t i = 0; i < state->size; ++i)
    {
        hash_table_entry* entry = &state->slots[i];
        if (entry->hash_code == 0)
            continue;
        if (state->destroy_key_fn != nullptr)
            state->destroy_key_fn(const_cast<void*>(entry->element.key));
        if (state->destroy_value_fn != nullptr)
            state->destroy_value_fn(entry->element.value);
    }
}

// Backward shift: entries after the removed one move back until an empty slot or one in its home slot.
void remove_entry(hash_table_state* state, hash_table_entry* entry)
{
    --state->entry_count;
    size_t index = static_cast<size_t>(entry - state->slots);
    while (true)
    {
        size_t next = (index + 1) & state->mask;
        hash_table_entry* following = &state->slots[next];
        if (following->hash_code == 0 || (static_cast<size_t>(following->hash_code) & state->mask) == next)
            break;
        state->slots[index] = *following;
        index = next;
    }
    state->slots[index] = hash_table_entry{};
}

// Stops at the first occupied slot at or after from and copies its element into the iterator. With
// none left, slot is set to limit, which is what kiv_hash_iter_done tests.
void iter_seek(kiv_hash_iter* iter, size_t from)
{
    const hash_table_state* state = state_of(iter->map);
    for (size_t i = from; i < iter->limit; ++i)
    {
        if (state->slots[i].hash_code != 0)
        {
            iter->slot = i;
            iter->element = state->slots[i].element;
            iter->status = KIV_HASH_ITER_STATUS_READY_FOR_USE;
            return;
        }
    }
    iter->element = kiv_hash_element{};
    iter->slot = iter->limit;
    iter->status = KIV_HASH_ITER_STATUS_DONE;
}
} // namespace

// The handle is written only on success. The callbacks are stored as given; a null destroy
// callback means that the table does not destroy that part of the pair.
int kiv_hash_table_init(kiv_hash_table* map, kiv_allocator* alloc, size_t size, kiv_hash_fn* hash_fn,
                        kiv_hash_callback_eq_fn* equals_fn, kiv_hash_callback_destroy_fn* destroy_key_fn,
                        kiv_hash_callback_destroy_fn* destroy_value_fn)
{
    hash_table_state* state = new_state(alloc, size);
    if (state == nullptr)
        return KIV_OP_ERR;
    state->hash_fn = hash_fn;
    state->equals_fn = equals_fn;
    state->destroy_key_fn = destroy_key_fn;
    state->destroy_value_fn = destroy_value_fn;
    map->p_impl = state;
    return KIV_OP_SUCCESS;
}

void kiv_hash_table_clean_up(kiv_hash_table* map)
{
    hash_table_state* state = state_of(map);
    if (state == nullptr)
        return;
    destroy_entries(state);
    kiv_mem_release(state->alloc, state);
    // Clearing the handle makes a second clean-up do nothing.
    map->p_impl = nullptr;
}

void kiv_hash_table_clear(kiv_hash_table* map)
{
    hash_table_state* state = state_of(map);
    destroy_entries(state);
    // Zeroing the slots marks them all empty; without it the table would still find keys that were
    // just destroyed.
    memset(state->slots, 0, state->size * sizeof(hash_table_entry));
    state->entry_count = 0;
}

size_t kiv_hash_table_get_entry_count(const kiv_hash_table* map)
{
    return state_of(map)->entry_count;
}

// The element points into the table, so its value can be changed in place. Its key must keep the
// same hash and equality, or later searches miss it.
int kiv_hash_table_find(const kiv_hash_table* map, const void* key, kiv_hash_element** p_elem)
{
    hash_table_state* state = state_of(map);
    size_t probe = 0;
    hash_table_entry* entry = find_entry(state, hash_for(state, key), key, &probe);
    *p_elem = entry != nullptr ? &entry->element : nullptr;
    return KIV_OP_SUCCESS;
}

// The search comes before the load check, so creating a key that already exists never grows the
// table. The key pointer is stored without copying what it points to, so the key must live as long
// as its entry.
int kiv_hash_table_create(kiv_hash_table* map, const void* key, kiv_hash_element** p_elem, int* was_created)
{
    hash_table_state* state = state_of(map);
    uint64_t hash = hash_for(state, key);
    size_t probe = 0;
    hash_table_entry* entry = find_entry(state, hash, key, &probe);
    if (entry != nullptr)
    {
        if (p_elem != nullptr)
            *p_elem = &entry->element;
        if (was_created != nullptr)
            *was_created = 0;
        return KIV_OP_SUCCESS;
    }

    size_t incremented = 0;
    if (kiv_add_size_checked(state->entry_count, 1, &incremented) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    // With 2 slots the limit is 1, so the second distinct key grows the table to 4 slots first.
    if (incremented > state->max_load)
    {
        if (grow(map) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
        state = state_of(map);
        // The old probe position belongs to the old slot layout, so placement starts over from the
        // home slot.
        probe = 0;
    }
    ++state->entry_count;
    entry = place_entry(state, hash_table_entry{{key, nullptr}, hash}, probe);
    if (p_elem != nullptr)
        *p_elem = &entry->element;
    if (was_created != nullptr)
        *was_created = 1;
    return KIV_OP_SUCCESS;
}

int kiv_hash_table_put(kiv_hash_table* map, const void* key, void* value, int* was_created)
{
    kiv_hash_element* element = nullptr;
    int created = 0;
    if (kiv_hash_table_create(map, key, &element, &created) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    if (was_created != nullptr)
        *was_created = created;
    // Read after the create call, because growth there may have replaced and released the earlier
    // state.
    hash_table_state* state = state_of(map);
    if (!created)
    {
        if (element->key != key && state->destroy_key_fn != nullptr)
            state->destroy_key_fn(const_cast<void*>(element->key));
        if (state->destroy_value_fn != nullptr)
            state->destroy_value_fn(element->value);
    }
    // An equal key under another pointer also replaces the stored one, because the old key may
    // just have been destroyed.
    element->key = key;
    element->value = value;
    return KIV_OP_SUCCESS;
}

int kiv_hash_table_remove(kiv_hash_table* map, const void* key, kiv_hash_element* p_value, int* was_present)
{
    hash_table_state* state = state_of(map);
    size_t probe = 0;
    hash_table_entry* entry = find_entry(state, hash_for(state, key), key, &probe);
    if (was_present != nullptr)
        *was_present = entry != nullptr ? 1 : 0;
    if (entry == nullptr)
        return KIV_OP_SUCCESS;
    // The pair must be copied out or destroyed before remove_entry, which overwrites this slot.
    // Copying it out hands the key and value to the caller.
    if (p_value != nullptr)
        *p_value = entry->element;
    else
    {
        if (state->destroy_key_fn != nullptr)
            state->destroy_key_fn(const_cast<void*>(entry->element.key));
        if (state->destroy_value_fn != nullptr)
            state->destroy_value_fn(entry->element.value);
    }
    remove_entry(state, entry);
    return KIV_OP_SUCCESS;
}

int kiv_hash_table_remove_element(kiv_hash_table* map, kiv_hash_element* p_value)
{
    // The element is the first member of its slot.
    remove_entry(state_of(map), reinterpret_cast<hash_table_entry*>(p_value));
    return KIV_OP_SUCCESS;
}

kiv_hash_iter kiv_hash_iter_begin(const kiv_hash_table* map)
{
    kiv_hash_iter iter = {};
    iter.map = map;
    iter.limit = state_of(map)->size;
    iter_seek(&iter, 0);
    return iter;
}

bool kiv_hash_iter_done(const kiv_hash_iter* iter)
{
    return iter->slot == iter->limit;
}

// The iterator remembers a slot number, so the table should stay unchanged between steps: growth
// moves entries to other slots, and a removal may shift an entry into one already visited.
// Stepping past the end leaves the iteration done.
void kiv_hash_iter_next(kiv_hash_iter* iter)
{
    iter_seek(iter, iter->slot + 1);
}

// Uses the same seeds as the runtime-string and cursor hashes, so equal bytes give equal hashes in
// all three forms.
uint64_t kiv_hash_c_string(const void* item)
{
    const auto* text = static_cast<const char*>(item);
    return lookup3(text, strlen(text), kStringSeedPrimary, kStringSeedSecondary);
}

uint64_t kiv_hash_string(const void* item)
{
    const auto* str = static_cast<const kiv_string*>(item);
    return lookup3(str->bytes, str->len, kStringSeedPrimary, kStringSeedSecondary);
}

uint64_t kiv_hash_byte_cursor_ptr(const void* item)
{
    const auto* cursor = static_cast<const kiv_byte_cursor*>(item);
    return lookup3(cursor->ptr, cursor->len, kStringSeedPrimary, kStringSeedSecondary);
}

// Hashes the address, never what it points to. Writing the bytes lowest first gives the same input
// on hosts of either byte order.
uint64_t kiv_hash_ptr(const void* item)
{
    uint8_t bytes[8];
    uint64_t value = reinterpret_cast<uintptr_t>(item);
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return lookup3(bytes, sizeof(bytes), kPointerSeedPrimary, kPointerSeedSecondary);
}

// The first value is the hashed data and the second supplies the two seeds, so the order of the
// arguments matters.
uint64_t kiv_hash_combine(uint64_t item1, uint64_t item2)
{
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(item1 >> (8 * i));
    return lookup3(bytes, sizeof(bytes), static_cast<uint32_t>(item2 >> 32), static_cast<uint32_t>(item2));
}

bool kiv_hash_callback_string_eq(const void* a, const void* b)
{
    return kiv_string_eq(static_cast<const kiv_string*>(a), static_cast<const kiv_string*>(b));
}

void kiv_hash_callback_string_destroy(void* a)
{
    kiv_string_destroy(static_cast<kiv_string*>(a));
}

// Compares addresses only, which makes it the partner of kiv_hash_ptr.
bool kiv_ptr_eq(const void* a, const void* b)
{
    return a == b;
}
