// The Robin Hood hash table, the linked hash table, the LRU cache and the lookup3 hashes.
#include "CursorText.h"
#include "TestAllocator.h"

#include "TestPaths.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/lru_cache.h"
#include "kiv-c-common/runtime_string.h"

#include <stdint.h>
#include <string.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Keys are ints whose hash is looked up in a per-test table (a missing key hashes to its own value), so tests can
// build exact collision runs.
std::map<int, uint64_t> g_hashes;
// The destroy callbacks are plain function pointers that receive nothing but the key or value, so
// they log here. Entries stay in call order, and both fixtures clear the log before each test.
std::vector<std::string> g_destroyed;

// The table takes the low bits of the hash as the home slot. With 16 slots, a scripted hash of 21
// gives 21 & 15 = 5, so hashes that differ by multiples of 16 collide on purpose.
uint64_t scriptedHash(const void* key)
{
    int k = *static_cast<const int*>(key);
    auto found = g_hashes.find(k);
    return found != g_hashes.end() ? found->second : static_cast<uint64_t>(k);
}

// Compares the integers, not their addresses, so two separate objects that both hold 5 are the
// same key.
bool intEq(const void* a, const void* b)
{
    return *static_cast<const int*>(a) == *static_cast<const int*>(b);
}

// Only records the call. The keys are ordinary ints owned by the tests, so there is nothing to
// free.
void destroyKey(void* key)
{
    g_destroyed.push_back("key" + std::to_string(*static_cast<int*>(key)));
}

void destroyValue(void* value)
{
    g_destroyed.push_back(static_cast<const char*>(value));
}

class RuntimeHashTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_hashes.clear();
        g_destroyed.clear();
    }
    // Also runs after tests that have already cleaned up their table. That works because clean-up
    // nulls the handle and leaves a nulled handle alone.
    void TearDown() override { kiv_hash_table_clean_up(&map); }

    // Both destroy callbacks read through their argument, so a test that turns them on must use
    // non-null keys and values. They are off by default because several tests store null values.
    void init(size_t size, bool destroyCallbacks = false)
    {
        ASSERT_EQ(kiv_hash_table_init(&map, kiv_default_allocator(), size, scriptedHash, intEq,
                                      destroyCallbacks ? destroyKey : nullptr,
                                      destroyCallbacks ? destroyValue : nullptr),
                  KIV_OP_SUCCESS);
    }
    // The slot count is taken from a fresh iterator, whose limit is the end of the slots it walks.
    // It does not depend on how many entries the table holds.
    size_t slots() { return kiv_hash_iter_begin(&map).limit; }
    // The keys in slot order, with their slots (the null key as -1).
    std::vector<std::pair<size_t, int>> layout()
    {
        std::vector<std::pair<size_t, int>> seen;
        // The iterator stops only at occupied slots, so a null key seen here is a real entry and
        // not a gap. It is written as -1, which no test uses as a key.
        for (kiv_hash_iter it = kiv_hash_iter_begin(&map); !kiv_hash_iter_done(&it); kiv_hash_iter_next(&it))
            seen.emplace_back(it.slot, it.element.key ? *static_cast<const int*>(it.element.key) : -1);
        return seen;
    }
    // A lookup succeeds whether or not the key is there and reports a missing key through a null
    // element. A missing key and a stored null value therefore both come back as nullptr, and
    // tests that must tell them apart call find themselves.
    const char* valueOf(const int* key)
    {
        kiv_hash_element* element = nullptr;
        EXPECT_EQ(kiv_hash_table_find(&map, key, &element), KIV_OP_SUCCESS);
        return element != nullptr ? static_cast<const char*>(element->value) : nullptr;
    }

    kiv_hash_table map{};
    // The table keeps pointers to its keys, not copies, so the ints sit in the fixture at fixed
    // addresses. The largest index used is 30, in the sizing test.
    int keys[64] = {};
};

TEST_F(RuntimeHashTable, SizingRoundsUpAndGrowsPastTheMaximumLoad)
{
    struct Case
    {
        size_t requested;
        size_t slots;
        // floor(0.95 * slots) gives every figure in this column: 1.9 becomes 1, 3.8 becomes 3,
        // 15.2 becomes 15 and 30.4 becomes 30. At least one slot therefore stays free at the
        // maximum load.
        size_t maxLoad;
    } cases[] = {
        {0, 2, 1},    // raised to 2
        {1, 2, 1},    // raised to 2
        {2, 2, 1},    // max load size - 1
        {3, 4, 3},    // rounded up to a power of two
        {16, 16, 15}, // up to 16 slots the maximum load is size - 1
        {17, 32, 30}, // then floor(0.95 * size)
    };
    for (const Case& c : cases)
    {
        init(c.requested);
        EXPECT_EQ(slots(), c.slots) << c.requested;
        for (size_t i = 0; i < c.maxLoad; ++i)
        {
            // These keys have no scripted hash, so each hashes to its own value. They run from 100
            // to at most 129, which keeps them distinct from the 1000 added last.
            keys[i] = static_cast<int>(i) + 100;
            ASSERT_EQ(kiv_hash_table_put(&map, &keys[i], nullptr, nullptr), KIV_OP_SUCCESS);
        }
        EXPECT_EQ(slots(), c.slots) << c.requested; // full to the maximum load without growing
        keys[c.maxLoad] = 1000;
        ASSERT_EQ(kiv_hash_table_put(&map, &keys[c.maxLoad], nullptr, nullptr), KIV_OP_SUCCESS);
        EXPECT_EQ(slots(), 2 * c.slots) << c.requested; // one more doubles the table
        for (size_t i = 0; i <= c.maxLoad; ++i)
            EXPECT_EQ(valueOf(&keys[i]), nullptr);
        EXPECT_EQ(kiv_hash_table_get_entry_count(&map), c.maxLoad + 1);
        // The next round initialises the same handle again, which would lose this table's storage
        // if it were not released first.
        kiv_hash_table_clean_up(&map);
    }
    kiv_reset_error();
    // With a 64-bit size_t this asks for 2^63 + 1 slots. The next power of two is 2^64, which does
    // not fit, so the rounding itself has to report the overflow.
    EXPECT_EQ(
        kiv_hash_table_init(&map, kiv_default_allocator(), (SIZE_MAX >> 1) + 2, scriptedHash, intEq, nullptr, nullptr),
        KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_OVERFLOW_DETECTED);
}

TEST_F(RuntimeHashTable, NullKeyAndZeroHashAreOrdinaryKeys)
{
    // With 64 slots the mask is 63, which leaves 42 unchanged and makes the null key's slot easy
    // to recognise.
    init(64);
    char nullValue[] = "null", zeroValue[] = "zero";
    // scriptedHash and intEq both dereference their arguments, so the table has to deal with a
    // null key without calling either of them.
    ASSERT_EQ(kiv_hash_table_put(&map, nullptr, nullValue, nullptr), KIV_OP_SUCCESS);
    EXPECT_EQ(layout().size(), 1u);
    kiv_hash_iter it = kiv_hash_iter_begin(&map);
    EXPECT_EQ(it.slot, 42u & 63u); // the null key's home slot
    EXPECT_EQ(it.element.key, nullptr);

    keys[0] = 7;
    g_hashes[7] = 0; // stored with hash code 1
    // The null key is already present here, so a miss shows that a key with hash 0 is not mistaken
    // for it.
    EXPECT_EQ(valueOf(&keys[0]), nullptr);
    ASSERT_EQ(kiv_hash_table_put(&map, &keys[0], zeroValue, nullptr), KIV_OP_SUCCESS);
    EXPECT_STREQ(valueOf(&keys[0]), "zero");
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(&map, nullptr, &element);
    ASSERT_NE(element, nullptr);
    EXPECT_STREQ(static_cast<char*>(element->value), "null"); // found only by the null key
    EXPECT_EQ(layout()[0].first, 1u);                         // hash code 1: home slot 1
}

TEST_F(RuntimeHashTable, PutDestroysWhatItReplaces)
{
    init(8, true);
    int first = 5, equalKey = 5;
    char v1[] = "v1", v2[] = "v2", v3[] = "v3";
    // Starts at -1, which is neither possible answer, so the checks show that put really wrote the
    // flag.
    int created = -1;
    ASSERT_EQ(kiv_hash_table_put(&map, &first, v1, &created), KIV_OP_SUCCESS);
    EXPECT_EQ(created, 1);
    // The identical key pointer: only the old value is destroyed.
    ASSERT_EQ(kiv_hash_table_put(&map, &first, v2, &created), KIV_OP_SUCCESS);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"v1"}));
    // An equal but different key object: the old key and the old value are destroyed, the new pair kept.
    ASSERT_EQ(kiv_hash_table_put(&map, &equalKey, v3, nullptr), KIV_OP_SUCCESS);
    // The log shows the order too: the old key is destroyed before the old value. Both key objects
    // would log as "key5", so the pointer check below is what tells which one stayed.
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"v1", "key5", "v2"}));
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(&map, &first, &element);
    EXPECT_EQ(element->key, &equalKey);
    EXPECT_STREQ(static_cast<char*>(element->value), "v3");
}

TEST_F(RuntimeHashTable, RemoveCopiesOutOrDestroys)
{
    init(8, true);
    int a = 1, b = 2, absent = 3;
    char va[] = "va", vb[] = "vb";
    kiv_hash_table_put(&map, &a, va, nullptr);
    kiv_hash_table_put(&map, &b, vb, nullptr);

    int present = -1;
    // Removing a key that is not there counts as success. Only the present flag reveals that
    // nothing was removed.
    ASSERT_EQ(kiv_hash_table_remove(&map, &absent, nullptr, &present), KIV_OP_SUCCESS);
    EXPECT_EQ(present, 0);
    kiv_hash_element out = {};
    // Given a place to copy the entry, remove hands the key and value back to the caller, who then
    // owns them. With a null pointer, as for b below, the table destroys them itself.
    ASSERT_EQ(kiv_hash_table_remove(&map, &a, &out, &present), KIV_OP_SUCCESS);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(out.key, &a);
    EXPECT_EQ(out.value, va);
    EXPECT_TRUE(g_destroyed.empty()); // copied out: nothing destroyed

    ASSERT_EQ(kiv_hash_table_remove(&map, &b, nullptr, &present), KIV_OP_SUCCESS);
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"key2", "vb"}));
    EXPECT_EQ(kiv_hash_table_get_entry_count(&map), 0u);
}

TEST_F(RuntimeHashTable, BackwardShiftKeepsAProbeRunIntact)
{
    init(16);
    // Four keys with home slot 5 fill 5 to 8; a key with home 6 goes after them to 9.
    for (int i = 0; i < 4; ++i)
    {
        keys[i] = 10 + i;
        // The hashes are 21, 37, 53 and 69. All have 5 in their low four bits, so the keys share a
        // home slot while their full hash codes differ.
        g_hashes[10 + i] = 5 + 16 * (i + 1);
    }
    keys[4] = 20;
    g_hashes[20] = 6;
    for (int i = 0; i < 5; ++i)
        kiv_hash_table_put(&map, &keys[i], nullptr, nullptr);
    using Layout = std::vector<std::pair<size_t, int>>;
    EXPECT_EQ(layout(), (Layout{{5, 10}, {6, 11}, {7, 12}, {8, 13}, {9, 20}}));

    // Taking key 11 out of slot 6 pulls 12, 13 and 20 back by one slot each. Simply emptying the
    // slot would break the run and cut off the entries behind it from their home slots.
    ASSERT_EQ(kiv_hash_table_remove(&map, &keys[1], nullptr, nullptr), KIV_OP_SUCCESS); // from the run's middle
    EXPECT_EQ(layout(), (Layout{{5, 10}, {6, 12}, {7, 13}, {8, 20}}));
    for (int i : {0, 2, 3, 4})
    {
        // Reset on every pass so that a result from an earlier lookup cannot pass for a hit.
        kiv_hash_element* element = nullptr;
        kiv_hash_table_find(&map, &keys[i], &element);
        EXPECT_NE(element, nullptr) << keys[i];
    }

    // A key in its home slot stops the shift.
    keys[5] = 30;
    // Slot 9 became free in the shift above, so key 30 lands in its home slot directly behind key
    // 20 in slot 8.
    g_hashes[30] = 9;
    kiv_hash_table_put(&map, &keys[5], nullptr, nullptr);
    // Removing key 20 empties slot 8. Key 30 must not follow into it, because a search for it
    // begins at slot 9 and would no longer meet it.
    kiv_hash_table_remove(&map, &keys[4], nullptr, nullptr);
    EXPECT_EQ(layout(), (Layout{{5, 10}, {6, 12}, {7, 13}, {9, 30}}));
}

TEST_F(RuntimeHashTable, RobinHoodPlacementDisplacesRicherEntries)
{
    init(16);
    keys[0] = 1; // home 3
    keys[1] = 2; // home 3: slot 4
    keys[2] = 3; // home 4: finds 4 taken at distance 1 >= its 0, then 5
    keys[3] = 4; // home 3: displaces key 3 (distance 1 < 2) from slot 5
    // 3, 19 and 35 all map to slot 3 of 16. Key 4 passes slots 3 and 4, where the residents are
    // exactly as far from home as it is, because a tie does not displace. At slot 5 it has come 2
    // steps and key 3 only 1, so key 3 moves on to slot 6.
    g_hashes = {{1, 3}, {2, 19}, {3, 4}, {4, 35}};
    for (int i = 0; i < 4; ++i)
        kiv_hash_table_put(&map, &keys[i], nullptr, nullptr);
    using Layout = std::vector<std::pair<size_t, int>>;
    EXPECT_EQ(layout(), (Layout{{3, 1}, {4, 2}, {5, 4}, {6, 3}}));

    kiv_hash_element* element = nullptr;
    int elsewhere = 99;
    g_hashes[99] = 5; // stops early at slot 5, whose resident is farther from home than probe 0
    kiv_hash_table_find(&map, &elsewhere, &element);
    EXPECT_EQ(element, nullptr);
}

TEST_F(RuntimeHashTable, IterationAndClear)
{
    init(8, true);
    EXPECT_TRUE(kiv_hash_iter_done(&(const kiv_hash_iter&)kiv_hash_iter_begin(&map))); // empty: done at once
    char v[3][3] = {"v0", "v1", "v2"};
    for (int i = 0; i < 3; ++i)
    {
        // Without scripted hashes, keys 1 to 3 land in slots 1 to 3, so the layout can be stated
        // exactly.
        keys[i] = i + 1;
        kiv_hash_table_put(&map, &keys[i], v[i], nullptr);
    }
    using Layout = std::vector<std::pair<size_t, int>>;
    EXPECT_EQ(layout(), (Layout{{1, 1}, {2, 2}, {3, 3}}));
    // Three keys and three values make the six destroy calls expected next. Clearing removes the
    // entries but keeps the eight slots for reuse, unlike clean-up, which also nulls the handle.
    kiv_hash_table_clear(&map);
    EXPECT_EQ(g_destroyed.size(), 6u);
    EXPECT_EQ(kiv_hash_table_get_entry_count(&map), 0u);
    EXPECT_EQ(slots(), 8u);
    EXPECT_TRUE(layout().empty());
}

TEST(RuntimeHashFunctions, Lookup3MatchesTheGoldenValues)
{
    std::ifstream golden(OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/kiv-c-common/golden/lookup3.txt"));
    ASSERT_TRUE(golden.is_open()) << "kiv-c-common/golden/lookup3.txt";
    std::string line;
    int checked = 0;
    while (std::getline(golden, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string primary, secondary, hex, result;
        // The columns are two starting values, the input bytes in hex and the expected hash. A "-"
        // in the third column stands for empty input, because a blank field would shift the
        // columns when read this way.
        fields >> primary >> secondary >> hex >> result;
        std::string bytes;
        for (size_t i = 0; hex != "-" && i < hex.size(); i += 2)
            bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        uint64_t expected = std::stoull(result, nullptr, 16);
        uint64_t littleEndian = 0;
        // Builds the integer byte by byte so that it comes out the same on any machine: the bytes
        // 01 02 give 0x0201. The inner cast to uint8_t matters because a char of 0x80 or more may
        // be negative and would fill the upper bits with ones.
        for (size_t i = 0; i < bytes.size() && i < 8; ++i)
            littleEndian |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);

        // The first column also selects the functions to check, since each group of functions
        // starts from its own fixed value.
        if (primary == "885a308d")
        {
            kiv_byte_cursor cursor = cursorOf(bytes);
            EXPECT_EQ(kiv_hash_byte_cursor_ptr(&cursor), expected) << line;
            // A C string ends at its first NUL, so input with a NUL inside would be hashed only in
            // part. The cursor and the runtime string carry a length and are checked for every
            // input.
            if (bytes.find('\0') == std::string::npos)
            {
                EXPECT_EQ(kiv_hash_c_string(bytes.c_str()), expected) << line;
            }
            kiv_string* str = kiv_string_new_from_cursor(kiv_default_allocator(), &cursor);
            EXPECT_EQ(kiv_hash_string(str), expected) << line;
            kiv_string_destroy(str);
        }
        else if (primary == "28aed2a6")
            EXPECT_EQ(kiv_hash_ptr(reinterpret_cast<void*>(littleEndian)), expected) << line;
        else
        {
            // In the remaining rows the two starting values are the halves of the second argument,
            // with the first column in the upper 32 bits. The row's bytes form the first argument.
            uint64_t b = std::stoull(primary, nullptr, 16) << 32 | std::stoull(secondary, nullptr, 16);
            EXPECT_EQ(kiv_hash_combine(littleEndian, b), expected) << line;
        }
        ++checked;
    }
    // Fixes the number of data rows, so a shortened golden file cannot pass unnoticed. Change it
    // together with the file.
    EXPECT_EQ(checked, 49);
}

TEST(RuntimeHashFunctions, PointerAndCombineHashesDependOnIdentityAndOrder)
{
    int a = 1, b = 1;
    EXPECT_NE(kiv_hash_ptr(&a), kiv_hash_ptr(&b)); // equal data, different pointers
    EXPECT_NE(kiv_hash_combine(1, 2), kiv_hash_combine(2, 1));
    EXPECT_TRUE(kiv_ptr_eq(&a, &a));
    EXPECT_FALSE(kiv_ptr_eq(&a, &b));
}

TEST(RuntimeHashTableStrings, RuntimeStringKeysAreDestroyedByTheirCallback)
{
    TestAllocator allocator;
    kiv_hash_table map;
    kiv_hash_table_init(&map, allocator.get(), 4, kiv_hash_string, kiv_hash_callback_string_eq,
                        kiv_hash_callback_string_destroy, nullptr);
    kiv_byte_cursor text = kiv_byte_cursor_from_c_str("region");
    kiv_string* key = kiv_string_new_from_cursor(allocator.get(), &text);
    // A second string with the same text but its own storage, so the lookup succeeds only if keys
    // are compared by content.
    kiv_string* lookup = kiv_string_new_from_cursor(allocator.get(), &text);
    kiv_hash_table_put(&map, key, nullptr, nullptr);
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(&map, lookup, &element);
    EXPECT_NE(element, nullptr);
    // lookup was never put into the table, so it has to be destroyed here. key belongs to the
    // table and goes through the destroy callback during clean-up, and the outstanding count at
    // the end covers both.
    kiv_string_destroy(lookup);
    kiv_hash_table_clean_up(&map);
    EXPECT_EQ(map.p_impl, nullptr);
    kiv_hash_table_clean_up(&map); // a nulled handle is left alone
    EXPECT_EQ(allocator.outstanding, 0u);
}

// LRU cache keys are ints hashed by value; values are texts recorded when destroyed.
class RuntimeLruCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_hashes.clear();
        g_destroyed.clear();
        // The cache holds at most 3 entries. It gets no key destructor because the keys are
        // fixture members, while destroyValue makes each eviction or replacement visible in
        // g_destroyed.
        cache = kiv_cache_new_lru(allocator.get(), scriptedHash, intEq, nullptr, destroyValue, 3);
        ASSERT_NE(cache, nullptr);
        // 8 * ((n + 7) / 8) rounds n up to a multiple of 8, for example 41 to 48.
        EXPECT_EQ(allocator.acquired.front(), 8 * ((sizeof(kiv_cache) + 7) / 8) + 16); // cache and its table, one block
    }
    void TearDown() override
    {
        // The cache has to go before the allocator's count is read, so a leak in any test of this
        // fixture is caught here.
        kiv_cache_destroy(cache);
        EXPECT_EQ(allocator.outstanding, 0u);
    }
    // Returns the keys from least to most recently used, the order in which the cache would evict
    // them.
    std::vector<int> order()
    {
        std::vector<int> keysInOrder;
        const kiv_linked_list* list = kiv_linked_hash_table_get_iteration_list(&cache->table);
        // head and tail are markers that carry no entry, so the walk begins after one and stops at
        // the other. Each list node is embedded in a larger table node, and the macro steps back
        // from it to the entry that holds the key.
        for (kiv_linked_list_node* n = list->head.next; n != &list->tail; n = n->next)
            keysInOrder.push_back(*static_cast<const int*>(KIV_CONTAINER_OF(n, kiv_linked_hash_table_node, node)->key));
        return keysInOrder;
    }

    TestAllocator allocator;
    kiv_cache* cache = nullptr;
    int keys[5] = {0, 1, 2, 3, 4};
    char values[5][3] = {"v0", "v1", "v2", "v3", "v4"};
};

TEST_F(RuntimeLruCache, EvictsTheLeastRecentlyUsed)
{
    for (int k : {1, 2, 3})
        ASSERT_EQ(kiv_cache_put(cache, &keys[k], values[k]), KIV_OP_SUCCESS);
    void* found = nullptr;
    // The order was 1, 2, 3 and becomes 2, 3, 1, so key 2 is now the oldest and is the one that
    // gives way to key 4.
    ASSERT_EQ(kiv_cache_find(cache, &keys[1], &found), KIV_OP_SUCCESS); // a find is a use
    EXPECT_EQ(found, values[1]);
    ASSERT_EQ(kiv_cache_put(cache, &keys[4], values[4]), KIV_OP_SUCCESS);
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 4})); // 2 was evicted
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"v2"}));
    EXPECT_EQ(kiv_cache_get_element_count(cache), 3u);
    // found still holds the value of key 1, so the null expected next shows that a miss overwrites
    // the output.
    kiv_cache_find(cache, &keys[2], &found);
    EXPECT_EQ(found, nullptr);

    // Returns the oldest entry's value and marks that entry as just used, so the order changes
    // from 3, 1, 4 to 1, 4, 3.
    EXPECT_EQ(kiv_lru_cache_use_lru_element(cache), values[3]);
    EXPECT_EQ(order(), (std::vector<int>{1, 4, 3})); // 3 is now the most recent
    EXPECT_EQ(kiv_lru_cache_get_mru_element(cache), values[3]);
}

TEST_F(RuntimeLruCache, PuttingAnExistingKeyReplacesWithoutEviction)
{
    for (int k : {1, 2, 3})
        kiv_cache_put(cache, &keys[k], values[k]);
    // The cache is already full with three entries. Replacing a value does not raise the count, so
    // nothing may be evicted, but the put counts as a use and moves key 1 to the newest end.
    ASSERT_EQ(kiv_cache_put(cache, &keys[1], values[0]), KIV_OP_SUCCESS);
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"v1"})); // only the old value
    EXPECT_EQ(order(), (std::vector<int>{2, 3, 1}));
    void* found = nullptr;
    kiv_cache_find(cache, &keys[1], &found);
    EXPECT_EQ(found, values[0]);
    ASSERT_EQ(kiv_cache_remove(cache, &keys[2]), KIV_OP_SUCCESS);
    EXPECT_EQ(order(), (std::vector<int>{3, 1}));
}

TEST_F(RuntimeLruCache, EmptyCacheHasNoLruOrMruElement)
{
    // In an empty list the first and last positions are only the markers, so both calls must
    // notice this and return null instead of treating a marker as an entry.
    EXPECT_EQ(kiv_lru_cache_use_lru_element(cache), nullptr);
    EXPECT_EQ(kiv_lru_cache_get_mru_element(cache), nullptr);
}
} // namespace
