// The metadata of a management answer: its request id.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_RESPONSE_METADATA(ZV_MEMBER, ZV_LIST) ZV_MEMBER(String, RequestId, "RequestId")

class ResponseMetadata
{
    KIV_XML_RECORD(ResponseMetadata, ZV_RESPONSE_METADATA)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
