// The keys of the plug-ins' argument map that the plug-in base and the SAML base read or write themselves.
#pragma once

namespace Ovrin
{
namespace DriverKelmSupport
{
inline constexpr char ARG_WEB_IDENTITY_TOKEN[] = "web_identity_token";
inline constexpr char ARG_ROLE_QOX[] = "role_qox";
inline constexpr char ARG_ROLE_SESSION_NAME[] = "role_session_name";
inline constexpr char ARG_DURATION[] = "duration";

inline constexpr char ARG_USER[] = "user";
inline constexpr char ARG_PASSWORD[] = "password";
inline constexpr char ARG_DBUSER[] = "dbuser";
inline constexpr char ARG_DBGROUPS[] = "dbgroups";
inline constexpr char ARG_FORCELOWERCASE[] = "forcelowercase";
inline constexpr char ARG_AUTOCREATE[] = "autocreate";
inline constexpr char ARG_SSL_INSECURE[] = "ssl_insecure";
inline constexpr char ARG_IDP_HOST[] = "idp_host";
inline constexpr char ARG_IDP_PORT[] = "idp_port";
inline constexpr char ARG_PREFERRED_ROLE[] = "preferred_role";
} // namespace DriverKelmSupport
} // namespace Ovrin
