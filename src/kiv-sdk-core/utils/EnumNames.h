// The generated service models' enumerations from their wire texts by name hash, and back to the texts.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Kiv
{
namespace Utils
{
namespace EnumNames
{
/// The value (1, 2, ...) of the first hash in the table equal to the name's. For any other name: its hash while the
/// SDK runs, with the name kept in the SDK's overflow store (which logs a warning), else 0 (not set). No text is ever
/// compared, only hashes.
int32_t ValueForName(const std::string& name, std::span<const int> hashes);
/// The text of value 1, 2, ...; "" for 0 and for any value outside the table.
std::string NameForValue(int32_t value, std::span<const char* const> names);

/// Whether no two texts of one enumeration share a hash (a second one could never be read); for static_assert.
template <size_t N> constexpr bool DistinctHashes(const int (&hashes)[N])
{
    std::array<int, N> sorted{};
    std::copy(hashes, hashes + N, sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}
} // namespace EnumNames
} // namespace Utils
} // namespace Kiv
