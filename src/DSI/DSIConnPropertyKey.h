// DSIConnPropertyKey: the keys of the connection properties (0 to 186), in the order of DSIConnProperties.def.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
enum DSIConnPropertyKey : std::int32_t
{
#define DSI_CONN_PROPERTY(NAME, TYPE, DEFAULT, INFO_TYPE, ATTRIBUTE) NAME,
#include "DSI/DSIConnProperties.def"
    DSI_CONN_PROPERTY_FIRST = DSI_CONN_ACCESSIBLE_PROCEDURES, // the first real property (DSI_CONN_ALL has no value)
    DSI_CONN_PROPERTY_LAST = DSI_CONN_WIDE_STRING_DATA_ENCODING
};

/// The number of rows of DSIConnProperties.def, DSI_CONN_ALL included.
constexpr int DSI_CONN_PROPERTY_COUNT = 0
#define DSI_CONN_PROPERTY(NAME, TYPE, DEFAULT, INFO_TYPE, ATTRIBUTE) +1
#include "DSI/DSIConnProperties.def"
    ;
static_assert(187 == DSI_CONN_PROPERTY_COUNT && 186 == DSI_CONN_PROPERTY_LAST && 0 == DSI_CONN_ALL,
              "connection properties 0 to 186");
} // namespace DSI
} // namespace Ovrin
