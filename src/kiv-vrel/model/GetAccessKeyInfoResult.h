// The result of GetAccessKeyInfo, read from the token service's XML answer.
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
#define VREL_GET_ACCESS_KEY_INFO_RESULT(MEMBER, LIST) MEMBER(String, Account, "Account")

class GetAccessKeyInfoResult
{
    KIV_XML_RESULT(GetAccessKeyInfoResult, VREL_GET_ACCESS_KEY_INFO_RESULT, ResponseMetadata)
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
