// The error marshallers: name classification, JSON and XML error bodies from fixture texts, and the error of a
// failed response without a body or without a status.
#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/client/JsonErrorMarshaller.h"
#include "kiv-sdk-core/client/XmlErrorMarshaller.h"
#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"
#include "kiv-sdk-core/http/standard/StandardHttpResponse.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include "kiv-sdk-core/CapturingLogSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Kiv::Client::CoreErrors;
using Kiv::Client::KIVError;
using Kiv::Http::HeaderValueCollection;

class KivErrorMarshaller : public ::testing::Test
{
public:
    void SetUp() override { Kiv::Client::CoreErrorsMapper::InitCoreErrorsMapper(); }
    void TearDown() override { Kiv::Client::CoreErrorsMapper::CleanupCoreErrorsMapper(); }

    // A response as the HTTP client leaves it: status, headers, the body written and the read position at 0.
    static std::shared_ptr<Kiv::Http::HttpResponse> Response(int status, const std::string& body,
                                                             const HeaderValueCollection& headers = {})
    {
        auto request = std::make_shared<Kiv::Http::Standard::StandardHttpRequest>(Kiv::Http::URI("https://h/"),
                                                                                  Kiv::Http::HttpMethod::HTTP_POST);
        request->SetResponseStreamFactory(Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
        request->SetResolvedRemoteHost("192.0.2.7");
        auto response = std::make_shared<Kiv::Http::Standard::StandardHttpResponse>(request);
        response->SetResponseCode(static_cast<Kiv::Http::HttpResponseCode>(status));
        for (const auto& [name, value] : headers)
            response->AddHeader(name, value);
        response->GetResponseBody() << body;
        return response;
    }
};

// A service marshaller in the generated clients' manner: its own table first, then the core's.
class ServiceMarshaller : public Kiv::Client::JsonErrorMarshaller
{
public:
    KIVError<CoreErrors> FindErrorByName(const char* exceptionName) const override
    {
        askedFor = exceptionName;
        if (askedFor == "c")
            return KIVError<CoreErrors>(static_cast<CoreErrors>(129), false);
        return JsonErrorMarshaller::FindErrorByName(exceptionName);
    }
    mutable std::string askedFor;
};

TEST_F(KivErrorMarshaller, ClassifiesExceptionNames)
{
    const struct
    {
        const char* name;
        CoreErrors type;
        const char* exceptionName;
        const char* message;
        bool retryable;
    } cases[] = {
        // The text after "#", else before ":".
        {"prefix#Throttling", CoreErrors::THROTTLING, "Throttling", "m", true},
        {"Throttling:Sender", CoreErrors::THROTTLING, "Throttling", "m", true},
        {"ns:x#SlowDown", CoreErrors::SLOW_DOWN, "SlowDown", "m", true},
        // A registered name keeps its kind.
        {"AccessDeniedException", CoreErrors::ACCESS_DENIED, "AccessDeniedException", "m", false},
        // An unregistered name keeps the whole name.
        {"Foo", CoreErrors::UNKNOWN, "Foo", "Unable to parse ExceptionName: Foo Message: m", false},
        {"a:Foo", CoreErrors::UNKNOWN, "a:Foo", "Unable to parse ExceptionName: a:Foo Message: m", false},
        // An empty name keeps the message unchanged.
        {"", CoreErrors::UNKNOWN, "", "m", false},
    };
    Kiv::Client::JsonErrorMarshaller marshaller;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        KIVError<CoreErrors> error = marshaller.Marshall(std::string(c.name), "m");
        EXPECT_EQ(error.GetErrorType(), c.type);
        EXPECT_EQ(error.GetExceptionName(), c.exceptionName);
        EXPECT_EQ(error.GetMessage(), c.message);
        EXPECT_EQ(error.ShouldRetry(), c.retryable);
    }

    // "#" wins wherever it stands: "a:b#c" is looked up as "c", which the service table knows.
    ServiceMarshaller service;
    KIVError<CoreErrors> error = service.Marshall(std::string("a:b#c"), "m");
    EXPECT_EQ(service.askedFor, "c");
    EXPECT_EQ(static_cast<int>(error.GetErrorType()), 129);
    EXPECT_EQ(error.GetExceptionName(), "c");
}

TEST_F(KivErrorMarshaller, ClassificationIsLoggedAtWarn)
{
    CloudTest::ScopedCapturingLog log;
    Kiv::Client::XmlErrorMarshaller marshaller;
    (void)marshaller.Marshall(std::string("x#Throttling"), "slow");
    (void)marshaller.Marshall(std::string("Foo"), "m");
    EXPECT_EQ(log->LinesContaining("[WARN] ").size(), 2u);
    EXPECT_EQ(log->LinesContaining("Encountered KIVError 'Throttling': slow").size(), 1u);
    EXPECT_EQ(log->LinesContaining("Encountered Unknown KIVError 'Foo': m").size(), 1u);
}

struct Expected
{
    CoreErrors type;
    const char* exceptionName;
    const char* message;
    bool retryable;
    const char* requestId;
};

struct BodyCase
{
    const char* pins;
    int status;
    HeaderValueCollection headers;
    const char* body;
    Expected expected;
};

// The error of each case's response, built by the marshaller, against the case's expectations.
void ExpectCases(const Kiv::Client::KIVErrorMarshaller& marshaller, const std::vector<BodyCase>& cases,
                 Kiv::Client::ErrorPayloadType payload)
{
    for (const BodyCase& c : cases)
    {
        SCOPED_TRACE(c.pins);
        auto response = KivErrorMarshaller::Response(c.status, c.body, c.headers);
        KIVError<CoreErrors> error = marshaller.BuildKIVError(response);
        EXPECT_EQ(error.GetErrorType(), c.expected.type);
        EXPECT_EQ(error.GetExceptionName(), c.expected.exceptionName);
        EXPECT_EQ(error.GetMessage(), c.expected.message);
        EXPECT_EQ(error.ShouldRetry(), c.expected.retryable);
        EXPECT_EQ(error.GetRequestId(), c.expected.requestId);
        EXPECT_EQ(static_cast<int>(error.GetResponseCode()), c.status);
        EXPECT_EQ(error.GetErrorPayloadType(), payload);
        EXPECT_EQ(error.GetResponseHeaders(), response->GetHeaders());
        EXPECT_EQ(error.GetRemoteHostIpAddress(), "192.0.2.7");
    }
}

TEST_F(KivErrorMarshaller, JsonBodies)
{
    // clang-format off
    const std::vector<BodyCase> cases = {
        {"__type and message", 400, {}, R"({"__type":"ThrottlingException","message":"slow"})",
            {CoreErrors::THROTTLING, "ThrottlingException", "slow", true, ""}},
        {"no name: the status decides", 404, {}, "{}",
            {CoreErrors::RESOURCE_NOT_FOUND, "", "", false, ""}},
        {"Message beats message", 400, {}, R"({"__type":"ValidationException","message":"m","Message":"M"})",
            {CoreErrors::VALIDATION, "ValidationException", "M", false, ""}},
        {"a Message that is no string reads as empty", 400, {}, R"({"__type":"ValidationException","Message":5,"message":"m"})",
            {CoreErrors::VALIDATION, "ValidationException", "", false, ""}},
        {"a null Message gives way to message", 400, {}, R"({"__type":"ValidationException","Message":null,"message":"m"})",
            {CoreErrors::VALIDATION, "ValidationException", "m", false, ""}},
        {"the error-type header beats __type", 400, {{"x-nrvn-errortype", "AccessDeniedException:http://x/"}},
            R"({"__type":"ThrottlingException"})", {CoreErrors::ACCESS_DENIED, "AccessDeniedException", "", false, ""}},
        {"the request-id header", 400, {{"X-Nrvn-RequestId", "rid-1"}}, R"({"__type":"a#Throttling"})",
            {CoreErrors::THROTTLING, "Throttling", "", true, "rid-1"}},
        {"a top level that is no object has no members", 500, {}, "[1,2]",
            {CoreErrors::INTERNAL_FAILURE, "", "", true, ""}},
        {"not JSON, retryable status", 503, {}, "not json",
            {CoreErrors::UNKNOWN, "", "Failed to parse error payload: not json", true, ""}},
        {"not JSON, a 5xx status outside the retryable set", 505, {}, "not json",
            {CoreErrors::UNKNOWN, "", "Failed to parse error payload: not json", false, ""}},
    };
    // clang-format on
    ExpectCases(Kiv::Client::JsonErrorMarshaller(), cases, Kiv::Client::ErrorPayloadType::JSON);
}

TEST_F(KivErrorMarshaller, XmlBodies)
{
    // clang-format off
    const std::vector<BodyCase> cases = {
        {"the root is the error; code and message trimmed", 400, {},
            "<Error><Code>  Throttling  </Code><Message> slow </Message></Error>",
            {CoreErrors::THROTTLING, "Throttling", "slow", true, ""}},
        {"the root's request id beats the error's", 400, {},
            "<ErrorResponse><Error><Code>ValidationError</Code><Message>bad</Message><RequestId>inner</RequestId>"
            "</Error><RequestId>outer</RequestId></ErrorResponse>",
            {CoreErrors::VALIDATION, "ValidationError", "bad", false, "outer"}},
        {"the error's request id when the root has none", 400, {},
            "<ErrorResponse><Error><Code>ValidationError</Code><RequestID>inner</RequestID></Error></ErrorResponse>",
            {CoreErrors::VALIDATION, "ValidationError", "", false, "inner"}},
        {"the error inside Errors", 400, {},
            "<Response><Errors><Error><Code>InvalidAction</Code><Message>x</Message></Error></Errors>"
            "<RequestID>R2</RequestID></Response>",
            {CoreErrors::INVALID_ACTION, "InvalidAction", "x", false, "R2"}},
        {"no Code: the status decides, without request id", 400, {},
            "<Error><Message>no code</Message><RequestId>r</RequestId></Error>",
            {CoreErrors::UNKNOWN, "", "", false, ""}},
        {"an empty Code is classified, with no status fall-back", 503, {},
            "<Error><Code></Code><Message>m</Message></Error>",
            {CoreErrors::UNKNOWN, "", "m", false, ""}},
        {"truncated XML: the status decides", 502, {}, "<Error><Code>Throttling",
            {CoreErrors::UNKNOWN, "", "", true, ""}},
        {"no element at all: the status decides", 503, {}, "<?xml version=\"1.0\"?>",
            {CoreErrors::SERVICE_UNAVAILABLE, "", "", true, ""}},
    };
    // clang-format on
    ExpectCases(Kiv::Client::XmlErrorMarshaller(), cases, Kiv::Client::ErrorPayloadType::XML);
}

TEST_F(KivErrorMarshaller, ResponsesWithoutBodyOrStatus)
{
    // clang-format off
    const std::vector<BodyCase> cases = {
        {"401", 401, {{"X-A", "1"}}, "", {CoreErrors::ACCESS_DENIED, "", "No response body.", false, ""}},
        {"402", 402, {{"X-A", "1"}}, "", {CoreErrors::UNKNOWN, "", "No response body.", false, ""}},
        {"403", 403, {{"X-A", "1"}}, "", {CoreErrors::ACCESS_DENIED, "", "No response body.", false, ""}},
        {"404", 404, {{"X-A", "1"}}, "", {CoreErrors::RESOURCE_NOT_FOUND, "", "No response body.", false, ""}},
        {"502 is retryable", 502, {}, "", {CoreErrors::UNKNOWN, "", "No response body.", true, ""}},
        {"505 is not", 505, {}, "", {CoreErrors::UNKNOWN, "", "No response body.", false, ""}},
    };
    // clang-format on
    ExpectCases(Kiv::Client::JsonErrorMarshaller(), cases, Kiv::Client::ErrorPayloadType::NOT_SET);
    ExpectCases(Kiv::Client::XmlErrorMarshaller(), cases, Kiv::Client::ErrorPayloadType::NOT_SET);

    // A client-side failure: retryable exactly for a network connection failure.
    auto failed = Response(-1, "");
    failed->SetClientErrorType(CoreErrors::NETWORK_CONNECTION);
    failed->SetClientErrorMessage("curlCode: 7, refused");
    Kiv::Client::JsonErrorMarshaller json;
    KIVError<CoreErrors> network = json.BuildKIVError(failed);
    EXPECT_EQ(network.GetErrorType(), CoreErrors::NETWORK_CONNECTION);
    EXPECT_EQ(network.GetMessage(), "curlCode: 7, refused");
    EXPECT_TRUE(network.ShouldRetry());
    EXPECT_EQ(static_cast<int>(network.GetResponseCode()), -1);
    failed->SetClientErrorType(CoreErrors::INTERNAL_FAILURE);
    EXPECT_FALSE(json.BuildKIVError(failed).ShouldRetry());
}

TEST_F(KivErrorMarshaller, TheXmlMarshallerRewindsABodyAlreadyRead)
{
    auto response = Response(400, "<Error><Code>Throttling</Code></Error>");
    char consumed[8];
    response->GetResponseBody().read(consumed, sizeof(consumed));
    EXPECT_EQ(Kiv::Client::XmlErrorMarshaller().BuildKIVError(response).GetErrorType(), CoreErrors::THROTTLING);

    // The JSON marshaller reads from where the body stands.
    auto json = Response(400, R"({"__type":"Throttling"})");
    json->GetResponseBody().read(consumed, sizeof(consumed));
    EXPECT_EQ(Kiv::Client::JsonErrorMarshaller().BuildKIVError(json).GetMessage(),
              R"(Failed to parse error payload: ":"Throttling"})");
}

TEST_F(KivErrorMarshaller, TheBuiltErrorIsLoggedAtError)
{
    CloudTest::ScopedCapturingLog log;
    (void)Kiv::Client::XmlErrorMarshaller().BuildKIVError(Response(403, ""));
    std::vector<std::string> lines = log->LinesContaining("[ERROR]");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("HTTP response code: 403"), std::string::npos);
    EXPECT_NE(lines[0].find("KIVErrorMarshaller"), std::string::npos);
}
} // namespace
