// The result of GetSessionToken, read from the token service's XML answer.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-vrel/model/Credentials.h"
#include "kiv-vrel/model/ResponseMetadata.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
// The members in reading order.
#define VREL_GET_SESSION_TOKEN_RESULT(MEMBER, LIST) MEMBER(Record, Credentials, "Credentials", Credentials)

class GetSessionTokenResult
{
    KIV_XML_RESULT(GetSessionTokenResult, VREL_GET_SESSION_TOKEN_RESULT, ResponseMetadata)
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
