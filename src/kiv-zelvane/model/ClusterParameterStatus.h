// The state of one parameter of a cluster's parameter group.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_CLUSTER_PARAMETER_STATUS(ZV_MEMBER, ZV_LIST)                                                                \
    ZV_MEMBER(String, ParameterName, "ParameterName")                                                                  \
    ZV_MEMBER(String, ParameterApplyStatus, "ParameterApplyStatus")                                                    \
    ZV_MEMBER(String, ParameterApplyErrorDescription, "ParameterApplyErrorDescription")

class ClusterParameterStatus
{
    KIV_XML_RECORD(ClusterParameterStatus, ZV_CLUSTER_PARAMETER_STATUS)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
