// DSIDriverPropertyKey: the keys of the driver properties (1 to 40).
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
enum DSIDriverPropertyKey : std::int32_t
{
#define DSI_DRIVER_PROPERTY(NAME, KEY, TYPE, DEFAULT) NAME = KEY,
#include "DSI/DSIDriverProperties.def"
    DSI_DRIVER_PROPERTY_FIRST = DSI_DRIVER_ACTIVE_ENVIRONMENTS,
    DSI_DRIVER_PROPERTY_LAST = DSI_DRIVER_LOG_QUERY_AT_PREPARE
};

/// The number of rows of DSIDriverProperties.def.
constexpr int DSI_DRIVER_PROPERTY_COUNT = 0
#define DSI_DRIVER_PROPERTY(NAME, KEY, TYPE, DEFAULT) +1
#include "DSI/DSIDriverProperties.def"
    ;
static_assert(40 == DSI_DRIVER_PROPERTY_COUNT && 40 == DSI_DRIVER_PROPERTY_LAST, "driver properties 1 to 40");
} // namespace DSI
} // namespace Ovrin
