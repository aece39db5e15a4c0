// The compile-time checks of the serverless name-hash constants: their counts, and no two texts of one hash in an
// enumeration (a second could never be read).
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.h"

#include "kiv-sdk-core/utils/EnumNames.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessErrors.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
namespace
{
constexpr int kEnumerations = 0
#define ZVS_ENUM(ENUM) +1
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.def"
    ;
static_assert(kEnumerations == 10, "10 serverless enumerations");

constexpr int kValues = 0
#define ZVS_ENUM_VALUE(ENUM, ID, TEXT) +1
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.def"
    ;
static_assert(kValues == 33, "33 serverless enumeration values");

constexpr int kErrors = 0
#define ZELVANE_SERVERLESS_ERROR(CODE, WIRE_NAME, NAME, RETRYABLE) +1
#include "kiv-zelvane-serverless/ZelvaneServerlessErrors.def"
    ;
static_assert(kErrors + kValues == 40, "40 serverless name-hash constants: 7 errors and 33 values");

#define ZVS_ENUM(ENUM)                                                                                                 \
    static_assert(Utils::EnumNames::DistinctHashes(ENUM##Mapper::VALUE_HASHES), #ENUM " has two texts of one hash");
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.def"
} // namespace
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
