// EncodingType: the number of a character encoding, an index into the encoding table.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
/// The rows of PlatformAbstraction/ICU/Encodings.def (0 to 140, UTF-8 first); ENC_INVALID (-1) means none.
enum EncodingType : std::int32_t
{
    ENC_INVALID = -1,
#define ENCODING(NAME, ICU_NAME, BYTES_PER_CODE_UNIT, ASCII_COMPATIBLE, MAX_CODE_UNITS) NAME,
#include "Support/PlatformAbstraction/ICU/Encodings.def"
    ENC_COUNT,
    ENC_MIN = 0,
    ENC_MAX = ENC_COUNT - 1
};

static_assert(ENC_COUNT == 141, "141 encodings");
static_assert(ENC_US_ASCII == 7 && ENC_MAX == 140 && ENC_CESU_8 == ENC_MAX, "fixed encoding numbers");
} // namespace Support
} // namespace Ovrin
