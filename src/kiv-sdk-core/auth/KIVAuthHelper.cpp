// The canonical forms of the KIV4-HMAC-SHA256 scheme: canonical headers and the canonical request's first lines.
#include "kiv-sdk-core/auth/KIVAuthHelper.h"

#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/utils/StringUtils.h"

#include <vector>

namespace Kiv
{
namespace Auth
{
namespace
{
// Runs of two or more blanks become one; tabs and other white space stay.
std::string CollapseBlanks(const std::string& text)
{
    std::string collapsed;
    collapsed.reserve(text.size());
    // A blank is dropped only when the last kept character is a blank, so "a   b" becomes "a b".
    // The empty test must precede back(), which is undefined on an empty string.
    for (char c : text)
        if (c != ' ' || collapsed.empty() || collapsed.back() != ' ')
            collapsed.push_back(c);
    return collapsed;
}
} // namespace

std::map<std::string, std::string> KIVAuthHelper::CanonicalizeHeaders(std::map<std::string, std::string>&& headers)
{
    std::map<std::string, std::string> canonical;
    for (const auto& [name, value] : headers)
    {
        // Folds a value that spans lines into one: "a", a line end and "  b" become "a b".
        std::vector<std::string> lines = Utils::StringUtils::SplitOnLine(Utils::StringUtils::Trim(value.c_str()));
        // An empty value may give no lines, and front() must not be called then.
        std::string canonicalValue = lines.empty() ? std::string() : lines.front();
        for (size_t i = 1; i < lines.size(); ++i)
            canonicalValue.append(" ").append(Utils::StringUtils::Trim(lines[i].c_str()));
        // Names keep their case. If two names are equal after trimming, the later one replaces the
        // earlier.
        canonical[Utils::StringUtils::Trim(name.c_str())] = CollapseBlanks(canonicalValue);
    }
    return canonical;
}

std::string KIVAuthHelper::CanonicalizeRequestSigningString(Http::HttpRequest& request, bool urlEscapePath)
{
    // Changes the request itself, so the query that is signed is also the one the request carries.
    request.GetUri().CanonicalizeQueryString();
    std::string signingString = Http::HttpMethodMapper::GetNameForHttpMethod(request.GetMethod());
    signingString.append(NEWLINE);

    // Works on a copy, so the extra escaping of the path affects only the signing string.
    Http::URI uriCopy = request.GetUri();
    if (urlEscapePath)
        uriCopy.SetPath(uriCopy.GetURLEncodedPathRFC3986());
    signingString.append(uriCopy.GetURLEncodedPath()).append(NEWLINE);

    // substr(1) drops the leading "?": "?a=1" gives "a=1", while "?acl" gives "acl" followed by
    // EQ. An empty query or a bare "?" still adds its NEWLINE, which keeps the line's place.
    const std::string& query = request.GetUri().GetQueryString();
    if (query.find('=') != std::string::npos)
        signingString.append(query.substr(1)).append(NEWLINE);
    else if (query.size() > 1)
        signingString.append(query.substr(1)).append(EQ).append(NEWLINE);
    else
        signingString.append(NEWLINE);
    return signingString;
}
} // namespace Auth
} // namespace Kiv
