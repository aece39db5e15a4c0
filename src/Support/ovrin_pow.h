// ovrin_pow10: powers of ten from a table.
#pragma once

#include "Support/Assertions.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
// Answers powers of ten by lookup, with the exponent as the index, so entry 3 is 1000. The table
// stops at 10^19 because 10^20 no longer fits in 64 unsigned bits, whose maximum is
// 18446744073709551615. ovrin_pow10 checks the lower bound and clamps the upper one, which keeps
// the index within 0 to 19.
constexpr std::uint64_t POWERS_OF_TEN[] = {1ULL,
                                           10ULL,
                                           100ULL,
                                           1000ULL,
                                           10000ULL,
                                           100000ULL,
                                           1000000ULL,
                                           10000000ULL,
                                           100000000ULL,
                                           1000000000ULL,
                                           10000000000ULL,
                                           100000000000ULL,
                                           1000000000000ULL,
                                           10000000000000ULL,
                                           100000000000000ULL,
                                           1000000000000000ULL,
                                           10000000000000000ULL,
                                           100000000000000000ULL,
                                           1000000000000000000ULL,
                                           10000000000000000000ULL};
// Ties the table to the literal 19 used as the last index in ovrin_pow10; the two have to change
// together.
static_assert(sizeof(POWERS_OF_TEN) / sizeof(POWERS_OF_TEN[0]) == 20, "10^0 to 10^19");
} // namespace Impl

/// 10 to the power of the exponent; above 19 gives 10^19; a negative exponent raises the assertion exception
/// "0 <= in_exponent".
inline std::uint64_t ovrin_pow10(short in_exponent)
{
    // Has to precede the lookup, since the clamp below limits only large values and -1 would read
    // in front of the table.
    OVRIN_ASSERT(0 <= in_exponent);
    // 5 gives 100000, while 19 and 25 both give 10^19, so a caller cannot tell a clamped result
    // from an exact one.
    return Impl::POWERS_OF_TEN[in_exponent > 19 ? 19 : in_exponent];
}
} // namespace Support
} // namespace Ovrin
