// The HTTP client's static helpers: the form and JSON bodies exactly as identity providers read them, and the status
// check with its trace line (credentials masked, body cut short).
#include "DriverKelmSupport/Http/KelmHttpClient.h"

#include "KelmTestSupport.h"
#include "Support/SupportTestDoubles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kelm_http_client_test
{
using Ovrin::DriverKelmSupport::HttpResponse;
using Ovrin::DriverKelmSupport::KelmHttpClient;

TEST(KelmHttpClientBodies, FormBodiesAreEncodedInKeyOrderWithPlusForSpace)
{
    const struct
    {
        std::map<std::string, std::string> entries;
        std::string body;
        const char* pins;
    } cases[] = {
        {{{"b", "x y"}, {"a", "1+1"}}, "a=1%2B1&b=x+y", "key order, + encoded, space as +"},
        {{{"only", "one"}}, "only=one", "one entry: no &"},
        {{}, "", "no entries: empty"},
        {{{"v", "100% +"}}, "v=100%25+%2B", "a % stays encoded, only encoded spaces change"},
        {{{"user name", "a&b=c"}}, "user+name=a%26b%3Dc", "keys are encoded alike; & and = inside values"},
        {{{"k", "-._~AZaz09"}}, "k=-._~AZaz09", "the unreserved characters stay"},
        {{{"k", "\xC3\xA9/\n"}}, "k=%C3%A9%2F%0A", "bytes above 0x7F and controls, upper-case hex"},
        {{{"B", "1"}, {"a", "2"}}, "B=1&a=2", "byte order: capitals first"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.body, KelmHttpClient::CreateHttpFormRequestBody(c.entries)) << c.pins;
}

TEST(KelmHttpClientBodies, JsonBodiesHoldStringsOnly)
{
    EXPECT_EQ("{\n}\n", KelmHttpClient::CreateHttpJsonRequestBody({}));
    EXPECT_EQ("{\n\t\"a\":\t\"1\",\n\t\"b\":\t\"true\",\n\t\"c\":\t\"say \\\"hi\\\"\"\n}",
              KelmHttpClient::CreateHttpJsonRequestBody({{"c", "say \"hi\""}, {"b", "true"}, {"a", "1"}}))
        << "numbers and booleans stay strings, in key order (the SDK's writer ends an object with \"}\")";
}

TEST(KelmHttpClientStatus, EveryStatusButTwoHundredFailsWithTheCallersText)
{
    for (std::uint16_t status : {200, 201, 204, 302, 401, 500})
    {
        HttpResponse response;
        response.m_responseCode = status;
        EXPECT_EQ(200 == status ? "<no error>" : "Sign-in failed. Response code: " + std::to_string(status),
                  KelmTest::ConnectionErrorOf(
                      [&] { KelmHttpClient::CheckHttpResponseStatus(nullptr, response, "Sign-in failed."); }))
            << status;
    }
}

TEST(KelmHttpClientStatus, TheTraceLineMasksCredentialsAndCutsTheBody)
{
    HttpResponse response;
    response.m_responseCode = 401;
    response.m_clientErrorType = 100;
    response.m_responseHeader = "HTTP/1.1 401 Unauthorized\r\nSet-Cookie: sid=COOKIE-VALUE; Path=/\r\n"
                                "Authorization: Bearer AUTH-VALUE\r\nCookie: c=REQUEST-COOKIE\r\n"
                                "Content-Type: text/html\r\n\r\n";
    response.m_responseBody = "<html>" + std::string(5000, 'x') + "TAIL-OF-BODY</html>";

    OvrinTest::RecordingLogger quiet(Ovrin::Support::LOG_DEBUG);
    EXPECT_NE("<no error>",
              KelmTest::ConnectionErrorOf([&] { KelmHttpClient::CheckHttpResponseStatus(&quiet, response, "x"); }));
    EXPECT_TRUE(quiet.lines.empty()) << "only at trace level";

    OvrinTest::RecordingLogger log(Ovrin::Support::LOG_TRACE);
    EXPECT_EQ(
        "Login failed. Response code: 401",
        KelmTest::ConnectionErrorOf([&] { KelmHttpClient::CheckHttpResponseStatus(&log, response, "Login failed."); }));
    ASSERT_EQ(1u, log.lines.size());
    const std::string& line = log.lines[0];
    EXPECT_EQ(0u, line.find("TRACE: Response code: 401\nClientErrorType: 100\nClientErrorMessage: \nReponse header: "
                            "HTTP/1.1 401 Unauthorized\r\nSet-Cookie: *****\r\nAuthorization: *****\r\n"
                            "Cookie: *****\r\nContent-Type: text/html\r\n\r\n\nReponse body: <html>xxx"))
        << line;
    for (const char* secret : {"COOKIE-VALUE", "AUTH-VALUE", "REQUEST-COOKIE", "TAIL-OF-BODY"})
        EXPECT_EQ(std::string::npos, line.find(secret)) << secret;
    EXPECT_NE(std::string::npos, line.find("... (5025 bytes)"));
    EXPECT_LT(line.size(), 600u);
}
} // namespace kelm_http_client_test
