// A stored authentication profile: its name and its content (the profile's text).
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_AUTHENTICATION_PROFILE(ZV_MEMBER, ZV_LIST)                                                                  \
    ZV_MEMBER(String, AuthenticationProfileName, "AuthenticationProfileName")                                          \
    ZV_MEMBER(String, AuthenticationProfileContent, "AuthenticationProfileContent")

class AuthenticationProfile
{
    KIV_XML_RECORD(AuthenticationProfile, ZV_AUTHENTICATION_PROFILE)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
