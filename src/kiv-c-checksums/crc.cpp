// The software CRC routines (slicing by 16 and by 8 over aligned little-endian words) and their size_t entry points.
#include "kiv-c-checksums/crc.h"

#include "kiv-c-checksums/crc_tables.h"

#include <atomic>
#include <string.h>

namespace
{
using kiv_crc::SlicingTables;

constexpr size_t kMaxPiece = 2147483647; // the software routines take a signed 32-bit length

// Multi-byte words are read as little-endian whatever the host's byte order.
uint32_t load_le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The first four bytes form the low half, so the first byte in memory ends up in bits 0 to 7.
uint64_t load_le64(const uint8_t* p)
{
    return static_cast<uint64_t>(load_le32(p)) | static_cast<uint64_t>(load_le32(p + 4)) << 32;
}

// The value is processed low bits first: the lowest byte meets the input byte, selects an entry of
// table 0 and is shifted out. The same step serves 32-bit and 64-bit CRCs.
template <typename Word, size_t Slices>
inline Word byte_step(const SlicingTables<Word, Slices>& t, Word crc, uint8_t byte)
{
    return (crc >> 8) ^ t[0][(crc ^ byte) & 0xFF];
}

// One 32-bit word already XOR-ed with the running value, through the four tables that end at slice `last`.
inline uint32_t word_lookup(const SlicingTables<uint32_t, 16>& t, uint32_t x, size_t last)
{
    // A byte's table depends on how many bytes follow it in the block, so the first byte takes the
    // highest slice. With last = 15 the four bytes use tables 15, 14, 13 and 12.
    return t[last][x & 0xFF] ^ t[last - 1][(x >> 8) & 0xFF] ^ t[last - 2][(x >> 16) & 0xFF] ^ t[last - 3][x >> 24];
}

// The value is inverted on entry and again on return, so a result can be passed as previous to
// continue over the next bytes. Start a new checksum with 0. A length below 1 returns previous
// without reading the input.
uint32_t crc32_slicing(const SlicingTables<uint32_t, 16>& t, const uint8_t* input, int length, uint32_t previous)
{
    if (length < 1)
        return previous;
    uint32_t c = ~previous;
    size_t remaining = static_cast<size_t>(length);
    // Alignment takes at most 3 bytes, so with 4 or more the loop can't run past the end.
    if (remaining >= 4)
    {
        while ((reinterpret_cast<uintptr_t>(input) & 3) != 0)
        {
            c = byte_step(t, c, *input++);
            --remaining;
        }
    }
    // The branch depends on the full length, not on what alignment left. For 16 bytes at an
    // address one past a multiple of 4, 3 go singly and 13 remain: neither wide loop runs, and the
    // tail handles three words and one byte.
    if (static_cast<size_t>(length) >= 16)
    {
        // Only the first word is combined with the running value; the other twelve bytes enter as
        // they are.
        for (; remaining >= 16; remaining -= 16, input += 16)
            c = word_lookup(t, c ^ load_le32(input), 15) ^ word_lookup(t, load_le32(input + 4), 11) ^
                word_lookup(t, load_le32(input + 8), 7) ^ word_lookup(t, load_le32(input + 12), 3);
    }
    else if (static_cast<size_t>(length) >= 8)
    {
        for (; remaining >= 8; remaining -= 8, input += 8)
            c = word_lookup(t, c ^ load_le32(input), 7) ^ word_lookup(t, load_le32(input + 4), 3);
    }
    for (; remaining >= 4; remaining -= 4, input += 4)
        c = word_lookup(t, c ^ load_le32(input), 3);
    for (; remaining > 0; --remaining)
        c = byte_step(t, c, *input++);
    return ~c;
}

// Relaxed ordering is enough, as the slot holds just a function pointer and publishes no other
// data. Each piece continues from the previous result: 5000000000 bytes become two pieces of
// 2147483647 and a last one of 705032706.
template <typename Word, typename Routine>
Word in_pieces(std::atomic<Routine*>& slot, Routine* software, const uint8_t* input, size_t length, Word previous)
{
    Routine* routine = slot.load(std::memory_order_relaxed);
    if (routine == nullptr)
    {
        routine = software;
        slot.store(routine, std::memory_order_relaxed);
    }
    while (length > kMaxPiece)
    {
        previous = routine(input, static_cast<int>(kMaxPiece), previous);
        input += kMaxPiece;
        length -= kMaxPiece;
    }
    return routine(input, static_cast<int>(length), previous);
}

using Crc32Routine = uint32_t(const uint8_t*, int, uint32_t);
using Crc64Routine = uint64_t(const uint8_t*, int, uint64_t);

// Filled on first use with the software routine; every thread stores the same value.
std::atomic<Crc32Routine*> s_crc32_impl{nullptr};
std::atomic<Crc32Routine*> s_crc32c_impl{nullptr};
std::atomic<Crc64Routine*> s_crc64nvme_impl{nullptr};
} // namespace

uint32_t kiv_checksums_crc32_sw(const uint8_t* input, int length, uint32_t previous)
{
    return crc32_slicing(kiv_crc::kCrc32Tables, input, length, previous);
}

uint32_t kiv_checksums_crc32c_sw(const uint8_t* input, int length, uint32_t previous)
{
    return crc32_slicing(kiv_crc::kCrc32cTables, input, length, previous);
}

uint64_t kiv_checksums_crc64nvme_sw(const uint8_t* input, int length, uint64_t previous)
{
    if (input == nullptr || length < 1)
        return previous;
    const SlicingTables<uint64_t, 8>& t = kiv_crc::kCrc64NvmeTables;
    uint64_t c = ~previous;
    size_t remaining = static_cast<size_t>(length);
    // Up to 7 bytes may be needed to align, more than a short input has, so the remaining count is
    // tested as well.
    while (remaining > 0 && (reinterpret_cast<uintptr_t>(input) & 7) != 0)
    {
        c = byte_step(t, c, *input++);
        --remaining;
    }
    for (; remaining >= 8; remaining -= 8, input += 8)
    {
        // The running value is as wide as the word and is absorbed whole; the eight lookups then
        // replace it completely, from table 7 for the first byte to table 0 for the last.
        uint64_t x = c ^ load_le64(input);
        c = t[7][x & 0xFF] ^ t[6][(x >> 8) & 0xFF] ^ t[5][(x >> 16) & 0xFF] ^ t[4][(x >> 24) & 0xFF] ^
            t[3][(x >> 32) & 0xFF] ^ t[2][(x >> 40) & 0xFF] ^ t[1][(x >> 48) & 0xFF] ^ t[0][x >> 56];
    }
    for (; remaining > 0; --remaining)
        c = byte_step(t, c, *input++);
    return ~c;
}

uint32_t kiv_checksums_crc32_ex(const uint8_t* input, size_t length, uint32_t previous)
{
    return in_pieces(s_crc32_impl, kiv_checksums_crc32_sw, input, length, previous);
}

uint32_t kiv_checksums_crc32c_ex(const uint8_t* input, size_t length, uint32_t previous)
{
    return in_pieces(s_crc32c_impl, kiv_checksums_crc32c_sw, input, length, previous);
}

uint64_t kiv_checksums_crc64nvme_ex(const uint8_t* input, size_t length, uint64_t previous)
{
    return in_pieces(s_crc64nvme_impl, kiv_checksums_crc64nvme_sw, input, length, previous);
}
