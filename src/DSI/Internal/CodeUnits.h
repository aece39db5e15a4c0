// The code-unit size of an encoding, the step of every LIKE search and piecewise delivery.
#pragma once

#include "Support/EncodingType.h"

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
namespace Internal
{
/// 2 in the UTF-16 encodings, 4 in the UTF-32 encodings, 1 in every other.
constexpr std::int32_t CodeUnitSize(Support::EncodingType in_encoding)
{
    switch (in_encoding)
    {
    case Support::ENC_UTF_16LE:
    case Support::ENC_UTF_16BE:
        return 2;
    case Support::ENC_UTF_32LE:
    case Support::ENC_UTF_32BE:
        return 4;
    default:
        return 1;
    }
}
} // namespace Internal
} // namespace DSI
} // namespace Ovrin
