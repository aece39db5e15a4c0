// A parameter group of a cluster with the state of each of its parameters.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-zelvane/model/ClusterParameterStatus.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_CLUSTER_PARAMETER_GROUP_STATUS(ZV_MEMBER, ZV_LIST)                                                          \
    ZV_MEMBER(String, ParameterGroupName, "ParameterGroupName")                                                        \
    ZV_MEMBER(String, ParameterApplyStatus, "ParameterApplyStatus")                                                    \
    ZV_LIST(Record, ClusterParameterStatusList, "ClusterParameterStatusList", "member", ClusterParameterStatus)

class ClusterParameterGroupStatus
{
    KIV_XML_RECORD(ClusterParameterGroupStatus, ZV_CLUSTER_PARAMETER_GROUP_STATUS)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
