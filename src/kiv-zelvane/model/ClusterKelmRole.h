// An identity role associated with a cluster and how far it is applied.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_CLUSTER_KELM_ROLE(ZV_MEMBER, ZV_LIST)                                                                       \
    ZV_MEMBER(String, KelmRoleQox, "KelmRoleQox")                                                                      \
    ZV_MEMBER(String, ApplyStatus, "ApplyStatus")

class ClusterKelmRole
{
    KIV_XML_RECORD(ClusterKelmRole, ZV_CLUSTER_KELM_ROLE)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
