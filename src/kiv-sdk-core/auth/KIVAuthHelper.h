// The canonical forms of the KIV4-HMAC-SHA256 scheme: canonical headers and the first three lines of the canonical
// request, with the scheme's constant texts.
#pragma once

#include <map>
#include <string>

namespace Kiv
{
namespace Http
{
class HttpRequest;
} // namespace Http

namespace Auth
{
inline constexpr char SIGNATURE[] = "Signature";

class KIVAuthHelper
{
public:
    static constexpr char X_NRVN_TRACE_ID[] = "x-nrvn-trace-id";
    static constexpr char X_NRV_CONTENT_SHA256[] = "x-nrv-content-sha256";
    static constexpr char NEWLINE[] = "\n";
    static constexpr char SIMPLE_DATE_FORMAT_STR[] = "%Y%m%d";
    static constexpr char KIV_HMAC_SHA256[] = "KIV4-HMAC-SHA256";
    static constexpr char CREDENTIAL[] = "Credential";
    static constexpr char EQ[] = "=";
    static constexpr char KIV4_REQUEST[] = "kiv4_request";
    static constexpr char SIGNED_HEADERS[] = "SignedHeaders";
    static constexpr char SIGNING_KEY[] = "KIV4";

    /// Names and values trimmed, multi-line values joined with single blanks, runs of blanks collapsed; a later name
    /// that trims to an earlier one replaces it.
    static std::map<std::string, std::string> CanonicalizeHeaders(std::map<std::string, std::string>&& headers);
    /// Method, encoded path and canonical query, each ended by a line feed. Puts the request's query string into
    /// canonical order first.
    static std::string CanonicalizeRequestSigningString(Http::HttpRequest& request, bool urlEscapePath);
};
} // namespace Auth
} // namespace Kiv
