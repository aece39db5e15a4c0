// The outcome a generated operation builds from its protocol client's: the kinds of result the operation tables hold
// beside a result read from the body (none at all, and one read from the response headers only), each over both
// protocols, successful or not.
#include "kiv-sdk-core/client/ServiceOperation.h"

#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-sdk-core/utils/json/JsonRecordReader.h"

#include <gtest/gtest.h>

#include <string>

namespace ServiceOperationTestHelpers
{
// A result with no member: only its request id, from the response headers.
#define SERVICE_OPERATION_TEST_NO_MEMBERS(MEMBER, LIST)
class HeaderOnlyResult
{
    KIV_JSON_RESULT(HeaderOnlyResult, SERVICE_OPERATION_TEST_NO_MEMBERS)
};
KIV_JSON_RESULT_READER(HeaderOnlyResult, SERVICE_OPERATION_TEST_NO_MEMBERS)

using CoreError = Kiv::Client::KIVError<Kiv::Client::CoreErrors>;
} // namespace ServiceOperationTestHelpers

using namespace ServiceOperationTestHelpers;
using Kiv::Client::ServiceOperation::FromProtocolOutcome;

TEST(ServiceOperationOutcomes, AResultReadFromTheHeadersOnly)
{
    Kiv::Client::JsonOutcome answered(Kiv::NorviaWebServiceResult<Kiv::Utils::Json::JsonValue>(
        Kiv::Utils::Json::JsonValue(R"({"requestId":"not this one"})"), {{"x-nrvn-requestid", "rid-1"}}));
    auto outcome = FromProtocolOutcome<HeaderOnlyResult, CoreError>(answered);
    ASSERT_TRUE(outcome.IsSuccess());
    EXPECT_EQ(outcome.GetResult().GetRequestId(), "rid-1");

    Kiv::Client::JsonOutcome failed(CoreError(Kiv::Client::CoreErrors::THROTTLING, "Throttling", "slow down", true));
    auto refused = FromProtocolOutcome<HeaderOnlyResult, CoreError>(failed);
    ASSERT_FALSE(refused.IsSuccess());
    EXPECT_EQ(refused.GetError().GetErrorType(), Kiv::Client::CoreErrors::THROTTLING);
    EXPECT_TRUE(refused.GetError().ShouldRetry());
    EXPECT_TRUE(refused.GetResult().GetRequestId().empty());
}

TEST(ServiceOperationOutcomes, NoResultReadsNothingOverEitherProtocol)
{
    Kiv::Client::XmlOutcome xml(Kiv::NorviaWebServiceResult<Kiv::Utils::Xml::XmlDocument>(
        Kiv::Utils::Xml::XmlDocument::CreateFromXmlString("<CreateTagsResponse/>"), {}));
    EXPECT_TRUE((FromProtocolOutcome<Kiv::NoResult, CoreError>(xml).IsSuccess()));
    Kiv::Client::JsonOutcome json{Kiv::NorviaWebServiceResult<Kiv::Utils::Json::JsonValue>()};
    EXPECT_TRUE((FromProtocolOutcome<Kiv::NoResult, CoreError>(json).IsSuccess()));

    Kiv::Client::XmlOutcome failed(CoreError(Kiv::Client::CoreErrors::ACCESS_DENIED, "AccessDenied", "no", false));
    auto outcome = FromProtocolOutcome<Kiv::NoResult, CoreError>(failed);
    ASSERT_FALSE(outcome.IsSuccess());
    EXPECT_EQ(outcome.GetError().GetErrorType(), Kiv::Client::CoreErrors::ACCESS_DENIED);
    EXPECT_EQ(outcome.GetError().GetMessage(), "no");
}
