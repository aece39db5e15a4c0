// The parsed form of every address the cloud SDK talks to.
#include "kiv-sdk-core/http/URI.h"

#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/internal/Ascii.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <atomic>
#include <cstring>

namespace Kiv
{
namespace Http
{
namespace
{
using Utils::StringUtils;

const char* const URI_LOG_TAG = "Uri";
constexpr uint16_t HTTP_DEFAULT_PORT = 80;
constexpr uint16_t HTTPS_DEFAULT_PORT = 443;

// Atomics, since a setter and the encoding or splitting code may run on different threads. A
// change applies to later calls only: segments already split stay as they are.
std::atomic<bool> s_compliantRfc3986Encoding{false};
std::atomic<bool> s_preservePathSeparators{false};

bool IsSegmentKeptCharacter(char c)
{
    // strchr also finds the terminator of its search string, so a NUL byte counts as kept here;
    // urlEncodeSegment tests for NUL itself and escapes it as %00.
    return Utils::Internal::IsAsciiAlnum(c) || std::strchr("$&,-.:=@_~", c) != nullptr;
}

// The first "://" decides where the authority begins; without one it begins at the first character.
size_t AuthorityStart(const std::string& uri)
{
    size_t separator = uri.find(SEPARATOR);
    return separator == std::string::npos ? 0 : separator + std::strlen(SEPARATOR);
}

void LogMalformed(const std::string& uri)
{
    KIV_LOGSTREAM_ERROR(URI_LOG_TAG, "Malformed uri: " << uri);
}

// Among the entries of this name, before the first with a greater value; else after all of them.
void InsertValueOrderedParameter(QueryStringParameterCollection& collection, const std::string& name,
                                 const std::string& value)
{
    // A plain insert would put the new entry after all equal names and leave the values unsorted.
    // With a=1 and a=3 stored, a=2 stops at 3 and lands between them; an equal value is stepped
    // over, so duplicates keep the order in which they came.
    auto range = collection.equal_range(name);
    auto at = range.first;
    while (at != range.second && !(value < at->second))
        ++at;
    collection.emplace_hint(at, name, value);
}

// The encoder is a plain function pointer, so the lambdas handed in must capture nothing. Segments
// a and b give "/a/b", or "/a/b/" with the trailing slash set.
std::string JoinSegments(const std::vector<std::string>& segments, bool trailingSlash,
                         std::string (*encode)(const std::string&))
{
    std::string path;
    for (const std::string& segment : segments)
        path.append("/").append(encode(segment));
    if (segments.empty() || trailingSlash)
        path.push_back('/');
    return path;
}
} // namespace

void SetCompliantRfc3986Encoding(bool compliant)
{
    s_compliantRfc3986Encoding = compliant;
}

void SetPreservePathSeparators(bool preserve)
{
    s_preservePathSeparators = preserve;
}

std::string urlEncodeSegment(const std::string& segment, bool rfcEncoded)
{
    if (rfcEncoded || s_compliantRfc3986Encoding)
        return StringUtils::URLEncode(segment.c_str());
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : segment)
    {
        if (IsSegmentKeptCharacter(c) && c != '\0')
        {
            encoded.push_back(c);
            continue;
        }
        // Unsigned first: where char is signed, a byte from 0x80 up would be negative and index
        // outside kHex. A space, 0x20, gives "%20".
        auto byte = static_cast<unsigned char>(c);
        encoded.push_back('%');
        encoded.push_back(kHex[byte >> 4]);
        encoded.push_back(kHex[byte & 15]);
    }
    return encoded;
}

URI::URI() = default;

URI::URI(const std::string& uri)
{
    ParseURIParts(uri);
}

URI::URI(const char* uri)
{
    ParseURIParts(uri != nullptr ? uri : "");
}

URI& URI::operator=(const std::string& uri)
{
    ParseURIParts(uri);
    return *this;
}

URI& URI::operator=(const char* uri)
{
    ParseURIParts(uri != nullptr ? uri : "");
    return *this;
}

void URI::SetScheme(Scheme value)
{
    m_scheme = value;
    // The parser counts on this step: ExtractAndSetPort leaves m_port alone when the text names no
    // port, so the default must already fit the scheme. Going from http with 80 to https gives
    // 443, while 8443 stays.
    if (value == Scheme::HTTP && (m_port == 0 || m_port == HTTPS_DEFAULT_PORT))
        m_port = HTTP_DEFAULT_PORT;
    else if (value == Scheme::HTTPS && (m_port == 0 || m_port == HTTP_DEFAULT_PORT))
        m_port = HTTPS_DEFAULT_PORT;
}

std::string URI::GetPath() const
{
    return JoinSegments(m_pathSegments, m_pathHasTrailingSlash, [](const std::string& s) { return s; });
}

std::string URI::GetURLEncodedPath() const
{
    return JoinSegments(m_pathSegments, m_pathHasTrailingSlash,
                        [](const std::string& s) { return StringUtils::URLEncode(s.c_str()); });
}

std::string URI::GetURLEncodedPathRFC3986() const
{
    return JoinSegments(m_pathSegments, m_pathHasTrailingSlash,
                        [](const std::string& s) { return urlEncodeSegment(s, false); });
}

void URI::SetPath(const std::string& path)
{
    m_pathSegments.clear();
    AddPathSegments(path);
}

void URI::AddPathSegments(const std::string& path)
{
    bool preserve = s_preservePathSeparators;
    std::vector<std::string> pieces =
        preserve ? StringUtils::Split(path, '/', StringUtils::SplitOptions::KEEP_EMPTY_SEGMENTS)
                 : StringUtils::Split(path, '/');
    auto first = pieces.begin();
    // A leading "/" of a fresh path gives no empty segment; one appended after a trailing "/" is a doubled slash.
    if (preserve && m_pathSegments.empty() && first != pieces.end() && first->empty() && !m_pathHasTrailingSlash)
        ++first;
    // The text "/a//b" adds a and b, or a, an empty segment and b when empty segments are kept.
    m_pathSegments.insert(m_pathSegments.end(), first, pieces.end());
    m_pathHasTrailingSlash = !path.empty() && path.back() == '/';
}

void URI::SetQueryString(const std::string& str)
{
    // GetQueryStringParameters skips the first character without looking at it, so the leading "?"
    // has to be there. The text is stored without any encoding.
    if (str.empty() || str.front() == '?')
        m_queryString = str;
    else
        m_queryString = "?" + str;
}

QueryStringParameterCollection URI::GetQueryStringParameters(bool decode) const
{
    QueryStringParameterCollection parameters;
    if (m_queryString.size() < 2)
        return parameters;
    for (size_t at = 1; at < m_queryString.size();)
    {
        size_t end = m_queryString.find('&', at);
        if (end == std::string::npos)
            end = m_queryString.size();
        std::string pair = m_queryString.substr(at, end - at);
        // Only the first "=" splits: "a=b=c" gives name a and value "b=c". Without one, find
        // returns npos and substr takes the whole pair as the name.
        size_t equals = pair.find('=');
        std::string name = pair.substr(0, equals);
        std::string value = equals == std::string::npos ? pair : pair.substr(equals + 1);
        // Decoding comes after the split, so an escaped "&" or "=" stays inside its name or value.
        if (decode)
        {
            name = StringUtils::URLDecode(name.c_str());
            value = StringUtils::URLDecode(value.c_str());
        }
        InsertValueOrderedParameter(parameters, name, value);
        // Steps over the pair and its "&". In "?a=1&b" the pairs start at 1 and 5, and the next
        // position, 7, ends the loop.
        at += pair.size() + 1;
    }
    return parameters;
}

void URI::CanonicalizeQueryString()
{
    // Names and values are taken undecoded, so they can be written back without encoding them
    // again. "?b=2&a=3&a=1" becomes "?a=1&a=3&b=2", and a bare x next to such pairs becomes "x=x".
    QueryStringParameterCollection parameters = GetQueryStringParameters(false);
    if (m_queryString.find('=') == std::string::npos)
        return;
    std::string canonical = "?";
    for (const auto& [name, value] : parameters)
    {
        if (canonical.size() > 1)
            canonical.push_back('&');
        canonical.append(name).append("=").append(value);
    }
    m_queryString = canonical;
}

void URI::AddQueryStringParameter(const char* key, const std::string& value)
{
    m_queryString.append(m_queryString.empty() ? "?" : "&");
    m_queryString.append(StringUtils::URLEncode(key)).append("=").append(StringUtils::URLEncode(value.c_str()));
}

std::string URI::GetURIString(bool includeQueryString) const
{
    std::string text = SchemeMapper::ToString(m_scheme);
    text.append(SEPARATOR).append(m_authority);
    if ((m_scheme == Scheme::HTTP && m_port != HTTP_DEFAULT_PORT) ||
        (m_scheme == Scheme::HTTPS && m_port != HTTPS_DEFAULT_PORT))
        text.append(":").append(std::to_string(m_port));
    if (!m_pathSegments.empty())
        text.append(GetURLEncodedPathRFC3986());
    if (includeQueryString)
        text.append(m_queryString);
    return text;
}

void URI::ParseURIParts(const std::string& uri)
{
    // The scheme comes first because it adjusts the port to its default; a port in the text then
    // replaces that. Each step searches the full text on its own.
    ExtractAndSetScheme(uri);
    ExtractAndSetAuthority(uri);
    ExtractAndSetPort(uri);
    ExtractAndSetPath(uri);
    ExtractAndSetQueryString(uri);
}

void URI::ExtractAndSetScheme(const std::string& uri)
{
    size_t separator = uri.find(SEPARATOR);
    SetScheme(separator == std::string::npos ? Scheme::HTTP
                                             : SchemeMapper::FromString(uri.substr(0, separator).c_str()));
}

void URI::ExtractAndSetAuthority(const std::string& uri)
{
    size_t start = AuthorityStart(uri);
    size_t end;
    // Colons inside a bracketed IPv6 literal are not port delimiters: "[::1]:8080" ends at 5, just
    // past the bracket, and gives "[::1]". Without a closing bracket the rest of the text becomes
    // the authority.
    if (start < uri.size() && uri[start] == '[')
    {
        end = uri.find(']', start);
        if (end == std::string::npos)
            LogMalformed(uri);
        else
            ++end;
    }
    else
    {
        end = uri.find_first_of(":/?", start);
    }
    m_authority = uri.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void URI::ExtractAndSetPort(const std::string& uri)
{
    size_t searchStart = AuthorityStart(uri);
    if (searchStart < uri.size() && uri[searchStart] == '[')
    {
        size_t closing = uri.find(']', searchStart);
        if (closing == std::string::npos)
            LogMalformed(uri);
        else
            searchStart = closing;
    }
    size_t colon = uri.find(':', searchStart);
    if (colon == std::string::npos)
        return;
    // npos is the largest size_t, so a missing "/" or "?" never compares as lying before the
    // colon. In "host/a:b" the slash at 4 precedes the colon at 6, and the port stays unchanged.
    size_t slash = uri.find('/', searchStart);
    size_t question = uri.find('?', searchStart);
    if (slash < colon || question < colon)
        return;
    // The digit run, truncated to 16 bits however long it is; no digits give port 0.
    uint16_t port = 0;
    for (size_t at = colon + 1; at < uri.size() && Utils::Internal::IsAsciiDigit(uri[at]); ++at)
        port = static_cast<uint16_t>(port * 10u + static_cast<unsigned>(uri[at] - '0'));
    m_port = port;
}

void URI::ExtractAndSetPath(const std::string& uri)
{
    size_t start = AuthorityStart(uri);
    size_t question = uri.find('?');
    // A "?" before the authority start leaves the rest of the text to the path.
    std::string piece =
        question == std::string::npos || question < start ? uri.substr(start) : uri.substr(start, question - start);
    // The query was cut off above, so a "/" inside it is not taken for a path: "host?x=/y" gets
    // the path "/".
    size_t slash = piece.find('/');
    if (slash == std::string::npos)
        SetPath("/");
    else
        SetPath(piece.substr(slash));
}

void URI::ExtractAndSetQueryString(const std::string& uri)
{
    size_t question = uri.find('?');
    if (question != std::string::npos)
        m_queryString = uri.substr(question);
}
} // namespace Http
} // namespace Kiv
