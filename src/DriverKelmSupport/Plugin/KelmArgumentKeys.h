// The keys of the plug-ins' argument map that more than one plug-in reads or writes, and the texts the sign-ins share.
#pragma once

namespace Ovrin
{
namespace DriverKelmSupport
{
inline constexpr char ARG_WEB_IDENTITY_TOKEN[] = "web_identity_token";
inline constexpr char ARG_ROLE_QOX[] = "role_qox";
inline constexpr char ARG_ROLE_SESSION_NAME[] = "role_session_name";
inline constexpr char ARG_DURATION[] = "duration";
inline constexpr char ARG_SCOPE[] = "scope";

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
inline constexpr char ARG_IDP_TENANT[] = "idp_tenant";
inline constexpr char ARG_CLIENT_ID[] = "client_id";
inline constexpr char ARG_CLIENT_SECRET[] = "client_secret";
inline constexpr char ARG_IDP_RESPONSE_TIMEOUT[] = "idp_response_timeout";
inline constexpr char ARG_LISTEN_PORT[] = "listen_port";
inline constexpr char ARG_LOGIN_URL[] = "login_url";

/// The content type of every form a plug-in posts to an identity provider.
inline constexpr char IDP_FORM_CONTENT_TYPE[] = "application/x-www-form-urlencoded; charset=utf-8";
/// The SAMLResponse value of a page: the nearest non-empty value attribute after "SAMLResponse" on its line.
inline constexpr char SAML_RESPONSE_PATTERN[] = "SAMLResponse.+?value=\"([^\"]+)\"";
/// The token type both Azure AD plug-ins ask for.
inline constexpr char SAML2_TOKEN_TYPE[] = "urn:ietf:params:oauth:token-type:saml2";
/// How long a browser sign-in waits for the browser's post when no time-out is set, in seconds.
inline constexpr char DEFAULT_RESPONSE_TIMEOUT[] = "120";
} // namespace DriverKelmSupport
} // namespace Ovrin
