// The serverless model: GetCredentials' JSON 1.1 body and headers, the other requests' names, headers and member bags,
// GetCredentials' result's reader, the service's error table
// through the mapper and the marshaller, and all 40 name-hash constants against the independent reference that
// ../kiv-zelvane/golden/name_hashes.py derives from the wire texts.
#include "kiv-zelvane-serverless/model/GetCredentialsRequest.h"
#include "kiv-zelvane-serverless/model/GetCredentialsResult.h"
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.h"
#include "kiv-zelvane-serverless/model/ZelvaneServerlessRequests.h"

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"
#include "kiv-sdk-core/http/standard/StandardHttpResponse.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessErrorMarshaller.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessErrors.h"
#include "kiv-zelvane/NameHashReference.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>

using Kiv::Client::CoreErrors;
using Kiv::ZelvaneServerless::ZelvaneServerlessErrors;
using namespace Kiv::ZelvaneServerless::Model;

// The service enumeration keeps the core's numbers, so a core error converts by its number.
static_assert(static_cast<int>(ZelvaneServerlessErrors::NOT_INITIALIZED) == 25);
static_assert(static_cast<int>(ZelvaneServerlessErrors::UNKNOWN) == 100);
static_assert(static_cast<int>(ZelvaneServerlessErrors::ENDPOINT_RESOLUTION_FAILURE) == 103);
static_assert(static_cast<int>(ZelvaneServerlessErrors::CONFLICT) == 129);
static_assert(static_cast<int>(ZelvaneServerlessErrors::TOO_MANY_TAGS) == 135);
static_assert(Kiv::ZelvaneServerless::ZelvaneServerlessErrorMapper::CONFLICT_HASH == 1643655293);

TEST(ZelvaneServerlessRequests, GetCredentialsBodiesAndHeaders)
{
    struct Case
    {
        const char* what;
        std::function<void(GetCredentialsRequest&)> set;
        std::string body;
    };
    const Case cases[] = {
        {"the driver's members: keys in declaration order, not in the order they were set",
         [](GetCredentialsRequest& r)
         {
             r.SetWorkgroupName("wg1");
             r.SetDurationSeconds(900);
         },
         "{\n\t\"durationSeconds\":\t900,\n\t\"workgroupName\":\t\"wg1\"\n}"},
        {"every member",
         [](GetCredentialsRequest& r)
         {
             r.SetWorkgroupName("wg1");
             r.SetDbName("dev");
             r.SetCustomDomainName("db.example.test");
             r.SetDurationSeconds(3600);
         },
         "{\n\t\"customDomainName\":\t\"db.example.test\",\n\t\"dbName\":\t\"dev\",\n\t\"durationSeconds\":\t3600,"
         "\n\t\"workgroupName\":\t\"wg1\"\n}"},
        {"a zero duration is written: the flag decides, not the value",
         [](GetCredentialsRequest& r) { r.SetDurationSeconds(0); }, "{\n\t\"durationSeconds\":\t0\n}"},
        {"an empty text is written", [](GetCredentialsRequest& r) { r.SetDbName(""); }, "{\n\t\"dbName\":\t\"\"\n}"},
        {"nothing set: the empty object", [](GetCredentialsRequest&) {}, "{\n}\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GetCredentialsRequest request;
        c.set(request);
        EXPECT_EQ(request.SerializePayload(), c.body);
        EXPECT_EQ(Kiv::Utils::Json::JsonValue(request.SerializePayload()).WasParseSuccessful(), true);
    }

    GetCredentialsRequest request;
    EXPECT_STREQ(request.GetServiceRequestName(), "GetCredentials");
    EXPECT_FALSE(request.DurationSecondsHasBeenSet());
    EXPECT_EQ(request.GetHeaders(), (Kiv::Http::HeaderValueCollection{
                                        {"X-Nrv-Target", "ZelvaneServerless.GetCredentials"},
                                        {"content-type", "application/x-nrv-json-1.1"},
                                        {"x-nrv-api-version", "2021-04-21"},
                                    }));
    EXPECT_TRUE(request.GetEndpointContextParams().empty());
}

TEST(ZelvaneServerlessRequests, EveryOtherRequestNamesItsOperationAndSendsNothingUnset)
{
    struct Row
    {
        const char* operation;
        std::function<std::unique_ptr<Kiv::ZelvaneServerless::ZelvaneServerlessRequest>()> make;
    };
    const Row rows[] = {
#define ZVS_TEST_REQUEST_Own(NAME)
#define ZVS_TEST_REQUEST_Generated(NAME) {#NAME, [] { return std::make_unique<NAME##Request>(); }},
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS) ZVS_TEST_REQUEST_##CLASSES(NAME)
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
#undef ZVS_TEST_REQUEST_Own
#undef ZVS_TEST_REQUEST_Generated
    };
    EXPECT_EQ(std::size(rows), 55u);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.operation);
        auto request = row.make();
        EXPECT_STREQ(request->GetServiceRequestName(), row.operation);
        EXPECT_EQ(request->GetHeaders(), (Kiv::Http::HeaderValueCollection{
                                             {"X-Nrv-Target", std::string("ZelvaneServerless.") + row.operation},
                                             {"content-type", "application/x-nrv-json-1.1"},
                                             {"x-nrv-api-version", "2021-04-21"},
                                         }));
        EXPECT_EQ(request->SerializePayload(), "{\n}\n");
        EXPECT_TRUE(request->GetEndpointContextParams().empty());
        EXPECT_TRUE(request->SignBody());
    }
}

// The members of a request without typed members go in the order they were first set, any JSON value among them.
TEST(ZelvaneServerlessRequests, BagMembersAreWrittenInTheOrderTheyWereSet)
{
    using Kiv::Utils::Json::JsonValue;
    ListWorkgroupsRequest request;
    request.BodyMembers()
        .WithString("nextToken", "t1")
        .WithInteger("maxResults", 5)
        .WithValue("tags", JsonValue(R"([{"key":"k","value":"v"}])"))
        .WithValue("publiclyAccessible", JsonValue("true"))
        .WithInt64("amount", 9007199254740993)
        .WithValue("unparsed", JsonValue("{"))
        .WithString("nextToken", "t2");
    const std::string body = request.SerializePayload();
    EXPECT_EQ(JsonValue(body).View().WriteCompact(),
              R"({"nextToken":"t2","maxResults":5,"tags":[{"key":"k","value":"v"}],"publiclyAccessible":true,)"
              R"("amount":9007199254740993})");
    EXPECT_EQ(body.rfind("{\n\t\"nextToken\":\t\"t2\",\n\t\"maxResults\":\t5,\n", 0), 0u) << body;

    // GetCredentials writes its own members, not the bag.
    GetCredentialsRequest credentials;
    credentials.SetWorkgroupName("wg1");
    credentials.BodyMembers().WithString("workgroupName", "other");
    EXPECT_EQ(credentials.SerializePayload(), "{\n\t\"workgroupName\":\t\"wg1\"\n}");
}

namespace ZelvaneServerlessModelTestHelpers
{
GetCredentialsResult ReadCredentials(const std::string& body, const Kiv::Http::HeaderValueCollection& headers)
{
    return GetCredentialsResult(
        Kiv::NorviaWebServiceResult<Kiv::Utils::Json::JsonValue>(Kiv::Utils::Json::JsonValue(body), headers));
}
} // namespace ZelvaneServerlessModelTestHelpers

using namespace ZelvaneServerlessModelTestHelpers;

TEST(ZelvaneServerlessResults, GetCredentialsReadsItsMembersAndTheRequestId)
{
    struct Case
    {
        const char* what;
        std::string body;
        Kiv::Http::HeaderValueCollection headers;
        std::string user;
        std::string password;
        int64_t expirationMs;
        int64_t refreshMs;
        std::string requestId;
    };
    const Case cases[] = {
        {"whole seconds",
         R"({"dbUser":"u","dbPassword":"p","expiration":1700000000,"nextRefreshTime":1699999700})",
         {{"x-nrvn-requestid", "rid-1"}},
         "u",
         "p",
         1700000000000,
         1699999700000,
         "rid-1"},
        {"a fraction keeps its milliseconds", R"({"expiration":2.5})", {}, "", "", 2500, 0, ""},
        {"cut toward zero, not rounded", R"({"expiration":1.9999})", {}, "", "", 1999, 0, ""},
        {"a negative time is cut toward zero too", R"({"expiration":-1.5})", {}, "", "", -1500, 0, ""},
        {"null leaves the epoch", R"({"expiration":null,"dbUser":null})", {}, "", "", 0, 0, ""},
        {"not a number reads as the epoch", R"({"expiration":"soon"})", {}, "", "", 0, 0, ""},
        {"a user that is not a text reads as empty", R"({"dbUser":42})", {}, "", "", 0, 0, ""},
        {"keys are case-sensitive", R"({"DbUser":"u","DBPASSWORD":"p"})", {}, "", "", 0, 0, ""},
        {"extra keys are ignored", R"({"dbUser":"u","dbGroups":["g"],"other":{"a":1}})", {}, "u", "", 0, 0, ""},
        {"a body that is not an object", R"(["dbUser","u"])", {}, "", "", 0, 0, ""},
        {"a body that is not JSON: empty texts", "not json", {{"x-nrvn-requestid", "rid-2"}}, "", "", 0, 0, "rid-2"},
        {"no request id header", R"({"dbUser":"u"})", {{"x-nrvn-request-id", "wrong name"}}, "u", "", 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GetCredentialsResult result = ReadCredentials(c.body, c.headers);
        EXPECT_EQ(result.GetDbUser(), c.user);
        EXPECT_EQ(result.GetDbPassword(), c.password);
        EXPECT_EQ(result.GetExpiration().Millis(), c.expirationMs);
        EXPECT_TRUE(result.GetExpiration().WasParseSuccessful());
        EXPECT_EQ(result.GetNextRefreshTime().Millis(), c.refreshMs);
        EXPECT_EQ(result.GetRequestId(), c.requestId);
    }
    GetCredentialsResult fresh;
    EXPECT_EQ(fresh.GetExpiration().Millis(), 0);
    EXPECT_TRUE(fresh.GetExpiration().WasParseSuccessful());
}

namespace ZelvaneServerlessModelTestHelpers
{
class ZelvaneServerlessErrorMapping : public ::testing::Test
{
protected:
    void SetUp() override { Kiv::Client::CoreErrorsMapper::InitCoreErrorsMapper(); }
    void TearDown() override { Kiv::Client::CoreErrorsMapper::CleanupCoreErrorsMapper(); }

    static std::shared_ptr<Kiv::Http::Standard::StandardHttpResponse>
    Response(int status, const std::string& body, const Kiv::Http::HeaderValueCollection& headers = {})
    {
        auto request = std::make_shared<Kiv::Http::Standard::StandardHttpRequest>(Kiv::Http::URI("https://h/"),
                                                                                  Kiv::Http::HttpMethod::HTTP_POST);
        request->SetResponseStreamFactory(Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
        auto response = std::make_shared<Kiv::Http::Standard::StandardHttpResponse>(request);
        response->SetResponseCode(static_cast<Kiv::Http::HttpResponseCode>(status));
        for (const auto& [name, value] : headers)
            response->AddHeader(name, value);
        response->GetResponseBody() << body;
        return response;
    }
};
} // namespace ZelvaneServerlessModelTestHelpers

TEST_F(ZelvaneServerlessErrorMapping, EveryServiceNameGivesItsCodeAndRetryableKind)
{
    struct Row
    {
        int code;
        const char* wireName;
        ZelvaneServerlessErrors value;
        bool retryable;
    };
    const Row rows[] = {
#define ZELVANE_SERVERLESS_ERROR(CODE, WIRE_NAME, NAME, RETRYABLE)                                                     \
    {CODE, WIRE_NAME, ZelvaneServerlessErrors::NAME, RETRYABLE},
#include "kiv-zelvane-serverless/ZelvaneServerlessErrors.def"
    };
    EXPECT_EQ(std::size(rows), 7u);
    const Kiv::Client::ZelvaneServerlessErrorMarshaller marshaller;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.wireName);
        for (const auto& error : {Kiv::ZelvaneServerless::ZelvaneServerlessErrorMapper::GetErrorForName(row.wireName),
                                  marshaller.FindErrorByName(row.wireName)})
        {
            EXPECT_EQ(static_cast<int>(error.GetErrorType()), row.code);
            EXPECT_EQ(static_cast<int>(error.GetErrorType()), static_cast<int>(row.value));
            EXPECT_EQ(error.ShouldRetry(), row.retryable);
            EXPECT_EQ(error.GetResponseCode(), Kiv::Http::HttpResponseCode::REQUEST_NOT_MADE);
            EXPECT_TRUE(error.GetExceptionName().empty() && error.GetMessage().empty());
        }
    }
    // Only InsufficientCapacity and InternalServer may be repeated.
    EXPECT_TRUE(rows[1].retryable && rows[2].retryable);
}

TEST_F(ZelvaneServerlessErrorMapping, NamesThroughTheMarshaller)
{
    struct Case
    {
        const char* name;
        int type;
        bool retryable;
    };
    const Case cases[] = {
        {"ValidationException", static_cast<int>(CoreErrors::VALIDATION), false}, // the core table's
        {"AccessDeniedException", static_cast<int>(CoreErrors::ACCESS_DENIED), false},
        {"ThrottlingException", static_cast<int>(CoreErrors::THROTTLING), true},
        {"ResourceNotFoundException", static_cast<int>(CoreErrors::RESOURCE_NOT_FOUND), false},
        {"Conflict", 100, false},          // the wire name without its ending is no name
        {"conflictexception", 100, false}, // names are case-sensitive
        {"", 100, false},
    };
    const Kiv::Client::ZelvaneServerlessErrorMarshaller marshaller;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto error = marshaller.FindErrorByName(c.name);
        EXPECT_EQ(static_cast<int>(error.GetErrorType()), c.type);
        EXPECT_EQ(error.ShouldRetry(), c.retryable);
    }
    EXPECT_EQ(
        Kiv::ZelvaneServerless::ZelvaneServerlessErrorMapper::GetErrorForName("ValidationException").GetErrorType(),
        CoreErrors::UNKNOWN); // the service mapper alone leaves core names to the core table
    EXPECT_EQ(Kiv::ZelvaneServerless::ZelvaneServerlessErrorMapper::GetErrorForName(nullptr).GetErrorType(),
              CoreErrors::UNKNOWN);
    // A core error built from a code differs between retryable and not only in its kind.
    Kiv::Client::KIVError<CoreErrors> unknown(CoreErrors::UNKNOWN, false);
    Kiv::Client::KIVError<CoreErrors> retryable(CoreErrors::UNKNOWN, true);
    EXPECT_EQ(static_cast<int>(unknown.GetRetryableType()), 0);
    EXPECT_EQ(static_cast<int>(retryable.GetRetryableType()), 1);
    EXPECT_EQ(unknown.GetResponseCode(), retryable.GetResponseCode());
}

// The error's name comes from the x-nrvn-ErrorType header (before its ":") or else from the body's "__type" (after
// its "#"); the message from "message".
TEST_F(ZelvaneServerlessErrorMapping, JsonErrorAnswers)
{
    struct Case
    {
        const char* what;
        int status;
        std::string body;
        Kiv::Http::HeaderValueCollection headers;
        int type;
        std::string message;
    };
    const Case cases[] = {
        {"__type after its namespace", 400, R"({"__type":"ns#ConflictException","message":"busy"})", {}, 129, "busy"},
        {"the header first",
         400,
         R"({"__type":"ns#TooManyTagsException","message":"m"})",
         {{"x-nrvn-ErrorType", "ConflictException:http://zelvane.test/"}},
         129,
         "m"},
        {"a retryable service error", 500, R"({"__type":"InternalServerException","message":"down"})", {}, 131, "down"},
        {"a core name",
         400,
         R"({"__type":"ns#ValidationException","message":"bad"})",
         {},
         static_cast<int>(CoreErrors::VALIDATION),
         "bad"},
    };
    const Kiv::Client::ZelvaneServerlessErrorMarshaller marshaller;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Kiv::ZelvaneServerless::ZelvaneServerlessError error(
            marshaller.BuildKIVError(Response(c.status, c.body, c.headers)));
        EXPECT_EQ(static_cast<int>(error.GetErrorType()), c.type);
        EXPECT_EQ(error.GetMessage(), c.message);
    }
}

TEST(ZelvaneServerlessNames, EveryConstantMatchesTheReference)
{
    const CloudTest::NameHashConstant constants[] = {
#define ZELVANE_SERVERLESS_ERROR(CODE, WIRE_NAME, NAME, RETRYABLE)                                                     \
    {"ZelvaneServerlessErrorMapper", #NAME, CODE, WIRE_NAME,                                                           \
     Kiv::ZelvaneServerless::ZelvaneServerlessErrorMapper::NAME##_HASH},
#include "kiv-zelvane-serverless/ZelvaneServerlessErrors.def"
#define ZVS_ENUM_VALUE(ENUM, ID, TEXT) {#ENUM "Mapper", #ID, static_cast<int>(ENUM::ID), TEXT, ENUM##Mapper::ID##_HASH},
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.def"
    };
    EXPECT_EQ(std::size(constants), 40u);
    CloudTest::ExpectConstantsMatchReference(constants, "kiv-zelvane-serverless/golden/name_hashes.txt");
}

TEST(ZelvaneServerlessNames, ATextSharedByEnumerationsHasItsPlaceInEach)
{
    EXPECT_EQ(static_cast<int>(ManagedWorkgroupStatus::AVAILABLE), 4);
    EXPECT_EQ(static_cast<int>(NamespaceStatus::AVAILABLE), 1);
    EXPECT_EQ(static_cast<int>(SnapshotStatus::AVAILABLE), 1);
    EXPECT_EQ(static_cast<int>(WorkgroupStatus::AVAILABLE), 2);
    EXPECT_EQ(static_cast<int>(PerformanceTargetStatus::DISABLED), 2);
    EXPECT_EQ(static_cast<int>(State::DISABLED), 2);
    EXPECT_EQ(ManagedWorkgroupStatusMapper::AVAILABLE_HASH, WorkgroupStatusMapper::AVAILABLE_HASH);
    EXPECT_EQ(UsageLimitBreachActionMapper::emit_metric_HASH, Kiv::Utils::HashingUtils::HashString("emit-metric"));
    EXPECT_NE(SnapshotStatusMapper::AVAILABLE_HASH, Kiv::Utils::HashingUtils::HashString("available"));
}
