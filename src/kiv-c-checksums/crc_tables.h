// The slicing tables of the three checks, generated at compile time from their reflected polynomials: table 0 is
// the CRC of each byte value, table k is table k-1 advanced by one zero byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kiv_crc
{
inline constexpr uint32_t kCrc32Polynomial = 0xEDB88320u;               // 0x04C11DB7 reflected
inline constexpr uint32_t kCrc32cPolynomial = 0x82F63B78u;              // 0x1EDC6F41 reflected
inline constexpr uint64_t kCrc64NvmePolynomial = 0x9A6C9329AC4BC9B5ull; // 0xAD93D23594C93659 reflected

template <typename Word, size_t Slices> using SlicingTables = std::array<std::array<Word, 256>, Slices>;

template <typename Word, size_t Slices> constexpr SlicingTables<Word, Slices> make_slicing_tables(Word polynomial)
{
    SlicingTables<Word, Slices> tables{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        Word crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? (crc >> 1) ^ polynomial : crc >> 1;
        tables[0][i] = crc;
    }
    for (size_t k = 1; k < Slices; ++k)
        for (size_t i = 0; i < 256; ++i)
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
    return tables;
}

inline constexpr SlicingTables<uint32_t, 16> kCrc32Tables = make_slicing_tables<uint32_t, 16>(kCrc32Polynomial);
inline constexpr SlicingTables<uint32_t, 16> kCrc32cTables = make_slicing_tables<uint32_t, 16>(kCrc32cPolynomial);
inline constexpr SlicingTables<uint64_t, 8> kCrc64NvmeTables = make_slicing_tables<uint64_t, 8>(kCrc64NvmePolynomial);

static_assert(sizeof(kCrc32Tables) == 16 * 256 * 4 && sizeof(kCrc32cTables) == 16 * 256 * 4);
static_assert(sizeof(kCrc64NvmeTables) == 8 * 256 * 8);
// Table 0 of CRC-32 as RFC 1952 prints it; its entry for 128 is the polynomial itself.
static_assert(kCrc32Tables[0][1] == 0x77073096u && kCrc32Tables[0][255] == 0x2D02EF8Du);
static_assert(kCrc32Tables[0][128] == kCrc32Polynomial && kCrc32cTables[0][128] == kCrc32cPolynomial);
static_assert(kCrc64NvmeTables[0][128] == kCrc64NvmePolynomial);

// The byte step alone over table 0; the compile-time checks below use it on the catalogue's check input.
template <typename Word, size_t Slices>
constexpr Word crc_bytewise(const SlicingTables<Word, Slices>& tables, const char* text, size_t length, Word previous)
{
    Word crc = ~previous;
    for (size_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ tables[0][(crc ^ static_cast<uint8_t>(text[i])) & 0xFF];
    return ~crc;
}

static_assert(crc_bytewise(kCrc32Tables, "123456789", 9, uint32_t{0}) == 0xCBF43926u);
static_assert(crc_bytewise(kCrc32cTables, "123456789", 9, uint32_t{0}) == 0xE3069283u);
static_assert(crc_bytewise(kCrc64NvmeTables, "123456789", 9, uint64_t{0}) == 0xAE8B14860A799888ull);
} // namespace kiv_crc
