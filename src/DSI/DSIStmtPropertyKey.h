// DSIStmtPropertyKey: the keys of the statement properties (1 to 6 and 108) and of their limits (100 to 107).
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
enum DSIStmtPropertyKey : std::int32_t
{
#define DSI_STMT_PROPERTY(NAME, KEY, TYPE, DEFAULT, MAX_LIMIT_KEY, MIN_LIMIT_KEY, ATTRIBUTE) NAME = KEY,
#include "DSI/DSIStmtProperties.def"
};

/// The number of rows of DSIStmtProperties.def, DSI_STMT_ALL included.
constexpr int DSI_STMT_PROPERTY_COUNT = 0
#define DSI_STMT_PROPERTY(NAME, KEY, TYPE, DEFAULT, MAX_LIMIT_KEY, MIN_LIMIT_KEY, ATTRIBUTE) +1
#include "DSI/DSIStmtProperties.def"
    ;
static_assert(16 == DSI_STMT_PROPERTY_COUNT, "statement properties 0 to 6 and 100 to 108");

/// The keys holding the maximum and the minimum accepted value of a property.
struct DSIStmtPropertyLimitKeys
{
    DSIStmtPropertyKey maxLimitKey;
    DSIStmtPropertyKey minLimitKey;
};
} // namespace DSI
} // namespace Ovrin
