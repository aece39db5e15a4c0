// The parsed form of every address the cloud SDK talks to. A splitter, not an RFC 3986 parser: it finds scheme,
// authority, port, path segments and the raw query string by searching for delimiters; signatures are computed over
// its output, so its rules stay exactly as they are.
#pragma once

#include "kiv-sdk-core/http/Scheme.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Kiv
{
namespace Http
{
inline constexpr char SEPARATOR[] = "://";

/// Name to value, ordered by name and, within a name, by value.
using QueryStringParameterCollection = std::multimap<std::string, std::string>;

/// Process-wide switches, set once by the SDK's start-up and read on every use. With the first, urlEncodeSegment
/// always encodes strictly; with the second, splitting a path keeps its empty segments.
void SetCompliantRfc3986Encoding(bool compliant);
void SetPreservePathSeparators(bool preserve);

/// Strict: letters, digits and "-._~" stay. Otherwise letters, digits and "$&,-.:=@_~" stay. Every other byte
/// becomes %XX (upper-case hexadecimal).
std::string urlEncodeSegment(const std::string& segment, bool rfcEncoded = false);

class URI
{
public:
    /// Scheme http, port 80, no path segments, no query string.
    URI();
    URI(const std::string& uri);
    URI(const char* uri);

    /// Parses over the current members: scheme, authority, port, path and query string, in that order. A text
    /// without a port keeps a non-default port, and one without "?" keeps the query string. Never fails; a "[" without
    /// "]" logs "Malformed uri: " (tag "Uri") once for the authority and once for the port.
    URI& operator=(const std::string& uri);
    URI& operator=(const char* uri);

    Scheme GetScheme() const { return m_scheme; }
    /// Moves a port of 0 or the other scheme's default to this scheme's default; any other port stays.
    void SetScheme(Scheme value);

    /// The host as found, brackets of an IPv6 literal included.
    const std::string& GetAuthority() const { return m_authority; }
    void SetAuthority(const std::string& value) { m_authority = value; }

    uint16_t GetPort() const { return m_port; }
    void SetPort(uint16_t value) { m_port = value; }

    /// "/" before every segment, and one more "/" when there is none or the path ended with "/".
    std::string GetPath() const;
    /// The same with each segment encoded strictly, whatever the switches say.
    std::string GetURLEncodedPath() const;
    /// The same with each segment encoded by urlEncodeSegment.
    std::string GetURLEncodedPathRFC3986() const;
    /// Replaces the segments.
    void SetPath(const std::string& path);
    /// Splits the text at "/" and appends the pieces; the path ends with "/" exactly when the text does.
    void AddPathSegments(const std::string& path);
    const std::vector<std::string>& GetPathSegments() const { return m_pathSegments; }

    /// Empty, or beginning with "?".
    const std::string& GetQueryString() const { return m_queryString; }
    /// "" empties it; a text without a leading "?" gets one.
    void SetQueryString(const std::string& str);
    /// The pairs between "&"; a pair without "=" has its whole text as name and as value. With decode, "+" and %XX
    /// are decoded.
    QueryStringParameterCollection GetQueryStringParameters(bool decode = true) const;
    /// The pairs in collection order, as found; a query string without any "=" stays as it is.
    void CanonicalizeQueryString();
    /// Appends name=value, both strictly encoded, with "?" or "&" before it; an existing name is not looked for.
    void AddQueryStringParameter(const char* key, const std::string& value);

    /// scheme://authority, ":port" when not the scheme's default, the path only when it has segments, and the
    /// query string when asked for.
    std::string GetURIString(bool includeQueryString = true) const;

private:
    void ParseURIParts(const std::string& uri);
    void ExtractAndSetScheme(const std::string& uri);
    void ExtractAndSetAuthority(const std::string& uri);
    void ExtractAndSetPort(const std::string& uri);
    void ExtractAndSetPath(const std::string& uri);
    void ExtractAndSetQueryString(const std::string& uri);

    Scheme m_scheme = Scheme::HTTP;
    std::string m_authority;
    uint16_t m_port = 80;
    std::vector<std::string> m_pathSegments;
    bool m_pathHasTrailingSlash = false;
    std::string m_queryString;
};
} // namespace Http
} // namespace Kiv
