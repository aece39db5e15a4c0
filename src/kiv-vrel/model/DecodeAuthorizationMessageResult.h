// The result of DecodeAuthorizationMessage, read from the token service's XML answer.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-vrel/model/ResponseMetadata.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
// The members in reading order.
#define VREL_DECODE_AUTHORIZATION_MESSAGE_RESULT(MEMBER, LIST) MEMBER(String, DecodedMessage, "DecodedMessage")

class DecodeAuthorizationMessageResult
{
    KIV_XML_RESULT(DecodeAuthorizationMessageResult, VREL_DECODE_AUTHORIZATION_MESSAGE_RESULT, ResponseMetadata)
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
