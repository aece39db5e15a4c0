// Runtime strings, the URI parser and builder, query parameters, percent-coding and the IP host tests.
#include "CursorText.h"
#include "TestAllocator.h"

#include "TestPaths.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/host_utils.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-common/uri.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
KIV_STATIC_STRING_FROM_LITERAL(s_constant, "constant");

struct Parsed
{
    int result;
    int error;
    std::string scheme, authority, user, password, host, path, query, pathAndQuery;
    uint32_t port;
};

Parsed parse(const std::string& text)
{
    kiv_uri uri;
    kiv_byte_cursor in = cursorOf(text);
    kiv_reset_error();
    Parsed p{};
    p.result = kiv_uri_init_parse(&uri, kiv_default_allocator(), &in);
    p.error = kiv_last_error();
    p.scheme = textOf(*kiv_uri_scheme(&uri));
    p.authority = textOf(*kiv_uri_authority(&uri));
    p.user = textOf(uri.user);
    p.password = textOf(uri.password);
    p.host = textOf(*kiv_uri_host_name(&uri));
    p.path = textOf(*kiv_uri_path(&uri));
    p.query = textOf(*kiv_uri_query_string(&uri));
    p.pathAndQuery = textOf(uri.path_and_query);
    p.port = uri.port;
    kiv_uri_clean_up(&uri);
    return p;
}

std::vector<std::pair<std::string, std::string>> params(const std::string& query)
{
    kiv_array_list list;
    kiv_array_list_init_dynamic(&list, kiv_default_allocator(), 0, sizeof(kiv_uri_param));
    EXPECT_EQ(kiv_query_string_params(cursorOf(query), &list), KIV_OP_SUCCESS);
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = 0; i < kiv_array_list_length(&list); ++i)
    {
        kiv_uri_param param;
        kiv_array_list_get_at(&list, &param, i);
        out.emplace_back(textOf(param.key), textOf(param.value));
    }
    kiv_array_list_clean_up(&list);
    return out;
}

TEST(RuntimeString, ConstantsAreNeverCopiedOrReleased)
{
    TestAllocator allocator;
    kiv_string* clone = kiv_string_clone_or_reuse(allocator.get(), s_constant);
    EXPECT_EQ(clone, s_constant);
    kiv_string_destroy(clone);
    // A constant's bytes are read-only: secure destruction leaves them alone instead of writing them.
    kiv_string_destroy_secure(const_cast<kiv_string*>(s_constant));
    EXPECT_STREQ(kiv_string_c_str(s_constant), "constant");
    EXPECT_TRUE(allocator.acquired.empty());

    kiv_byte_cursor text = kiv_byte_cursor_from_c_str("abc");
    kiv_string* copy = kiv_string_new_from_cursor(allocator.get(), &text);
    EXPECT_EQ(allocator.acquired.size(), 1u); // header, bytes and NUL in one allocation
    EXPECT_EQ(copy->len, 3u);
    EXPECT_STREQ(kiv_string_c_str(copy), "abc");
    kiv_string* second = kiv_string_clone_or_reuse(allocator.get(), copy);
    EXPECT_NE(second, copy);
    EXPECT_TRUE(kiv_string_eq(second, copy));
    EXPECT_FALSE(kiv_string_eq(second, nullptr));
    EXPECT_FALSE(kiv_string_eq(s_constant, copy));
    EXPECT_TRUE(kiv_string_eq(nullptr, nullptr));
    EXPECT_EQ(textOf(kiv_byte_cursor_from_string(second)), "abc");
    kiv_string_destroy(second);
    kiv_string_destroy_secure(copy);
    kiv_string_destroy(nullptr);
    EXPECT_EQ(allocator.outstanding, 0u);
}

TEST(RuntimeUri, ParsesEveryPart)
{
    Parsed p = parse("https://user:pw@[fe80::1%25en0]:8443/a/b?x=1&y");
    EXPECT_EQ(p.result, KIV_OP_SUCCESS);
    EXPECT_EQ(p.scheme, "https");
    EXPECT_EQ(p.authority, "user:pw@[fe80::1%25en0]:8443");
    EXPECT_EQ(p.user, "user");
    EXPECT_EQ(p.password, "pw");
    EXPECT_EQ(p.host, "fe80::1%25en0"); // without brackets
    EXPECT_EQ(p.port, 8443u);
    EXPECT_EQ(p.path, "/a/b");
    EXPECT_EQ(p.query, "x=1&y");
    EXPECT_EQ(p.pathAndQuery, "/a/b?x=1&y");
    EXPECT_EQ(params(p.query), (std::vector<std::pair<std::string, std::string>>{{"x", "1"}, {"y", ""}}));
}

TEST(RuntimeUri, EdgeCasesOfSchemeAuthorityAndPort)
{
    struct Case
    {
        std::string text;
        int result;
        std::string scheme, host, path, query, pathAndQuery;
        uint32_t port;
    } cases[] = {
        {"example.com:80", 0, "", "example.com", "", "", "", 80},           // the colon is not followed by a slash
        {"example.com:", 0, "", "example.com", "", "", "", 0},              // a bare colon: port 0
        {"example.com?q", 0, "", "example.com", "", "q", "?q", 0},          // no path: path-and-query from the "?"
        {"example.com?a=/b", 0, "", "example.com", "", "a=/b", "?a=/b", 0}, // a "/" inside the query stays there
        {"h:4294967295", 0, "", "h", "", "", "", 4294967295u},              // the largest port (32 bits)
        {"http://h/p?", 0, "http", "h", "/p", "", "/p?", 0},                // an empty query string
        {"http://user@h", 0, "http", "h", "", "", "", 0},                   // user information without a path
        {"[::1]", 0, "", "::1", "", "", "", 0},                             // a bracketed host without port
        {"h:4294967296", -1, "", "", "", "", "", 0},                        // a port above 32 bits
        {"h:8o", -1, "", "", "", "", "", 0},                                // a port of letters
        {"http:/h", -1, "", "", "", "", "", 0},                             // a colon and a single slash
        {"http://", -1, "", "", "", "", "", 0},                             // nothing after the scheme
        {"", -1, "", "", "", "", "", 0},                                    // empty text
        {"[::1:80", -1, "", "", "", "", "", 0},                             // a bracket that never closes
    };
    for (const Case& c : cases)
    {
        Parsed p = parse(c.text);
        EXPECT_EQ(p.result, c.result) << c.text;
        EXPECT_EQ(p.error, c.result == 0 ? 0 : KIV_ERROR_MALFORMED_INPUT_STRING) << c.text;
        EXPECT_EQ(p.scheme, c.scheme) << c.text;
        EXPECT_EQ(p.host, c.host) << c.text;
        EXPECT_EQ(p.path, c.path) << c.text;
        EXPECT_EQ(p.query, c.query) << c.text;
        EXPECT_EQ(p.pathAndQuery, c.pathAndQuery) << c.text;
        EXPECT_EQ(p.port, c.port) << c.text;
    }
}

TEST(RuntimeUri, BuilderWritesTheTextWithoutEncoding)
{
    kiv_array_list list;
    kiv_array_list_init_dynamic(&list, kiv_default_allocator(), 2, sizeof(kiv_uri_param));
    kiv_uri_param a = {kiv_byte_cursor_from_c_str("a"), kiv_byte_cursor_from_c_str("1 2")};
    kiv_uri_param b = {kiv_byte_cursor_from_c_str("b"), kiv_byte_cursor_from_c_str("")};
    kiv_array_list_push_back(&list, &a);
    kiv_array_list_push_back(&list, &b);
    kiv_uri_builder_options options = {};
    options.scheme = kiv_byte_cursor_from_c_str("https");
    options.host_name = kiv_byte_cursor_from_c_str("example.com");
    options.port = 4294967295u;
    options.path = kiv_byte_cursor_from_c_str("/p");
    options.query_params = &list;
    kiv_uri uri;
    ASSERT_EQ(kiv_uri_init_from_builder_options(&uri, kiv_default_allocator(), &options), KIV_OP_SUCCESS);
    EXPECT_EQ(textOf(uri.uri_str), "https://example.com:4294967295/p?a=1 2&b=");
    EXPECT_LE(uri.uri_str.len, uri.uri_str.capacity);

    kiv_uri_param param = {};
    std::vector<std::string> walked;
    while (kiv_uri_query_string_next_param(&uri, &param))
        walked.push_back(textOf(param.key) + "|" + textOf(param.value));
    EXPECT_EQ(walked, (std::vector<std::string>{"a|1 2", "b|"}));
    kiv_uri_clean_up(&uri);

    options.query_string = kiv_byte_cursor_from_c_str("x=1");
    kiv_reset_error();
    EXPECT_EQ(kiv_uri_init_from_builder_options(&uri, kiv_default_allocator(), &options), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT); // parameters and a query string together
    options.query_params = nullptr;
    ASSERT_EQ(kiv_uri_init_from_builder_options(&uri, kiv_default_allocator(), &options), KIV_OP_SUCCESS);
    EXPECT_EQ(textOf(uri.uri_str), "https://example.com:4294967295/p?x=1");
    kiv_uri_clean_up(&uri);
    kiv_array_list_clean_up(&list);
}

TEST(RuntimeUri, QueryParametersSkipEmptyPieces)
{
    using Params = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(params("a=1&&b=2"), (Params{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(params("a"), (Params{{"a", ""}}));
    EXPECT_EQ(params("=v&k=a=b"), (Params{{"", "v"}, {"k", "a=b"}}));
    EXPECT_EQ(params(""), Params{});
}

TEST(RuntimeUri, EncodersMatchPythonQuoteForEveryByte)
{
    std::ifstream golden(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/kiv-c-common/golden/percent_encoding.txt"));
    std::string line, pathForm, paramForm;
    while (std::getline(golden, line))
        if (!line.empty() && line[0] != '#')
            (pathForm.empty() ? pathForm : paramForm) = line;
    ASSERT_FALSE(paramForm.empty()) << "kiv-c-common/golden/percent_encoding.txt";

    std::string every;
    for (int b = 0; b < 256; ++b)
        every.push_back(static_cast<char>(b));
    kiv_byte_cursor in = cursorOf(every);
    kiv_byte_buf path, param;
    kiv_byte_buf_init(&path, kiv_default_allocator(), 0);
    kiv_byte_buf_init(&param, kiv_default_allocator(), 0);
    ASSERT_EQ(kiv_byte_buf_append_encoding_uri_path(&path, &in), KIV_OP_SUCCESS);
    ASSERT_EQ(kiv_byte_buf_append_encoding_uri_param(&param, &in), KIV_OP_SUCCESS);
    EXPECT_EQ(textOf(path), pathForm);
    EXPECT_EQ(textOf(param), paramForm);
    kiv_byte_buf_clean_up(&path);
    kiv_byte_buf_clean_up(&param);

    kiv_byte_buf out;
    kiv_byte_buf_init(&out, kiv_default_allocator(), 0);
    kiv_byte_cursor sample = kiv_byte_cursor_from_c_str("a b/~");
    kiv_byte_buf_append_encoding_uri_path(&out, &sample);
    EXPECT_EQ(textOf(out), "a%20b/~");
    kiv_byte_buf_reset(&out, false);
    kiv_byte_buf_append_encoding_uri_param(&out, &sample);
    EXPECT_EQ(textOf(out), "a%20b%2F~");
    kiv_byte_buf_clean_up(&out);
}

TEST(RuntimeUri, DecoderNeedsTwoHexDigitsAndKeepsPlus)
{
    struct Case
    {
        std::string text;
        int result;
        std::string decoded; // what is in the buffer afterwards
    } cases[] = {
        {"%41%6f", 0, "Ao"},                // hex digits of either case
        {"a+b", 0, "a+b"},                  // "+" is not a space here
        {"x%G1", -1, "x"},                  // not hex: what was decoded stays
        {"%4", -1, ""},                     // one digit
        {"%", -1, ""},                      // none
        {"%00z", 0, std::string("\0z", 2)}, // a NUL byte
    };
    for (const Case& c : cases)
    {
        kiv_byte_buf out;
        kiv_byte_buf_init(&out, kiv_default_allocator(), 0);
        kiv_byte_cursor in = cursorOf(c.text);
        kiv_reset_error();
        EXPECT_EQ(kiv_byte_buf_append_decoding_uri(&out, &in), c.result) << c.text;
        EXPECT_EQ(kiv_last_error(), c.result == 0 ? 0 : KIV_ERROR_MALFORMED_INPUT_STRING) << c.text;
        EXPECT_EQ(textOf(out), c.decoded) << c.text;
        kiv_byte_buf_clean_up(&out);
    }
}

TEST(RuntimeHostUtils, IpTables)
{
    struct Case
    {
        std::string host;
        bool ipv4;
        bool ipv6;        // not URI-encoded
        bool ipv6Encoded; // URI-encoded zone
    } cases[] = {
        {"192.168.0.1", true, false, false},        // dotted quad
        {"001.002.003.004", true, false, false},    // leading zeros
        {"256.1.1.1", false, false, false},         // above 255
        {"1.2.3", false, false, false},             // three numbers
        {"1.2.3.4a", false, false, false},          // something left over
        {"1234.1.1.1", false, false, false},        // four digits
        {"1111.222.333.4444", false, false, false}, // longer than 15 bytes
        {"::1", false, true, true},                 // loopback
        {"fe80::1%25en0", false, true, true},       // URI-encoded zone (as a plain zone: letters and digits)
        {"fe80::1%en0", false, true, false},        // plain zone
        {"fe80::1%25", false, true, false},         // "25" is a plain zone; encoded it needs a name
        {"fe80::1%", false, false, false},          // empty zone
        {"fe80::1%e-0", false, false, false},       // zone of letters and digits only
        {"1:2:3:4:5:6:7:8", false, true, true},     // eight full groups
        {"1:2:3:4:5:6:7:8:9", false, false, false}, // nine groups
        {"1:2:3:4:5:6:7", false, false, false},     // seven groups without "::"
        {"1:", false, false, false},                // ends in a single colon
        {"::", false, false, false},                // the bare "::"
        {"1::2::3", false, false, false},           // two "::"
        {"12345::1", false, false, false},          // a group of five digits
        {"g::1", false, false, false},              // not hex
        {"::ffff:1.2.3.4", false, false, false},    // dots are not hex digits
        {"", false, false, false},                  // empty
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(kiv_host_utils_is_ipv4(cursorOf(c.host)), c.ipv4) << c.host;
        EXPECT_EQ(kiv_host_utils_is_ipv6(cursorOf(c.host), false), c.ipv6) << c.host;
        EXPECT_EQ(kiv_host_utils_is_ipv6(cursorOf(c.host), true), c.ipv6Encoded) << c.host;
    }
}
} // namespace
