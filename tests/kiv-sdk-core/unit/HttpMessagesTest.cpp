// HTTP requests and responses: header rules, the host header, sizes, metrics, methods, response codes and the
// metric-name table.
#include "kiv-sdk-core/http/HttpResponseCode.h"
#include "kiv-sdk-core/http/HttpTypes.h"
#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"
#include "kiv-sdk-core/http/standard/StandardHttpResponse.h"
#include "kiv-sdk-core/monitoring/HttpClientMetrics.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include "kiv-sdk-core/CapturingLogSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace
{
using Kiv::Http::HttpMethod;
using Kiv::Http::HttpResponseCode;
using Kiv::Http::URI;
using Kiv::Http::Standard::StandardHttpRequest;
using Kiv::Http::Standard::StandardHttpResponse;

// The stream factory is installed here because a response built on this request takes its body
// stream from it; the response test that writes and reads a body depends on that.
std::shared_ptr<StandardHttpRequest> MakeRequest(const char* uri, HttpMethod method = HttpMethod::HTTP_GET)
{
    auto request = std::make_shared<StandardHttpRequest>(URI(uri), method);
    request->SetResponseStreamFactory(Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
    return request;
}

// Names are folded to lower case both when stored and when looked up, so the accessors accept any
// spelling. The collection from GetHeaders is a plain map keyed by the folded name, and a direct
// lookup in it has to use lower case.
TEST(KivHttpRequest, HeaderNamesAreLowerCasedAndValuesTrimmed)
{
    auto request = MakeRequest("https://h/p");
    // Blanks, tabs and line ends are stripped from both ends only. The two blanks inside the value
    // have to survive, which is why the expected text still contains them.
    request->SetHeaderValue("X-Mixed-Case", " \t value with  inner blanks \r\n");
    request->SetHeaderValue(std::string("Content-Type"), "text/plain");
    Kiv::Http::HeaderValueCollection headers = request->GetHeaders();
    EXPECT_EQ(headers.count("X-Mixed-Case"), 0u);
    EXPECT_EQ(headers.at("x-mixed-case"), "value with  inner blanks");
    EXPECT_EQ(request->GetHeaderValue("X-MIXED-CASE"), "value with  inner blanks");
    EXPECT_TRUE(request->HasHeader("CONTENT-TYPE"));

    // A third spelling reaches the same entry, so this overwrites the value and does not add a
    // second header.
    request->SetHeaderValue("x-MIXED-case", "replaced");
    EXPECT_EQ(request->GetHeaderValue("x-mixed-case"), "replaced");
    request->DeleteHeader("X-Mixed-CASE");
    EXPECT_FALSE(request->HasHeader("x-mixed-case"));
    request->DeleteHeader("never-set"); // nothing happens
    // The two left are content-type and host. The test never sets host; it is there from
    // construction, so any count of a request's headers has to include it.
    EXPECT_EQ(request->GetHeaders().size(), 2u);
}

TEST(KivHttpRequest, AMissingHeaderIsEmptyAndLoggedOnce)
{
    // The capture has to be in place before the lookup, because the error line is part of what the
    // test checks.
    CloudTest::ScopedCapturingLog log;
    auto request = MakeRequest("https://h/p");
    EXPECT_EQ(request->GetHeaderValue("X-Absent"), "");
    std::vector<std::string> lines = log->LinesContaining("[ERROR]");
    ASSERT_EQ(lines.size(), 1u);
    // The message carries the key as the caller spelled it, X-Absent, not the folded form used for
    // the lookup.
    EXPECT_NE(lines[0].find("Requested a header value for a missing header key: X-Absent"), std::string::npos);
    EXPECT_NE(lines[0].find("StandardHttpRequest"), std::string::npos);
}

TEST(KivHttpRequest, TheHostHeaderCarriesThePortUnlessItIsTheSchemesDefault)
{
    // Each row pairs a URI with the host header that construction derives from it. Port 443 is
    // left out for https but written for http, and 80 the other way round; an IPv6 literal keeps
    // its brackets so that the port's colon stays distinct.
    const struct
    {
        const char* uri;
        const char* host;
    } cases[] = {
        {"https://h.test/p", "h.test"},        {"https://h.test:8443/p", "h.test:8443"}, {"http://h.test/p", "h.test"},
        {"http://h.test:443/p", "h.test:443"}, // 443 is https's default, not http's
        {"https://h.test:80/p", "h.test:80"},  {"http://[::1]:8080", "[::1]:8080"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(MakeRequest(c.uri)->GetHeaderValue("host"), c.host);
    }
}

TEST(KivHttpRequest, SizeCountsHeaderNamesAndValuesOnly)
{
    auto request = MakeRequest("https://service.test/p");
    // "host" has 4 characters and "service.test" has 12, which gives the 16 expected again after
    // the body is added.
    EXPECT_EQ(request->GetSize(), 4u + std::string("service.test").size()); // the host header alone
    request->AddContentBody(std::make_shared<std::stringstream>("a body of some length"));
    EXPECT_EQ(request->GetSize(), 16u);
    request->SetHeaderValue("ab", "cde");
    // The new header adds 2 for its name and 3 for its value: 16 + 5 = 21. Separators and line
    // ends are not counted, so this is not the number of bytes sent.
    EXPECT_EQ(request->GetSize(), 21u);
    ASSERT_TRUE(request->GetContentBody());
    // A null body is accepted and removes the one set before.
    request->AddContentBody(nullptr);
    EXPECT_FALSE(request->GetContentBody());
}

// Adding a metric inserts only when the name is absent, so the 9 is dropped and 5 stays. Setting
// the collection replaces the whole map instead of merging into it.
TEST(KivHttpRequest, TheFirstValueOfAMetricStays)
{
    auto request = MakeRequest("https://h/p");
    request->AddRequestMetric("DnsLatency", 5);
    request->AddRequestMetric("DnsLatency", 9);
    request->AddRequestMetric("SslLatency", 7);
    EXPECT_EQ(request->GetRequestMetrics().at("DnsLatency"), 5);
    Kiv::Http::HttpClientMetricsCollection replacement{{"RequestLatency", 3}};
    request->SetRequestMetrics(replacement);
    // Equality with the one-entry map also proves that DnsLatency and SslLatency are gone.
    EXPECT_EQ(request->GetRequestMetrics(), replacement);
    request->SetRequestMetrics(request->GetRequestMetrics()); // its own map: unchanged
    EXPECT_EQ(request->GetRequestMetrics(), replacement);
}

// Checks the values a new request starts with, then the setters. A caller can tell "no hash
// chosen" by the empty name together with the null pointer.
TEST(KivHttpRequest, MembersTheSignerAndTheClientFill)
{
    auto request = MakeRequest("https://h/p", HttpMethod::HTTP_POST);
    EXPECT_EQ(request->GetMethod(), HttpMethod::HTTP_POST);
    EXPECT_FALSE(request->IsEventStreamRequest());
    EXPECT_EQ(request->GetSigningRegion(), "");
    EXPECT_EQ(request->GetResolvedRemoteHost(), "");
    EXPECT_EQ(request->GetRequestHash().first, "");
    EXPECT_FALSE(request->GetRequestHash().second);
    EXPECT_TRUE(request->GetResponseValidationHashes().empty());
    EXPECT_FALSE(request->GetServiceSpecificParameters());

    // Null hash objects are enough here, since only the names and the number of pairs are checked.
    request->SetRequestHash("crc32", nullptr);
    request->SetRequestHash("sha256", nullptr); // replaces the earlier pair
    EXPECT_EQ(request->GetRequestHash().first, "sha256");
    // Unlike the single request hash, validation hashes accumulate and keep the order in which
    // they were added.
    request->AddResponseValidationHash("crc32", nullptr);
    request->AddResponseValidationHash("sha1", nullptr);
    ASSERT_EQ(request->GetResponseValidationHashes().size(), 2u);
    EXPECT_EQ(request->GetResponseValidationHashes()[1].first, "sha1");

    // The URI is changed in place by query-parameter edits.
    request->GetUri().AddQueryStringParameter("a", "1");
    // A second GetUri call sees the parameter added through the first, so both reach the request's
    // own URI and not a copy.
    EXPECT_EQ(request->GetUri().GetURIString(true), "https://h/p?a=1");
}

TEST(KivHttpRequest, MethodVerbs)
{
    // The position of each verb is the numeric value of its enumerator, 0 to 8. Reordering either
    // side breaks the comparison in the loop.
    const char* const verbs[] = {"GET", "POST", "DELETE", "PUT", "HEAD", "PATCH", "CONNECT", "OPTIONS", "TRACE"};
    for (int value = 0; value < 9; ++value)
        EXPECT_STREQ(Kiv::Http::HttpMethodMapper::GetNameForHttpMethod(static_cast<HttpMethod>(value)), verbs[value]);
    // Outside the enumeration: "GET".
    EXPECT_STREQ(Kiv::Http::HttpMethodMapper::GetNameForHttpMethod(static_cast<HttpMethod>(12)), "GET");
    // A negative value must fall back as well, so a lookup by index would need a check at both
    // ends.
    EXPECT_STREQ(Kiv::Http::HttpMethodMapper::GetNameForHttpMethod(static_cast<HttpMethod>(-1)), "GET");
}

// The overload decides what a repeated header does. A temporary string goes to the moving form,
// which keeps an existing value; a named constant goes to the copying form, which overwrites it.
TEST(KivHttpResponse, MovedHeadersKeepTheFirstValueAndCopiedOnesTheLast)
{
    auto response = std::make_shared<StandardHttpResponse>(MakeRequest("https://h/p"));
    response->AddHeader("X-Repeated", std::string("first"));
    response->AddHeader("x-repeated", std::string("second"));
    EXPECT_EQ(response->GetHeader("X-REPEATED"), "first");
    // The string is a named constant so that the call below cannot pick the moving overload.
    const std::string third = "third";
    response->AddHeader("X-Repeated", third);
    EXPECT_EQ(response->GetHeader("x-repeated"), "third");
    EXPECT_TRUE(response->HasHeader("X-Repeated"));
    // Three additions under two spellings still leave one entry.
    EXPECT_EQ(response->GetHeaders().count("x-repeated"), 1u);

    response->SetContentType("application/json");
    response->SetContentType("text/xml"); // the copying form replaces
    EXPECT_EQ(response->GetContentType(), "text/xml");
}

TEST(KivHttpResponse, StatusClientErrorAndBody)
{
    CloudTest::ScopedCapturingLog log;
    auto request = MakeRequest("https://h/p");
    auto response = std::make_shared<StandardHttpResponse>(request);
    EXPECT_EQ(response->GetResponseCode(), HttpResponseCode::REQUEST_NOT_MADE);
    EXPECT_FALSE(response->HasClientError());
    // With no client error set, the type reads as -1, a value outside the real errors.
    EXPECT_EQ(static_cast<int>(response->GetClientErrorType()), -1);
    // Comparing addresses shows that the response refers to the very request it was given.
    EXPECT_EQ(&response->GetOriginatingRequest(), request.get());

    response->SetClientErrorType(Kiv::Client::CoreErrors::NETWORK_CONNECTION);
    response->SetClientErrorMessage("curlCode: 7, refused");
    EXPECT_TRUE(response->HasClientError());
    EXPECT_EQ(response->GetClientErrorType(), Kiv::Client::CoreErrors::NETWORK_CONNECTION);
    EXPECT_EQ(response->GetClientErrorMessage(), "curlCode: 7, refused");

    // The body stream comes from the request's factory and is readable and writable.
    response->GetResponseBody() << "payload";
    // Extraction stops at white space, so the payload must be a single word for this comparison to
    // hold.
    std::string read;
    response->GetResponseBody() >> read;
    EXPECT_EQ(read, "payload");

    EXPECT_EQ(response->GetHeader("Missing"), "");
    EXPECT_EQ(log->LinesContaining("Requested a header value for a missing header key: Missing").size(), 1u);
}

TEST(KivHttpResponse, ResponseCodesAreWrittenAsNumbers)
{
    // The stream operator writes the numeric value, not the enumerator's name. REQUEST_NOT_MADE
    // therefore appears as -1.
    std::ostringstream text;
    text << HttpResponseCode::NOT_FOUND << " " << HttpResponseCode::REQUEST_NOT_MADE << " "
         << static_cast<HttpResponseCode>(599);
    EXPECT_EQ(text.str(), "404 -1 599");
}

// The whole metric-name table, both ways, against the names written out independently.
TEST(KivHttpClientMetrics, TheWholeTableBothWays)
{
    using Kiv::Monitoring::HttpClientMetricsType;
    // Each index is the numeric value of the metric type, so "DestinationIp" is 0 and
    // "UploadSpeed" is 10. A metric added to the enumeration needs its name at the same position
    // here, and the loop bound raised.
    const char* const names[] = {"DestinationIp",    "AcquireConnectionLatency",
                                 "ConnectionReused", "ConnectLatency",
                                 "RequestLatency",   "DnsLatency",
                                 "TcpLatency",       "SslLatency",
                                 "DownloadSpeed",    "Throughput",
                                 "UploadSpeed"};
    for (int type = 0; type < 11; ++type)
    {
        EXPECT_EQ(Kiv::Monitoring::GetHttpClientMetricNameByType(static_cast<HttpClientMetricsType>(type)),
                  names[type]);
        EXPECT_EQ(Kiv::Monitoring::GetHttpClientMetricTypeByName(names[type]),
                  static_cast<HttpClientMetricsType>(type));
    }
    EXPECT_EQ(Kiv::Monitoring::GetHttpClientMetricNameByType(HttpClientMetricsType::Unknown), "Unknown");
    // Values beyond either end of the table give "Unknown" rather than reading outside it.
    EXPECT_EQ(Kiv::Monitoring::GetHttpClientMetricNameByType(static_cast<HttpClientMetricsType>(12)), "Unknown");
    EXPECT_EQ(Kiv::Monitoring::GetHttpClientMetricNameByType(static_cast<HttpClientMetricsType>(-1)), "Unknown");
    // A name that is not in the table gives 11, one past the last entry. The match is
    // case-sensitive: "throughput" misses although "Throughput" is type 9.
    EXPECT_EQ(static_cast<int>(Kiv::Monitoring::GetHttpClientMetricTypeByName("Unknown")), 11);
    EXPECT_EQ(static_cast<int>(Kiv::Monitoring::GetHttpClientMetricTypeByName("throughput")), 11);
    EXPECT_EQ(static_cast<int>(Kiv::Monitoring::GetHttpClientMetricTypeByName("")), 11);
    // The constant's text is "ConnectLatency", although its identifier says CONNECTION; lookups by
    // name depend on the text.
    EXPECT_STREQ(Kiv::Monitoring::HTTP_CLIENT_METRICS_CONNECTION_LATENCY, "ConnectLatency");
}
} // namespace
