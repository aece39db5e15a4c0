// A direct map from the ODBC type codes (-28 to 113) to the rows of a code registry, built at compile time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
/// The range of codes that the code maps cover: SQL_C_UTINYINT (-28) to SQL_INTERVAL_MINUTE_TO_SECOND (113).
constexpr int CODE_MAP_MIN = -28;
constexpr int CODE_MAP_MAX = 113;
constexpr int CODE_MAP_SIZE = CODE_MAP_MAX - CODE_MAP_MIN + 1;

/// Row index + 1 per code of the map range (0: no row), so that a look-up costs one load.
struct CodeIndex
{
    std::uint8_t rowPlusOne[CODE_MAP_SIZE];
};

template <typename Row, std::size_t N> constexpr CodeIndex BuildCodeIndex(const Row (&in_rows)[N])
{
    static_assert(N < UINT8_MAX, "row numbers fit a byte");
    CodeIndex index{};
    for (std::size_t i = 0; i < N; ++i)
    {
        const int slot = in_rows[i].code - CODE_MAP_MIN;
        if (slot < 0 || slot >= CODE_MAP_SIZE || 0 != index.rowPlusOne[slot])
            throw "a code outside the map range or a repeated code"; // not a constant expression: compile error
        index.rowPlusOne[slot] = static_cast<std::uint8_t>(i + 1);
    }
    return index;
}

/// The row of a code; null for a code without one.
template <typename Row, std::size_t N>
constexpr const Row* FindCodeRow(const CodeIndex& in_index, const Row (&in_rows)[N], long long in_code)
{
    if (in_code < CODE_MAP_MIN || in_code > CODE_MAP_MAX)
        return nullptr;
    const std::uint8_t slot = in_index.rowPlusOne[in_code - CODE_MAP_MIN];
    return slot ? &in_rows[slot - 1] : nullptr;
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
