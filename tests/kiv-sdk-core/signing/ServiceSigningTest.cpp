// The three services' fakes against the SDK's signer over the wire: a request signed for the token service, the
// management API or the serverless API is accepted by the fake of that service, with a long-term key and with the
// temporary key the token service issued (the fakes share one run's key table), and refused when signed for another
// service or sent without its session token.
#include "kiv-sdk-core/signing/WireSigningFixture.h"

#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/http/curl/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

namespace service_signing_test
{
using CloudTest::LoopbackFake;
using Kiv::Http::HttpMethod;

const char kStaticKeyId[] = "OVRINSTATICKEY0003";
const char kStaticSecret[] = "static-secret-service-signing";

struct Key
{
    std::string id, secret, token;
};

// One call: the service it is signed for, the fake that serves it, and what the fake answers.
struct ServiceCall
{
    const char* service;
    bool toTokenService; // else the management and serverless endpoint
    const char* contentType;
    const char* target; // X-Nrv-Target, or nullptr
    const char* apiVersion;
    const char* body;
    const char* verdict;
};

class KivServiceSigning : public SdkSigningTest::WireSigningFixture
{
protected:
    void SetUp() override
    {
        WireSigningFixture::SetUp();
        client = std::make_unique<Kiv::Http::CurlHttpClient>(CloudTest::LoopbackConfiguration());
        char pattern[] = "/tmp/service-signing.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        shared = pattern;
        std::ofstream(shared + "/keys.jsonl") << "{\"accessKeyId\": \"" << kStaticKeyId << "\", \"secret\": \""
                                              << kStaticSecret << "\", \"token\": null}\n";
    }
    void TearDown() override
    {
        std::filesystem::remove_all(shared);
        client.reset();
        WireSigningFixture::TearDown();
    }

    // Signs the call for the service with the key and sends it; the status, the body and the fake's verdict.
    std::tuple<int, std::string, std::string> Send(const LoopbackFake& fake, const ServiceCall& call,
                                                   const char* service, const Key& key)
    {
        auto request = CloudTest::NewRequest(fake.Url("/"), HttpMethod::HTTP_POST);
        request->SetHeaderValue("content-type", call.contentType);
        request->SetHeaderValue("x-nrv-api-version", call.apiVersion);
        if (call.target != nullptr)
            request->SetHeaderValue("x-nrv-target", call.target);
        CloudTest::SetBody(*request, call.body);
        auto provider = std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>(key.id, key.secret, key.token);
        Kiv::Client::KIVAuthV4Signer signer(provider, service, "kv-central-1");
        EXPECT_TRUE(signer.SignRequest(*request));
        auto response = client->MakeRequest(request, nullptr, nullptr);
        EXPECT_FALSE(response->HasClientError()) << response->GetClientErrorMessage();
        return {static_cast<int>(response->GetResponseCode()), CloudTest::BodyOf(*response),
                fake.Requests().back().verdict};
    }

    std::string shared;
    std::unique_ptr<Kiv::Http::CurlHttpClient> client;
};

std::string Element(const std::string& document, const std::string& name)
{
    std::smatch match;
    std::regex element("<" + name + ">([^<]*)</" + name + ">");
    return std::regex_search(document, match, element) ? match[1].str() : std::string();
}

TEST_F(KivServiceSigning, EachServiceTakesItsOwnSignatureWithLongTermAndTemporaryKeys)
{
    LoopbackFake vrel("vrel", {.tls = true, .sharedDirectory = shared});
    LoopbackFake zelvane("zelvane", {.tls = true, .sharedDirectory = shared});
    const ServiceCall calls[] = {
        {"vrel", true, "application/x-www-form-urlencoded", nullptr, "2011-06-15",
         "Action=AssumeRole&RoleQox=qox%3Ar&RoleSessionName=odbc-1234567890123&Version=2011-06-15", "AssumeRole"},
        {"zelvane", false, "application/x-www-form-urlencoded", nullptr, "2012-12-01",
         "Action=DescribeClusters&ClusterIdentifier=zelvane-test&Version=2012-12-01", "DescribeClusters"},
        {"zelvane-serverless", false, "application/x-nrv-json-1.1", "ZelvaneServerless.GetCredentials", "2021-04-21",
         "{\n\t\"workgroupName\":\t\"zelvane-wg\"\n}\n", "GetCredentials"},
    };
    const Key longTerm{kStaticKeyId, kStaticSecret, ""};
    auto [status, issued, verdict] = Send(vrel, calls[0], "vrel", longTerm);
    ASSERT_EQ(status, 200) << issued;
    const Key temporary{Element(issued, "AccessKeyId"), Element(issued, "SecretAccessKey"),
                        Element(issued, "SessionToken")};
    ASSERT_FALSE(temporary.token.empty()) << issued;

    for (const ServiceCall& call : calls)
    {
        const LoopbackFake& fake = call.toTokenService ? vrel : zelvane;
        for (const Key& key : {longTerm, temporary})
        {
            SCOPED_TRACE(std::string(call.service) + " with " + key.id);
            auto [code, body, seen] = Send(fake, call, call.service, key);
            EXPECT_EQ(code, 200) << body;
            EXPECT_EQ(seen, call.verdict);
        }
        if (call.toTokenService)
            continue;
        auto [code, body, seen] = Send(fake, call, "vrel", temporary);
        EXPECT_EQ(code, 403);
        EXPECT_EQ(seen, std::string("signature-mismatch: credential scoped to service vrel, not ") + call.service);
        auto [tokenCode, tokenBody, tokenSeen] = Send(fake, call, call.service, {temporary.id, temporary.secret, ""});
        EXPECT_EQ(tokenCode, 403);
        EXPECT_EQ(tokenSeen, "token-mismatch: no session token");
    }
}
} // namespace service_signing_test
