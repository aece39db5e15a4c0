// The core error table, the HTTP-status mapping and the error value with its text form.
#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/client/KIVError.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace
{
using Kiv::Client::CoreErrors;
using Kiv::Client::KIVError;
using Kiv::Client::RetryableType;
namespace CoreErrorsMapper = Kiv::Client::CoreErrorsMapper;

// Builds and removes the table around each test, as SDK start-up and shutdown do.
class KivCoreErrors : public ::testing::Test
{
protected:
    void SetUp() override { CoreErrorsMapper::InitCoreErrorsMapper(); }
    void TearDown() override { CoreErrorsMapper::CleanupCoreErrorsMapper(); }
};

// The 56 names, written out independently of the table's definition.
TEST_F(KivCoreErrors, TheWholeNameTable)
{
    const std::map<std::string, std::pair<CoreErrors, bool>> expected = {
        {"IncompleteSignature", {CoreErrors::INCOMPLETE_SIGNATURE, false}},
        {"IncompleteSignatureException", {CoreErrors::INCOMPLETE_SIGNATURE, false}},
        {"InvalidSignatureException", {CoreErrors::INVALID_SIGNATURE, false}},
        {"InvalidSignature", {CoreErrors::INVALID_SIGNATURE, false}},
        {"InternalFailureException", {CoreErrors::INTERNAL_FAILURE, true}},
        {"InternalFailure", {CoreErrors::INTERNAL_FAILURE, true}},
        {"InternalServerError", {CoreErrors::INTERNAL_FAILURE, true}},
        {"InternalError", {CoreErrors::INTERNAL_FAILURE, true}},
        {"InvalidActionException", {CoreErrors::INVALID_ACTION, false}},
        {"InvalidAction", {CoreErrors::INVALID_ACTION, false}},
        {"InvalidClientTokenIdException", {CoreErrors::INVALID_CLIENT_TOKEN_ID, false}},
        {"InvalidClientTokenId", {CoreErrors::INVALID_CLIENT_TOKEN_ID, false}},
        {"InvalidParameterCombinationException", {CoreErrors::INVALID_PARAMETER_COMBINATION, false}},
        {"InvalidParameterCombination", {CoreErrors::INVALID_PARAMETER_COMBINATION, false}},
        {"InvalidParameterValueException", {CoreErrors::INVALID_PARAMETER_VALUE, false}},
        {"InvalidParameterValue", {CoreErrors::INVALID_PARAMETER_VALUE, false}},
        {"InvalidQueryParameterException", {CoreErrors::INVALID_QUERY_PARAMETER, false}},
        {"InvalidQueryParameter", {CoreErrors::INVALID_QUERY_PARAMETER, false}},
        {"MalformedQueryStringException", {CoreErrors::MALFORMED_QUERY_STRING, false}},
        {"MalformedQueryString", {CoreErrors::MALFORMED_QUERY_STRING, false}},
        {"MissingActionException", {CoreErrors::MISSING_ACTION, false}},
        {"MissingAction", {CoreErrors::MISSING_ACTION, false}},
        {"MissingAuthenticationTokenException", {CoreErrors::MISSING_AUTHENTICATION_TOKEN, false}},
        {"MissingAuthenticationToken", {CoreErrors::MISSING_AUTHENTICATION_TOKEN, false}},
        {"MissingParameterException", {CoreErrors::MISSING_PARAMETER, false}},
        {"MissingParameter", {CoreErrors::MISSING_PARAMETER, false}},
        {"OptInRequired", {CoreErrors::OPT_IN_REQUIRED, false}},
        {"RequestExpiredException", {CoreErrors::REQUEST_EXPIRED, true}},
        {"RequestExpired", {CoreErrors::REQUEST_EXPIRED, true}},
        {"ServiceUnavailableException", {CoreErrors::SERVICE_UNAVAILABLE, true}},
        {"ServiceUnavailableError", {CoreErrors::SERVICE_UNAVAILABLE, true}},
        {"ServiceUnavailable", {CoreErrors::SERVICE_UNAVAILABLE, true}},
        {"RequestThrottledException", {CoreErrors::THROTTLING, true}},
        {"RequestThrottled", {CoreErrors::THROTTLING, true}},
        {"ThrottlingException", {CoreErrors::THROTTLING, true}},
        {"ThrottledException", {CoreErrors::THROTTLING, true}},
        {"Throttling", {CoreErrors::THROTTLING, true}},
        {"ValidationErrorException", {CoreErrors::VALIDATION, false}},
        {"ValidationException", {CoreErrors::VALIDATION, false}},
        {"ValidationError", {CoreErrors::VALIDATION, false}},
        {"AccessDeniedException", {CoreErrors::ACCESS_DENIED, false}},
        {"AccessDenied", {CoreErrors::ACCESS_DENIED, false}},
        {"ResourceNotFoundException", {CoreErrors::RESOURCE_NOT_FOUND, false}},
        {"ResourceNotFound", {CoreErrors::RESOURCE_NOT_FOUND, false}},
        {"UnrecognizedClientException", {CoreErrors::UNRECOGNIZED_CLIENT, false}},
        {"UnrecognizedClient", {CoreErrors::UNRECOGNIZED_CLIENT, false}},
        {"SlowDownException", {CoreErrors::SLOW_DOWN, true}},
        {"SlowDown", {CoreErrors::SLOW_DOWN, true}},
        {"SignatureDoesNotMatchException", {CoreErrors::SIGNATURE_DOES_NOT_MATCH, false}},
        {"SignatureDoesNotMatch", {CoreErrors::SIGNATURE_DOES_NOT_MATCH, false}},
        {"InvalidAccessKeyIdException", {CoreErrors::INVALID_ACCESS_KEY_ID, false}},
        {"InvalidAccessKeyId", {CoreErrors::INVALID_ACCESS_KEY_ID, false}},
        {"RequestTimeTooSkewedException", {CoreErrors::REQUEST_TIME_TOO_SKEWED, true}},
        {"RequestTimeTooSkewed", {CoreErrors::REQUEST_TIME_TOO_SKEWED, true}},
        {"RequestTimeoutException", {CoreErrors::REQUEST_TIMEOUT, true}},
        {"RequestTimeout", {CoreErrors::REQUEST_TIMEOUT, true}},
    };
    ASSERT_EQ(expected.size(), 56u);
    for (const auto& [name, typeAndRetryable] : expected)
    {
        SCOPED_TRACE(name);
        KIVError<CoreErrors> error = CoreErrorsMapper::GetErrorForName(name.c_str());
        EXPECT_EQ(error.GetErrorType(), typeAndRetryable.first);
        EXPECT_EQ(error.GetRetryableType(),
                  typeAndRetryable.second ? RetryableType::RETRYABLE : RetryableType::NOT_RETRYABLE);
        EXPECT_EQ(error.GetExceptionName(), "");
        EXPECT_EQ(error.GetMessage(), "");
        EXPECT_EQ(static_cast<int>(error.GetResponseCode()), -1);
    }
    // Exact and case-sensitive.
    for (const char* other : {"throttlingexception", "OptInRequiredException", "Throttling ", "", "Unknown"})
    {
        SCOPED_TRACE(other);
        KIVError<CoreErrors> error = CoreErrorsMapper::GetErrorForName(other);
        EXPECT_EQ(error.GetErrorType(), CoreErrors::UNKNOWN);
        EXPECT_FALSE(error.ShouldRetry());
    }
    EXPECT_EQ(CoreErrorsMapper::GetErrorForName(nullptr).GetErrorType(), CoreErrors::UNKNOWN);
}

// Every status from -1 to 1000 against the status table, written out independently.
TEST_F(KivCoreErrors, TheWholeStatusTable)
{
    auto expectedFor = [](int status) -> std::pair<CoreErrors, bool>
    {
        switch (status)
        {
        case 401:
        case 403:
            return {CoreErrors::ACCESS_DENIED, false};
        case 404:
            return {CoreErrors::RESOURCE_NOT_FOUND, false};
        case 408:
        case 419:
        case 440:
        case 504:
        case 598:
        case 599:
            return {CoreErrors::REQUEST_TIMEOUT, true};
        case 429:
            return {CoreErrors::SLOW_DOWN, true};
        case 500:
            return {CoreErrors::INTERNAL_FAILURE, true};
        case 503:
            return {CoreErrors::SERVICE_UNAVAILABLE, true};
        case 509:
            return {CoreErrors::THROTTLING, true};
        default:
            return {CoreErrors::UNKNOWN, status >= 500 && status <= 599};
        }
    };
    for (int status = -1; status <= 1000; ++status)
    {
        SCOPED_TRACE(status);
        KIVError<CoreErrors> error =
            CoreErrorsMapper::GetErrorForHttpResponseCode(static_cast<Kiv::Http::HttpResponseCode>(status));
        EXPECT_EQ(error.GetErrorType(), expectedFor(status).first);
        EXPECT_EQ(error.ShouldRetry(), expectedFor(status).second);
        EXPECT_EQ(static_cast<int>(error.GetResponseCode()), status);
        EXPECT_EQ(error.GetExceptionName(), "");
    }
}

TEST_F(KivCoreErrors, InitialisationIsIdempotentAndCleanUpEmptiesTheTable)
{
    CoreErrorsMapper::InitCoreErrorsMapper(); // a second call keeps the table
    EXPECT_EQ(CoreErrorsMapper::GetErrorForName("Throttling").GetErrorType(), CoreErrors::THROTTLING);
    CoreErrorsMapper::CleanupCoreErrorsMapper();
    EXPECT_EQ(CoreErrorsMapper::GetErrorForName("Throttling").GetErrorType(), CoreErrors::UNKNOWN);
    // The status mapping needs no table.
    EXPECT_EQ(
        CoreErrorsMapper::GetErrorForHttpResponseCode(Kiv::Http::HttpResponseCode::TOO_MANY_REQUESTS).GetErrorType(),
        CoreErrors::SLOW_DOWN);
    CoreErrorsMapper::InitCoreErrorsMapper();
    EXPECT_EQ(CoreErrorsMapper::GetErrorForName("Throttling").GetErrorType(), CoreErrors::THROTTLING);
}

TEST(KivError, TextFormEndsWithTheLastHeader)
{
    KIVError<CoreErrors> error(CoreErrors::THROTTLING, RetryableType::THROTTLING, "Throttling", "Rate exceeded");
    error.SetResponseCode(Kiv::Http::HttpResponseCode::BAD_REQUEST);
    error.SetRemoteHostIpAddress("127.0.0.1");
    error.SetRequestId("req-1");
    error.SetResponseHeaders({{"b", "2"}, {"a", "1"}});
    std::ostringstream text;
    text << error;
    EXPECT_EQ(text.str(), "HTTP response code: 400\n"
                          "Resolved remote host IP address: 127.0.0.1\n"
                          "Request ID: req-1\n"
                          "Exception name: Throttling\n"
                          "Error message: Rate exceeded\n"
                          "2 response headers:\n"
                          "a : 1\n"
                          "b : 2");
    EXPECT_TRUE(error.ShouldRetry());
    EXPECT_TRUE(error.ShouldThrottle());
    EXPECT_TRUE(error.ResponseHeaderExists("a"));
    EXPECT_FALSE(error.ResponseHeaderExists("A"));
}

// A service's enumeration continues the core's; converting carries every field and the number.
enum class ServiceErrors
{
    THROTTLING = 13,
    CLUSTER_NOT_FOUND = 129,
};

TEST(KivError, CopiesAreDeepAndConversionsKeepEveryField)
{
    KIVError<CoreErrors> error(CoreErrors::SLOW_DOWN, "SlowDown", "m", true);
    error.SetXmlPayload(Kiv::Utils::Xml::XmlDocument::CreateFromXmlString("<Error><Code>SlowDown</Code></Error>"));
    error.SetRequestId("r");
    KIVError<CoreErrors> copy = error;
    error.SetXmlPayload(Kiv::Utils::Xml::XmlDocument::CreateFromXmlString("<Other/>"));
    EXPECT_EQ(copy.GetXmlPayload().GetRootElement().GetName(), "Error"); // the copy holds its own document
    EXPECT_EQ(copy.GetErrorPayloadType(), Kiv::Client::ErrorPayloadType::XML);

    KIVError<ServiceErrors> converted(copy);
    EXPECT_EQ(static_cast<int>(converted.GetErrorType()), 19);
    EXPECT_EQ(converted.GetExceptionName(), "SlowDown");
    EXPECT_EQ(converted.GetRequestId(), "r");
    EXPECT_TRUE(converted.ShouldRetry());
    EXPECT_EQ(converted.GetXmlPayload().GetRootElement().GetName(), "Error");

    KIVError<CoreErrors> plain(CoreErrors::UNKNOWN, false);
    EXPECT_EQ(plain.GetErrorPayloadType(), Kiv::Client::ErrorPayloadType::NOT_SET);
    EXPECT_EQ(static_cast<int>(plain.GetResponseCode()), -1);
    plain.SetJsonPayload(Kiv::Utils::Json::JsonValue(R"({"a":1})"));
    EXPECT_EQ(plain.GetErrorPayloadType(), Kiv::Client::ErrorPayloadType::JSON);
}
} // namespace
