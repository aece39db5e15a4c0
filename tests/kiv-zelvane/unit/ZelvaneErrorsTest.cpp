// The management error mapping: every service name through the mapper, the oddities of the table, the fall-through
// of the marshaller to the core table, and an XML error answer read end to end.
#include "kiv-zelvane/ZelvaneErrors.h"
#include "kiv-zelvane/ZelvaneErrorMarshaller.h"

#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"
#include "kiv-sdk-core/http/standard/StandardHttpResponse.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

using Kiv::Client::CoreErrors;
using Kiv::Zelvane::ZelvaneErrors;

// The service enumeration keeps the core's numbers, so a core error converts by its number.
static_assert(static_cast<int>(ZelvaneErrors::NOT_INITIALIZED) == 25);
// This is the 100 that the marshaller cases below expect for a name found in neither table.
static_assert(static_cast<int>(ZelvaneErrors::UNKNOWN) == 100);
static_assert(static_cast<int>(ZelvaneErrors::ENDPOINT_RESOLUTION_FAILURE) == 103);
// These two pin the ends of a range of service numbers: 129 to 270 inclusive is 142 numbers, the
// same as the count of rows the mapping test expects.
static_assert(static_cast<int>(ZelvaneErrors::ACCESS_TO_CLUSTER_DENIED_FAULT) == 129);
static_assert(static_cast<int>(ZelvaneErrors::USAGE_LIMIT_NOT_FOUND_FAULT) == 270);

namespace ZelvaneErrorsTestHelpers
{
class ZelvaneErrorMapping : public ::testing::Test
{
protected:
    // The core table is set up before each test and taken down after it, because names that the
    // service table does not know are looked up there. Without it the ThrottlingException case
    // would have no table to be found in.
    void SetUp() override { Kiv::Client::CoreErrorsMapper::InitCoreErrorsMapper(); }
    void TearDown() override { Kiv::Client::CoreErrorsMapper::CleanupCoreErrorsMapper(); }
};
} // namespace ZelvaneErrorsTestHelpers

using namespace ZelvaneErrorsTestHelpers;

TEST_F(ZelvaneErrorMapping, EveryServiceNameGivesItsCodeNotRetryable)
{
    struct Row
    {
        int code;
        const char* wireName;
        ZelvaneErrors value;
    };
    // The macro turns each entry of the list into a row with the number, the wire name and the
    // enumerator, so a new entry is tested without a change to the loop.
    const Row rows[] = {
#define ZELVANE_ERROR(CODE, WIRE_NAME, NAME) {CODE, WIRE_NAME, ZelvaneErrors::NAME},
#include "kiv-zelvane/ZelvaneErrors.def"
    };
    // The loop would pass just as well over a shortened list, so the count is checked on its own
    // and has to be changed whenever an entry is added or removed.
    EXPECT_EQ(std::size(rows), 142u);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.wireName);
        auto error = Kiv::Zelvane::ZelvaneErrorMapper::GetErrorForName(row.wireName);
        // The mapped error is compared with the number written in the list and then with the
        // enumerator, so the mapper, the list and the enumeration must all agree.
        EXPECT_EQ(static_cast<int>(error.GetErrorType()), row.code);
        EXPECT_EQ(static_cast<int>(error.GetErrorType()), static_cast<int>(row.value));
        EXPECT_FALSE(error.ShouldRetry());
        // Mapping a name yields only the type and the retry flag. The name, the message and the
        // response code are still unset at this point; in the XML test below the name and message
        // are there once the marshaller has read an answer.
        EXPECT_EQ(error.GetResponseCode(), Kiv::Http::HttpResponseCode::REQUEST_NOT_MADE);
        EXPECT_TRUE(error.GetExceptionName().empty() && error.GetMessage().empty());
    }
}

TEST_F(ZelvaneErrorMapping, NamesThroughTheMarshaller)
{
    struct Case
    {
        const char* name;
        // A plain number, because the cases mix types of the service enumeration with types of the
        // core one.
        int type;
        bool retryable;
    };
    const Case cases[] = {
        {"ClusterNotFound", 141, false},
        {"AccessToClusterDenied", 129, false},
        {"UsageLimitNotFound", 270, false},
        {"QuotaExceeded.ClusterSecurityGroup", 149, false},
        {"ReservedNodeExchangeNotFond", 230, false},  // the table's own spelling
        {"ReservedNodeExchangeNotFound", 100, false}, // no service name: the core table does not know it either
        {"ClusterSecurityGroupQuotaExceeded", 100, false},
        {"clusternotfound", 100, false},                                          // names are case-sensitive
        {"ThrottlingException", static_cast<int>(CoreErrors::THROTTLING), true},  // the core table's
        {"ValidationException", static_cast<int>(CoreErrors::VALIDATION), false}, //
        {"", 100, false},
    };
    const Kiv::Client::ZelvaneErrorMarshaller marshaller;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto error = marshaller.FindErrorByName(c.name);
        EXPECT_EQ(static_cast<int>(error.GetErrorType()), c.type);
        EXPECT_EQ(error.ShouldRetry(), c.retryable);
    }
    EXPECT_EQ(Kiv::Zelvane::ZelvaneErrorMapper::GetErrorForName("ThrottlingException").GetErrorType(),
              CoreErrors::UNKNOWN); // the service mapper alone leaves core names to the core table
    // A null name is accepted and gives UNKNOWN, as a name that is not in the table does.
    EXPECT_EQ(Kiv::Zelvane::ZelvaneErrorMapper::GetErrorForName(nullptr).GetErrorType(), CoreErrors::UNKNOWN);
}

TEST_F(ZelvaneErrorMapping, AnXmlErrorAnswer)
{
    auto request = std::make_shared<Kiv::Http::Standard::StandardHttpRequest>(Kiv::Http::URI("https://h/"),
                                                                              Kiv::Http::HttpMethod::HTTP_POST);
    // Set before the response is made from this request; the body is then written straight into
    // the response's own stream.
    request->SetResponseStreamFactory(Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
    auto response = std::make_shared<Kiv::Http::Standard::StandardHttpResponse>(request);
    response->SetResponseCode(Kiv::Http::HttpResponseCode::NOT_FOUND);
    response->GetResponseBody() << "<ErrorResponse><Error><Type>Sender</Type><Code>ClusterNotFound</Code>"
                                   "<Message>Cluster c9 not found.</Message></Error>"
                                   "<RequestId>rid-9</RequestId></ErrorResponse>";
    const Kiv::Client::ZelvaneErrorMarshaller marshaller;
    // The marshaller's error becomes a service error by its number: ClusterNotFound is 141 in both
    // views, so the type can be compared with the service enumerator.
    Kiv::Zelvane::ZelvaneError error(marshaller.BuildKIVError(response));
    EXPECT_EQ(error.GetErrorType(), ZelvaneErrors::CLUSTER_NOT_FOUND_FAULT);
    EXPECT_EQ(error.GetExceptionName(), "ClusterNotFound");
    EXPECT_EQ(error.GetMessage(), "Cluster c9 not found.");
    EXPECT_EQ(error.GetRequestId(), "rid-9");
    EXPECT_FALSE(error.ShouldRetry());
}
