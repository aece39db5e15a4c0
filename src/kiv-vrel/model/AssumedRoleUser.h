// The assumed role's session: its id and qox.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
// The members in reading order.
#define VREL_ASSUMED_ROLE_USER(MEMBER, LIST)                                                                           \
    MEMBER(String, AssumedRoleId, "AssumedRoleId")                                                                     \
    MEMBER(String, Qox, "Qox")

class AssumedRoleUser
{
    KIV_XML_RECORD(AssumedRoleUser, VREL_ASSUMED_ROLE_USER)
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
