// The URI splitter: parsing, paths and their encodings, query strings, and the two process-wide switches.
#include "kiv-sdk-core/http/URI.h"

#include "cloud/TestSupport.h"
#include "kiv-sdk-core/CapturingLogSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Kiv::Http::Scheme;
using Kiv::Http::URI;

struct ParseCase
{
    const char* text;
    Scheme scheme;
    const char* authority;
    uint16_t port;
    const char* path;
    const char* query;
    const char* uriString; // GetURIString(true)
};

const ParseCase kParseCases[] = {
    // The common form.
    {"https://example.test/a/b?x=1", Scheme::HTTPS, "example.test", 443, "/a/b", "?x=1",
     "https://example.test/a/b?x=1"},
    // No "://": http, and the authority begins at the first character; a port right after the host is taken.
    {"example.test:8080/p", Scheme::HTTP, "example.test", 8080, "/p", "", "http://example.test:8080/p"},
    {"example.test", Scheme::HTTP, "example.test", 80, "/", "", "http://example.test"},
    // A misspelt or unknown scheme gives https on 443; "HTTP" with blanks around it gives http.
    {"htps://h/x", Scheme::HTTPS, "h", 443, "/x", "", "https://h/x"},
    {"ftp://h", Scheme::HTTPS, "h", 443, "/", "", "https://h"},
    {" HTTP ://h", Scheme::HTTP, "h", 80, "/", "", "http://h"},
    // An authority without "/" gets the path "/", and the text then has no path at all.
    {"https://h:8443", Scheme::HTTPS, "h", 8443, "/", "", "https://h:8443"},
    {"http://h?x=1", Scheme::HTTP, "h", 80, "/", "?x=1", "http://h?x=1"},
    // A final "/" is kept; repeated slashes collapse.
    {"http://h/a/", Scheme::HTTP, "h", 80, "/a/", "", "http://h/a/"},
    {"http://h//a///b", Scheme::HTTP, "h", 80, "/a/b", "", "http://h/a/b"},
    // IPv6 literals keep their brackets; the colons inside are not the port's.
    {"http://[::1]:8080/x", Scheme::HTTP, "[::1]", 8080, "/x", "", "http://[::1]:8080/x"},
    {"https://[fe80::1]/x", Scheme::HTTPS, "[fe80::1]", 443, "/x", "", "https://[fe80::1]/x"},
    // A "[" without "]": the rest of the text is the authority; the port search then finds the first colon, with no
    // digits after it.
    {"http://[::1/x", Scheme::HTTP, "[::1/x", 0, "/x", "", "http://[::1/x:0/x"},
    // Ports: no digits give 0, more than 16 bits are cut, the digit run ends at the first non-digit.
    {"http://h:", Scheme::HTTP, "h", 0, "/", "", "http://h:0"},
    {"http://h:70000", Scheme::HTTP, "h", 4464, "/", "", "http://h:4464"},
    {"http://h:12ab/x", Scheme::HTTP, "h", 12, "/x", "", "http://h:12/x"},
    // A "?" or a "/" before the colon: no port.
    {"http://h/p?q:1", Scheme::HTTP, "h", 80, "/p", "?q:1", "http://h/p?q:1"},
    {"http://h/p:9", Scheme::HTTP, "h", 80, "/p:9", "", "http://h/p:9"},
    // The path is encoded when text is produced; ":" stays in a segment, a blank does not.
    {"https://h/a b/c:d", Scheme::HTTPS, "h", 443, "/a b/c:d", "", "https://h/a%20b/c:d"},
};

TEST(KivHttpUri, ParsesEveryPartAsTheSplitterFindsIt)
{
    for (const ParseCase& c : kParseCases)
    {
        SCOPED_TRACE(c.text);
        URI uri(c.text);
        EXPECT_EQ(uri.GetScheme(), c.scheme);
        EXPECT_EQ(uri.GetAuthority(), c.authority);
        EXPECT_EQ(uri.GetPort(), c.port);
        EXPECT_EQ(uri.GetPath(), c.path);
        EXPECT_EQ(uri.GetQueryString(), c.query);
        EXPECT_EQ(uri.GetURIString(true), c.uriString);
    }
}

TEST(KivHttpUri, AMissingClosingBracketIsLoggedByTheAuthorityAndThePortStep)
{
    CloudTest::ScopedCapturingLog log;
    URI uri("http://[::1/x");
    EXPECT_EQ(log->LinesContaining("Malformed uri: http://[::1/x").size(), 2u);
    EXPECT_EQ(log->LinesContaining("[ERROR]").size(), 2u);
}

TEST(KivHttpUri, AssigningParsesOverTheCurrentMembers)
{
    URI uri("http://h:8080/a?q=1");
    uri = "http://g/b";
    EXPECT_EQ(uri.GetAuthority(), "g");
    EXPECT_EQ(uri.GetPath(), "/b");
    EXPECT_EQ(uri.GetQueryString(), "?q=1"); // no "?" in the new text: the old query stays
    EXPECT_EQ(uri.GetPort(), 8080);          // no port in the new text: a non-default port stays

    uri = "https://k";
    EXPECT_EQ(uri.GetScheme(), Scheme::HTTPS);
    EXPECT_EQ(uri.GetPort(), 8080); // a scheme change moves only a default port
    uri = "http://k:80";
    uri = "https://k";
    EXPECT_EQ(uri.GetPort(), 443);
    uri = "http://k?z=2";
    EXPECT_EQ(uri.GetQueryString(), "?z=2");
    EXPECT_EQ(uri.GetPort(), 80);
}

TEST(KivHttpUri, PathEncodings)
{
    URI uri("https://h");
    uri.SetPath("/a:b@c/d e+f/");
    EXPECT_EQ(uri.GetPath(), "/a:b@c/d e+f/");
    EXPECT_EQ(uri.GetURLEncodedPath(), "/a%3Ab%40c/d%20e%2Bf/");
    EXPECT_EQ(uri.GetURLEncodedPathRFC3986(), "/a:b@c/d%20e%2Bf/");
    EXPECT_EQ(uri.GetURIString(false), "https://h/a:b@c/d%20e%2Bf/");

    uri.AddPathSegments("g/h");
    EXPECT_EQ(uri.GetPath(), "/a:b@c/d e+f/g/h");
    uri.SetPath("");
    EXPECT_EQ(uri.GetPath(), "/");
    EXPECT_TRUE(uri.GetPathSegments().empty());

    EXPECT_EQ(Kiv::Http::urlEncodeSegment("$&,=:@+!*'();", false), "$&,=:@%2B%21%2A%27%28%29%3B");
    EXPECT_EQ(Kiv::Http::urlEncodeSegment("$&,=:@", true), "%24%26%2C%3D%3A%40");
    EXPECT_EQ(Kiv::Http::urlEncodeSegment(std::string("a\0b", 3), false), "a%00b");
}

// Python's quote with the two safe sets is the oracle for every byte but NUL (the strict encoder works on C strings)
// and for a few longer texts.
TEST(KivHttpUri, BothEncodersAgreeWithPythonsQuote)
{
    std::vector<std::string> inputs;
    for (int byte = 1; byte < 256; ++byte)
        inputs.emplace_back(1, static_cast<char>(byte));
    inputs.push_back("plain-Text_1.2~3");
    inputs.push_back("a b/c?d#e%f");
    inputs.push_back("\xc3\xa9t\xc3\xa9 \xe2\x82\xac");

    CloudTest::TemporaryDirectory directory;
    std::string inputPath = (directory.Path() / "inputs.hex").string();
    {
        std::ofstream input(inputPath);
        for (const std::string& text : inputs)
            input << CloudTest::ToHex(reinterpret_cast<const uint8_t*>(text.data()), text.size()) << "\n";
    }
    CloudTest::CommandResult quoted =
        CloudTest::RunCommand(std::string(CloudTest::Python3()) + " " +
                              CloudTest::TestScript("kiv-sdk-core/python/url_quote.py") + " < " + inputPath);
    ASSERT_EQ(quoted.exitCode, 0) << quoted.output;

    std::istringstream lines(quoted.output);
    size_t index = 0;
    for (std::string line; std::getline(lines, line); ++index)
    {
        ASSERT_LT(index, inputs.size());
        SCOPED_TRACE(line);
        size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        EXPECT_EQ(Kiv::Http::urlEncodeSegment(inputs[index], true), line.substr(0, tab));
        EXPECT_EQ(Kiv::Http::urlEncodeSegment(inputs[index], false), line.substr(tab + 1));
    }
    EXPECT_EQ(index, inputs.size());
}

struct QueryCase
{
    const char* query;
    bool decode;
    std::vector<std::pair<std::string, std::string>> parameters; // in collection order
    const char* canonical;                                       // after CanonicalizeQueryString
};

const QueryCase kQueryCases[] = {
    {"", true, {}, ""},
    {"?", true, {}, "?"},
    // Empty pairs between "&" are entries of empty name and value.
    {"?&&", true, {{"", ""}, {"", ""}}, "?&&"},
    {"?a=1&&b=2", true, {{"", ""}, {"a", "1"}, {"b", "2"}}, "?=&a=1&b=2"},
    // A pair without "=" has its text as name and value; a query without any "=" is left as it is.
    {"?a", true, {{"a", "a"}}, "?a"},
    {"?b&a", true, {{"a", "a"}, {"b", "b"}}, "?b&a"},
    {"?a=1&b", true, {{"a", "1"}, {"b", "b"}}, "?a=1&b=b"},
    // Values of one name are ordered by value, whatever the order they came in.
    {"?b=2&a=3&a=1&a=2", true, {{"a", "1"}, {"a", "2"}, {"a", "3"}, {"b", "2"}}, "?a=1&a=2&a=3&b=2"},
    // Decoding is for the collection only; the canonical query keeps the text as found.
    {"?a%20b=c+d&e=%2F", true, {{"a b", "c d"}, {"e", "/"}}, "?a%20b=c+d&e=%2F"},
    {"?a%20b=c+d", false, {{"a%20b", "c+d"}}, "?a%20b=c+d"},
    // Only the first "=" splits a pair.
    {"?k=v=w", true, {{"k", "v=w"}}, "?k=v=w"},
};

TEST(KivHttpUri, QueryParametersAndTheCanonicalQuery)
{
    for (const QueryCase& c : kQueryCases)
    {
        SCOPED_TRACE(c.query);
        URI uri("https://h/p");
        uri.SetQueryString(c.query);
        Kiv::Http::QueryStringParameterCollection parameters = uri.GetQueryStringParameters(c.decode);
        std::vector<std::pair<std::string, std::string>> found(parameters.begin(), parameters.end());
        EXPECT_EQ(found, c.parameters);
        uri.CanonicalizeQueryString();
        EXPECT_EQ(uri.GetQueryString(), c.canonical);
    }
}

TEST(KivHttpUri, AddingAndSettingQueryStrings)
{
    URI uri("https://h/p");
    uri.AddQueryStringParameter("n m", "a b/c");
    uri.AddQueryStringParameter("n m", "x");
    EXPECT_EQ(uri.GetQueryString(), "?n%20m=a%20b%2Fc&n%20m=x");
    uri.SetQueryString("x=1");
    EXPECT_EQ(uri.GetQueryString(), "?x=1");
    uri.SetQueryString("?y=2");
    EXPECT_EQ(uri.GetQueryString(), "?y=2");
    uri.SetQueryString("");
    EXPECT_EQ(uri.GetQueryString(), "");
    EXPECT_EQ(uri.GetURIString(true), "https://h/p");
}

TEST(KivHttpUri, SchemeTextsAndPortsFollowTheScheme)
{
    EXPECT_STREQ(Kiv::Http::SchemeMapper::ToString(Scheme::HTTPS), "https");
    EXPECT_STREQ(Kiv::Http::SchemeMapper::ToString(Scheme::HTTP), "http");
    EXPECT_STREQ(Kiv::Http::SchemeMapper::ToString(static_cast<Scheme>(7)), "http");
    EXPECT_EQ(Kiv::Http::SchemeMapper::FromString("  HtTp\t"), Scheme::HTTP);
    EXPECT_EQ(Kiv::Http::SchemeMapper::FromString(""), Scheme::HTTPS);
    EXPECT_EQ(Kiv::Http::SchemeMapper::FromString(nullptr), Scheme::HTTPS);

    URI uri;
    EXPECT_EQ(uri.GetScheme(), Scheme::HTTP);
    EXPECT_EQ(uri.GetPort(), 80);
    uri.SetScheme(Scheme::HTTPS);
    EXPECT_EQ(uri.GetPort(), 443);
    uri.SetPort(0);
    uri.SetScheme(Scheme::HTTP);
    EXPECT_EQ(uri.GetPort(), 80);
    uri.SetPort(9000);
    uri.SetScheme(Scheme::HTTPS);
    EXPECT_EQ(uri.GetPort(), 9000);
}

// The two process-wide switches, set back to the system's setting (both off) after each test.
class KivHttpUriSwitches : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Kiv::Http::SetPreservePathSeparators(false);
        Kiv::Http::SetCompliantRfc3986Encoding(false);
    }
};

TEST_F(KivHttpUriSwitches, PreservedSeparatorsKeepEmptySegments)
{
    Kiv::Http::SetPreservePathSeparators(true);
    URI uri("http://h//a///b/");
    EXPECT_EQ(uri.GetPathSegments(), (std::vector<std::string>{"", "a", "", "", "b"}));
    EXPECT_EQ(uri.GetPath(), "//a///b/");
    // A path appended to one that ended in "/" keeps the doubled slash.
    URI appended("http://h/a/");
    appended.AddPathSegments("/b");
    EXPECT_EQ(appended.GetPath(), "/a//b");
}

TEST_F(KivHttpUriSwitches, CompliantEncodingMakesSegmentsStrict)
{
    Kiv::Http::SetCompliantRfc3986Encoding(true);
    EXPECT_EQ(Kiv::Http::urlEncodeSegment(":@", false), "%3A%40");
    EXPECT_EQ(URI("https://h/a:b").GetURIString(false), "https://h/a%3Ab");
}
} // namespace
