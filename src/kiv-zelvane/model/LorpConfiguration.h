// A cluster's configuration of the Lorp feature: its status and configuration status.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-zelvane/model/ZelvaneEnumerations.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_LORP_CONFIGURATION(ZV_MEMBER, ZV_LIST)                                                                      \
    ZV_MEMBER(Enum, LorpStatus, "LorpStatus", LorpStatus)                                                              \
    ZV_MEMBER(Enum, LorpConfigurationStatus, "LorpConfigurationStatus", LorpConfigurationStatus)

class LorpConfiguration
{
    KIV_XML_RECORD(LorpConfiguration, ZV_LORP_CONFIGURATION)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
