// The service request base: the body of a serialised payload, custom headers, the presigned form and the answers a
// request gives the pipeline by default.
#include "kiv-sdk-core/NorviaSerializableWebServiceRequest.h"

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/PipelineClients.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/http/URI.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

namespace RequestBaseTestHelpers
{
/// A request with nothing overridden but its payload and name.
class PlainRequest : public Kiv::NorviaSerializableWebServiceRequest
{
public:
    explicit PlainRequest(std::string payload) : m_payload(std::move(payload)) {}
    std::string SerializePayload() const override { return m_payload; }
    Kiv::Http::HeaderValueCollection GetHeaders() const override { return {}; }
    const char* GetServiceRequestName() const override { return "Plain"; }

private:
    std::string m_payload;
};
} // namespace RequestBaseTestHelpers

using namespace RequestBaseTestHelpers;

TEST(ServiceRequestBase, BodyOfTheSerialisedPayload)
{
    EXPECT_EQ(PlainRequest("").GetBody(), nullptr); // an empty payload is no body at all
    auto body = PlainRequest("Action=X").GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->tellp(), 8);
    EXPECT_EQ(body->tellg(), 0);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*body), std::istreambuf_iterator<char>()), "Action=X");
    // A new stream at every call.
    PlainRequest request("Action=Y");
    EXPECT_NE(request.GetBody(), request.GetBody());
}

TEST(ServiceRequestBase, CustomHeadersAndPresignedForm)
{
    PlainRequest request("Action=X");
    request.SetAdditionalCustomHeaderValue("X-Custom", "  v  ");
    EXPECT_EQ(request.GetAdditionalCustomHeaders(), (Kiv::Http::HeaderValueCollection{{"x-custom", "v"}}));
    request.SetAdditionalCustomHeaderValue("x-custom", "w");
    EXPECT_EQ(request.GetAdditionalCustomHeaders(), (Kiv::Http::HeaderValueCollection{{"x-custom", "w"}}));

    Kiv::Http::URI uri("https://svc.kiv.test/p?a=1");
    const std::string before = uri.GetURIString();
    request.PutToPresignedUrl(uri);
    EXPECT_EQ(uri.GetURIString(), before); // no DumpBodyToUrl of its own
}

TEST(ServiceRequestBase, DefaultAnswersToThePipeline)
{
    PlainRequest request("Action=X");
    std::stringstream body;
    EXPECT_TRUE(request.SignBody());
    EXPECT_FALSE(request.IsStreaming());
    EXPECT_FALSE(request.IsChunked());
    EXPECT_FALSE(request.IsEventStreamRequest());
    EXPECT_FALSE(request.HasEmbeddedError(body, {}));
    EXPECT_FALSE(request.ShouldComputeContentMd5());
    EXPECT_FALSE(request.ShouldValidateResponseChecksum());
    EXPECT_TRUE(request.GetResponseChecksumAlgorithmNames().empty());
    EXPECT_TRUE(request.GetChecksumAlgorithmName().empty());
    EXPECT_EQ(request.GetSelectedCompressionAlgorithm(Kiv::Client::RequestCompressionConfig()),
              Kiv::Client::CompressionAlgorithm::NONE);
    EXPECT_TRUE(request.GetEndpointContextParams().empty());
    EXPECT_EQ(request.GetServiceSpecificParameters(), nullptr);
    std::iostream* response = request.GetResponseStreamFactory()(); // made with the SDK's allocation functions
    ASSERT_NE(response, nullptr);
    Kiv::Delete(response);
}
