// The keys of the environment properties, and the static maps from SQLGetInfo types and environment attributes to
// driver and environment property keys.
#pragma once

#include "DSI/DSIDriverPropertyKey.h"

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
enum DSIEnvPropertyKey : std::int32_t
{
#define DSI_ENV_PROPERTY(NAME, KEY, TYPE, DEFAULT) NAME = KEY,
#include "DSI/DSIEnvProperties.def"
};

/// SQLGetInfo information types answered by driver properties.
class DSIDriverProperties
{
public:
    static const DSIDriverProperties& GetInstance();

    /// The key of an information type; false when the type is not a driver property.
    bool MapDriverInfoKeyToDSIDriverPropKey(int in_infoType, DSIDriverPropertyKey& out_key) const;
};

/// Environment attributes and SQLGetInfo information types answered by environment properties.
class DSIEnvProperties
{
public:
    static const DSIEnvProperties& GetInstance();

    bool MapEnvAttrKeyToDSIEnvPropKey(int in_attribute, DSIEnvPropertyKey& out_key) const;
    bool MapEnvInfoKeyToDSIEnvPropKey(int in_infoType, DSIEnvPropertyKey& out_key) const;
};
} // namespace DSI
} // namespace Ovrin
