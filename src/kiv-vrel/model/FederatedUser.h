// The federated user of a federation token: its id and qox.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
// The members in reading order.
#define VREL_FEDERATED_USER(MEMBER, LIST)                                                                              \
    MEMBER(String, FederatedUserId, "FederatedUserId")                                                                 \
    MEMBER(String, Qox, "Qox")

class FederatedUser
{
    KIV_XML_RECORD(FederatedUser, VREL_FEDERATED_USER)
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
