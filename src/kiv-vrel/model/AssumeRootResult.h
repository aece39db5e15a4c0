// The result of AssumeRoot, read from the token service's XML answer.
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
#define VREL_ASSUME_ROOT_RESULT(MEMBER, LIST)                                                                          \
    MEMBER(Record, Credentials, "Credentials", Credentials)                                                            \
    MEMBER(String, SourceIdentity, "SourceIdentity")

class AssumeRootResult
{
    KIV_XML_RESULT(AssumeRootResult, VREL_ASSUME_ROOT_RESULT, ResponseMetadata)
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
