// The metadata of a token-service answer: its request id.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
// The members in reading order.
#define VREL_RESPONSE_METADATA(MEMBER, LIST) MEMBER(String, RequestId, "RequestId")

class ResponseMetadata
{
    KIV_XML_RECORD(ResponseMetadata, VREL_RESPONSE_METADATA)
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
