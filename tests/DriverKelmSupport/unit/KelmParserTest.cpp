// The redirect request parser over string streams: the one accepted request shape, every refusal with its place in
// the request, the fields it keeps, and a parser that is never reset between requests.
#include "DriverKelmSupport/Http/Parser.h"

#include "Support/SupportTestDoubles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kelm_parser_test
{
using Ovrin::DriverKelmSupport::Parser;

/// A request of the accepted shape with the body and its Content-Length, the given header lines between.
std::string Post(const std::string& in_body, const std::string& in_extraHeaders = "")
{
    // The length is counted from in_body, so a case can change the body without touching the
    // header. Lines in in_extraHeaders land after Content-Length and before the blank line, and
    // each must bring its own CR LF or it would swallow that blank line. The request line is 23
    // characters long, which the case with substr(23) relies on to swap in its own.
    return "POST /zelvane/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           std::to_string(in_body.size()) + "\r\n" + in_extraHeaders + "\r\n" + in_body;
}

TEST(KelmParser, RequestsAndTheirResults)
{
    // This is 18 bytes: 8 for code=abc, 1 for the & and 9 for state=xyz. The cases that write
    // their headers by hand repeat it as Content-Length: 18, so a change here must change them
    // too.
    const std::string form = "code=abc&state=xyz";
    const struct
    {
        std::string request;
        // 0 is a complete request, 1 a refusal or a stream that ends too early, and 2 a stream
        // with nothing in it.
        int result;
        // The code comes back only if the state was kept as well. In code=abc&noequals&state=xyz
        // the parser stops before the state, so the result is empty, while code=abc&state=xyz&
        // fails after both fields were stored and still yields abc.
        std::string code; // RetrieveAuthCode("xyz")
        std::string saml;
        const char* pins;
    } cases[] = {
        {Post(form), 0, "abc", "", "the accepted shape"},
        {Post("SAMLResponse=PHNhbWw%2B%0A+x&RelayState=r"), 0, "", "PHNhbWw%2B%0A+x", "the field as sent, encoded"},
        {Post("code=abc&state=other"), 0, "", "", "another state keeps no code"},
        {Post("code=abc"), 0, "", "", "no state at all"},
        {Post("a=1&a=2&code=x&code=y&state=xyz"), 0, "x", "", "the first of a name stays"},
        {Post("code=a=b&state=xyz"), 0, "a=b", "", "a value may hold ="},
        {Post("code=&state=xyz"), 0, "", "", "an empty code"},
        {Post("code=abc&noequals&state=xyz"), 1, "", "", "a field without ="},
        {Post("code=abc&state=xyz&"), 1, "abc", "", "a body ending in &: the fields before it stay"},
        {"POST /zelvane HTTP/1.1\r\n", 1, "", "", "the path without its final /"},
        {"post /zelvane/ HTTP/1.1\r\n", 1, "", "", "the method in lower case"},
        {"POST /zelvane/?code=abc HTTP/1.1\r\n", 1, "", "", "a query string"},
        {"POST /zelvane/ HTTP/1.0\r\n", 1, "", "", "another version"},
        {"POST  /zelvane/\tHTTP/1.1 " + Post(form).substr(23), 0, "abc", "", "blanks of any kind between the words"},
        {"GET /zelvane/ HTTP/1.1\r\nHost: x\r\n\r\n", 1, "", "", "a GET"},
        {Post(form, "Content-Length: 3\r\n"), 0, "abc", "", "two Content-Length headers: the first counts"},
        {"POST /zelvane/ HTTP/1.1\r\nContent-Length: 18\r\n\r\n" + form, 1, "", "", "no Content-Type"},
        {"POST /zelvane/ HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n" + form, 1, "", "",
         "no Content-Length"},
        {"POST /zelvane/ HTTP/1.1\r\ncontent-type: application/x-www-form-urlencoded\r\nContent-Length: 18\r\n\r\n" +
             form,
         1, "", "", "header names are compared with their case"},
        {"POST /zelvane/ HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded; charset=utf-8\r\n"
         "Content-Length: 18\r\n\r\n" +
             form,
         1, "", "", "a charset parameter (blanks removed) fails the exact type"},
        {"POST /zelvane/ HTTP/1.1\r\nContent-Type:  application/x-www-form-urlencoded \r\nContent-Length: 1 8\r\n\r\n" +
             form,
         0, "abc", "", "white space in values is removed"},
        {"POST /zelvane/ HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 018\r\n\r\n" +
             form,
         1, "", "", "a length written otherwise"},
        {Post(form) + "\r\n", 1, "", "", "the body line is its bytes up to LF: a trailing CR changes its length"},
        {Post(form) + "\nanything", 0, "abc", "", "lines after the body are ignored"},
        {"POST /zelvane/ HTTP/1.1\nContent-Type: application/x-www-form-urlencoded\nContent-Length: 18\n\n" + form, 1,
         "", "", "bare LF line ends fail at the line after the last header"},
        {"POST /zelvane/ HTTP/1.1\r\nNoColonHere\r\n", 1, "", "", "a header line without :"},
        {Post(form, "X: " + std::string(8105, 'a') + "\r\n"), 0, "abc", "", "8192 bytes of header lines pass"},
        {Post(form, "X: " + std::string(8106, 'a') + "\r\n"), 1, "", "", "8193 do not"},
        {"POST /zelvane/ HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n", 1, "", "",
         "a stream that ends after the headers"},
        {"", 2, "", "", "an empty stream"},
    };
    for (const auto& c : cases)
    {
        // Each case needs its own parser, because one that has read a request carries its state
        // into the next.
        Parser parser(nullptr);
        std::istringstream stream(c.request);
        EXPECT_EQ(c.result, parser.Parse(stream)) << c.pins;
        // The fields are compared after a refusal too, so IsFinished is what tells a caller
        // whether they come from a complete request.
        EXPECT_EQ(0 == c.result, parser.IsFinished()) << c.pins;
        EXPECT_EQ(c.code, parser.RetrieveAuthCode("xyz")) << c.pins;
        EXPECT_EQ(c.saml, parser.RetrieveSamlResponse()) << c.pins;
    }
}

TEST(KelmParser, NothingIsResetBetweenRequests)
{
    Parser parser(nullptr);
    // There is no blank line, so this stream is well formed as far as it goes, and the parser is
    // left waiting for another header.
    std::istringstream partial("POST /zelvane/ HTTP/1.1\r\nHost: x\r\n");
    EXPECT_EQ(1, parser.Parse(partial));
    std::istringstream complete(Post("code=abc&state=xyz"));
    EXPECT_EQ(1, parser.Parse(complete)) << "a request that stopped among its headers leaves the next request line "
                                            "to be read as a header line, which has no colon";
    EXPECT_EQ("", parser.RetrieveAuthCode("xyz"));

    Parser finished(nullptr);
    std::istringstream first(Post("code=abc&state=xyz"));
    ASSERT_EQ(0, finished.Parse(first));
    // A fresh parser answers 2 to the same empty stream.
    std::istringstream empty("");
    EXPECT_EQ(0, finished.Parse(empty)) << "once finished, even an empty stream reports a complete request";
    std::istringstream second(Post("code=new&state=xyz"));
    EXPECT_EQ(0, finished.Parse(second));
    EXPECT_EQ("abc", finished.RetrieveAuthCode("xyz")) << "lines after the finish are ignored";
}

TEST(KelmParser, TheDebugLogHoldsNoCookieAuthorizationOrBody)
{
    // The recorder takes debug lines, the level at which the request is logged line by line.
    OvrinTest::RecordingLogger log(Ovrin::Support::LOG_DEBUG);
    Parser parser(&log);
    std::istringstream stream(Post("code=SECRET-CODE&state=xyz", "Cookie: sid=COOKIE-VALUE\r\nAuthorization: Basic "
                                                                 "AUTH-VALUE\r\nSet-Cookie: s=SET-VALUE\r\n"));
    // The request has to be accepted, otherwise the body might never have been read and its
    // absence from the log would prove nothing.
    ASSERT_EQ(0, parser.Parse(stream));
    std::string logged;
    for (const std::string& line : log.lines)
        logged += line + "\n";
    EXPECT_NE(std::string::npos, logged.find("request line: POST /zelvane/ HTTP/1.1")) << logged;
    // Header lines are logged under the same "request line: " prefix. The name stays readable and
    // the whole value is masked, sid= included.
    EXPECT_NE(std::string::npos, logged.find("request line: Cookie: *****")) << logged;
    for (const char* secret : {"COOKIE-VALUE", "AUTH-VALUE", "SET-VALUE", "SECRET-CODE"})
        EXPECT_EQ(std::string::npos, logged.find(secret)) << secret;

    // A provider that answers with a GET sends the code in the query: the line is refused, and logged without it.
    OvrinTest::RecordingLogger getLog(Ovrin::Support::LOG_DEBUG);
    Parser getParser(&getLog);
    std::istringstream get("GET /zelvane/?code=QUERY-CODE&state=xyz HTTP/1.1\r\nHost: localhost\r\n\r\n");
    EXPECT_EQ(1, getParser.Parse(get));
    // The check below indexes the first line, so an empty log must stop the test here.
    ASSERT_FALSE(getLog.lines.empty());
    // Only the text between the ? and the blank before HTTP/1.1 is masked, so the log still shows
    // the method and path that were refused.
    EXPECT_NE(std::string::npos, getLog.lines[0].find("request line: GET /zelvane/?***** HTTP/1.1")) << getLog.lines[0];
    for (const std::string& line : getLog.lines)
        EXPECT_EQ(std::string::npos, line.find("QUERY-CODE")) << line;
}
} // namespace kelm_parser_test
