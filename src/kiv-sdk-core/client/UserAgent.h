// The user-agent text of the SDK's requests: product and versions, platform, retry mode, execution environment and
// application id, each variable token filtered to the characters a header token allows.
#pragma once

#include <string>

namespace Kiv
{
namespace Client
{
struct ClientConfiguration;

/// The first 256 bytes of the token; an allowed character stays, a space becomes '_', every other byte '-'. Null
/// gives "".
std::string FilterUserAgentToken(const char* token);

/// The configuration's userAgent unchanged when set (logged at Info); otherwise the SDK's own text, with the retry
/// mode and application id of the configuration when one is given (else the id of KIV_SDK_UA_APP_ID or the
/// "default" profile). The application id is appended unfiltered.
std::string ComputeUserAgentString(const ClientConfiguration* config);
} // namespace Client
} // namespace Kiv
