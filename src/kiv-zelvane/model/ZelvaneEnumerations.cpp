// The mappers of the management model's enumerations: hash tables and text tables in value order.
#include "kiv-zelvane/model/ZelvaneEnumerations.h"

#include "kiv-sdk-core/utils/EnumNames.h"

#include <algorithm>
#include <array>
#include <span>

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
namespace
{
// Builds one hash array per enumeration. The .def has to undefine these macros after each pass and
// supply empty ones for those not set, since later passes define them anew or only in part.
#define ZV_ENUM(ENUM) constexpr int k##ENUM##Hashes[] = {
#define ZV_ENUM_VALUE(ENUM, ID, TEXT) ENUM##Mapper::ID##_HASH,
#define ZV_ENUM_END(ENUM)                                                                                              \
    }                                                                                                                  \
    ;
#include "kiv-zelvane/model/ZelvaneEnumerations.def"

// Comes from the same rows as the hashes, so both arrays share one order. NOT_SET has no entry:
// index 0 belongs to value 1.
#define ZV_ENUM(ENUM) constexpr const char* k##ENUM##Names[] = {
#define ZV_ENUM_VALUE(ENUM, ID, TEXT) TEXT,
#define ZV_ENUM_END(ENUM)                                                                                              \
    }                                                                                                                  \
    ;
#include "kiv-zelvane/model/ZelvaneEnumerations.def"

// Each enumeration row becomes +1, while value rows expand to nothing.
constexpr int kEnumerations = 0
#define ZV_ENUM(ENUM) +1
#include "kiv-zelvane/model/ZelvaneEnumerations.def"
    ;
// Adding or removing an enumeration stops the build until this number is changed too.
static_assert(kEnumerations == 35, "35 management enumerations");

// Counts the value rows of all enumerations together, without NOT_SET.
constexpr int kValues = 0
#define ZV_ENUM_VALUE(ENUM, ID, TEXT) +1
#include "kiv-zelvane/model/ZelvaneEnumerations.def"
    ;
static_assert(kValues == 112, "112 management enumeration values");

// Within one enumeration no two texts share a hash: a second one could never be read.
#define ZV_ENUM(ENUM)                                                                                                  \
    static_assert(Utils::EnumNames::DistinctHashes(k##ENUM##Hashes), #ENUM " has two texts of one hash");
#include "kiv-zelvane/model/ZelvaneEnumerations.def"
} // namespace

// Stands outside the unnamed namespace so that it defines the functions the header declares.
// Casting a hash that matches no enumerator is well defined, because the enumerations have int32_t
// as their fixed underlying type.
#define ZV_ENUM_END(ENUM)                                                                                              \
    ENUM ENUM##Mapper::Get##ENUM##ForName(const std::string& name)                                                     \
    {                                                                                                                  \
        return static_cast<ENUM>(Utils::EnumNames::ValueForName(name, k##ENUM##Hashes));                               \
    }                                                                                                                  \
    std::string ENUM##Mapper::GetNameFor##ENUM(ENUM value)                                                             \
    {                                                                                                                  \
        return Utils::EnumNames::NameForValue(static_cast<int32_t>(value), k##ENUM##Names);                            \
    }
#include "kiv-zelvane/model/ZelvaneEnumerations.def"
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
