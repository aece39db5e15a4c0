// Fuzz target: any text through the SDK's URI splitter. Parsing never fails; whatever comes out prints, its path
// begins with "/", its query string is empty or begins with "?", and putting the query into canonical order twice
// gives what once gave.
#include "kiv-sdk-core/http/URI.h"

#include <stdint.h>
#include <stdlib.h>

#include <string>

namespace
{
void check(bool condition)
{
    if (!condition)
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    Kiv::Http::URI uri(text);
    check(!uri.GetURIString(true).empty());
    check(uri.GetPath().front() == '/');
    for (const std::string& segment : uri.GetPathSegments())
        check(!segment.empty());
    const std::string& query = uri.GetQueryString();
    check(query.empty() || query.front() == '?');
    uri.GetURLEncodedPath();
    uri.GetQueryStringParameters(true);
    uri.CanonicalizeQueryString();
    std::string once = uri.GetQueryString();
    uri.CanonicalizeQueryString();
    check(uri.GetQueryString() == once);

    // Assigning the text again over the parsed URI gives the same parts.
    Kiv::Http::URI again(uri);
    again = text;
    check(again.GetAuthority() == uri.GetAuthority());
    check(again.GetPort() == uri.GetPort());
    return 0;
}
