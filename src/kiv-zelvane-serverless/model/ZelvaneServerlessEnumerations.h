// The serverless model's 10 enumerations with their name-hash constants, expanded from
// ZelvaneServerlessEnumerations.def. Each enumeration E holds 0 (not set), a value of its table, numbered from 1, or
// the hash of a text outside it that was read while the SDK ran;
// EMapper holds one <identifier>_HASH constant per value, the name hash of its text, fixed when the library is built,
// and VALUE_HASHES, the constants in value order.
#pragma once

#include "kiv-sdk-core/utils/HashingUtils.h"

#include <cstdint>

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
#define ZVS_ENUM(ENUM)                                                                                                 \
    enum class ENUM : int32_t                                                                                          \
    {                                                                                                                  \
        NOT_SET = 0,
#define ZVS_ENUM_VALUE(ENUM, ID, TEXT) ID,
#define ZVS_ENUM_END(ENUM)                                                                                             \
    }                                                                                                                  \
    ;
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.def"

#define ZVS_ENUM(ENUM)                                                                                                 \
    namespace ENUM##Mapper                                                                                             \
    {
#define ZVS_ENUM_VALUE(ENUM, ID, TEXT) inline constexpr int ID##_HASH = Utils::HashingUtils::HashString(TEXT);
#define ZVS_ENUM_END(ENUM) }
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.def"

// EMapper::VALUE_HASHES: the hashes in value order, which the readers compare a text's hash with.
#define ZVS_ENUM(ENUM)                                                                                                 \
    namespace ENUM##Mapper                                                                                             \
    {                                                                                                                  \
        inline constexpr int VALUE_HASHES[] = {
#define ZVS_ENUM_VALUE(ENUM, ID, TEXT) ID##_HASH,
#define ZVS_ENUM_END(ENUM)                                                                                             \
    }                                                                                                                  \
    ;                                                                                                                  \
    }
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.def"
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
