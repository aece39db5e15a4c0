// Temporary credentials: access key id, secret access key, session token and expiration.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
// The members in reading order.
#define VREL_CREDENTIALS(MEMBER, LIST)                                                                                 \
    MEMBER(String, AccessKeyId, "AccessKeyId")                                                                         \
    MEMBER(String, SecretAccessKey, "SecretAccessKey")                                                                 \
    MEMBER(String, SessionToken, "SessionToken")                                                                       \
    MEMBER(Timestamp, Expiration, "Expiration")

class Credentials
{
    KIV_XML_RECORD(Credentials, VREL_CREDENTIALS)
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
