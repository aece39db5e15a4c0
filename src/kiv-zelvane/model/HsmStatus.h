// Whether a cluster uses its hardware security module settings.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_HSM_STATUS(ZV_MEMBER, ZV_LIST)                                                                              \
    ZV_MEMBER(String, HsmClientCertificateIdentifier, "HsmClientCertificateIdentifier")                                \
    ZV_MEMBER(String, HsmConfigurationIdentifier, "HsmConfigurationIdentifier")                                        \
    ZV_MEMBER(String, Status, "Status")

class HsmStatus
{
    KIV_XML_RECORD(HsmStatus, ZV_HSM_STATUS)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
