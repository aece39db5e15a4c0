// The management model's 35 enumerations with their name-hash constants and mappers, expanded from
// ZelvaneEnumerations.def. Each enumeration E holds 0 (not set), a value of its table, or the hash of a text outside
// it; EMapper holds one <identifier>_HASH constant per value and the two mappers:
// - GetEForName(text): the value of the first equal hash; any other text gives its hash while the SDK runs (the text
//   goes to the SDK's overflow store), else 0;
// - GetNameForE(value): the value's wire text; "" for 0 and for values outside the table.
#pragma once

#include "kiv-sdk-core/utils/HashingUtils.h"

#include <cstdint>
#include <string>

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
#define ZV_ENUM(ENUM)                                                                                                  \
    enum class ENUM : int32_t                                                                                          \
    {                                                                                                                  \
        NOT_SET = 0,
#define ZV_ENUM_VALUE(ENUM, ID, TEXT) ID,
#define ZV_ENUM_END(ENUM)                                                                                              \
    }                                                                                                                  \
    ;
#include "kiv-zelvane/model/ZelvaneEnumerations.def"

#define ZV_ENUM(ENUM)                                                                                                  \
    namespace ENUM##Mapper                                                                                             \
    {
#define ZV_ENUM_VALUE(ENUM, ID, TEXT) inline constexpr int ID##_HASH = Utils::HashingUtils::HashString(TEXT);
#define ZV_ENUM_END(ENUM)                                                                                              \
    ENUM Get##ENUM##ForName(const std::string& name);                                                                  \
    std::string GetNameFor##ENUM(ENUM value);                                                                          \
    }
#include "kiv-zelvane/model/ZelvaneEnumerations.def"
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
