// The factory's creators of the cloud SDK's providers: a static provider signs, through the SDK's signer and the
// token-service client, requests that the verifying fake accepts (and a wrong secret is refused), empty keys give
// empty credentials, and every call makes a new provider.
#include "DriverKelmSupport/Core/KelmFactory.h"

#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "kiv-sdk-core/auth/DefaultKIVCredentialsProviderChain.h"
#include "kiv-sdk-core/auth/InstanceProfileCredentialsProvider.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"
#include "kiv-vrel/VrelClient.h"
#include "kiv-vrel/VrelFakeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kelm_factory_test
{
using Ovrin::DriverKelmSupport::KelmConfiguration;
using Ovrin::DriverKelmSupport::KelmCredentials;
using Ovrin::DriverKelmSupport::KelmFactory;

using KelmFactorySigning = CloudTest::VrelFakeFixture;

// Requests signed with the factory's static credentials go to a fake that checks the signature, so
// the keys are shown to arrive intact and not merely to be stored. The other tests look at the
// providers themselves: their kind, their identity and the values they return.
TEST_F(KelmFactorySigning, AStaticProviderSignsRequestsTheSignatureCheckAccepts)
{
    // The last row keeps the same key id with a wrong secret. Without it, a fake that accepted
    // everything would pass the first two rows as well.
    const struct
    {
        const char* secret;
        const char* token;
        const char* verdict;
        const char* pins;
    } cases[] = {
        {SECRET, "", "AssumeRole", "keys without a session token"},
        {SECRET, "kelm/session+token", "AssumeRole", "with a session token"},
        {"not-the-secret", "", "signature-mismatch: signature does not match", "the check is live"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        // Clears the log, so that exactly one request is expected in each row.
        fake.Reset();
        const KelmConfiguration settings(KelmCredentials(ACCESS_KEY_ID, c.secret, c.token));
        Kiv::Vrel::VrelClient client(KelmFactory::CreateStaticCredentialsProvider(settings), config);
        const auto outcome = client.AssumeRole(RoleRequest());
        const auto received = fake.Requests();
        ASSERT_EQ(1u, received.size());
        EXPECT_EQ(c.verdict, received[0].verdict);
        // An accepted request has the action's name as its verdict, so the same text tells whether
        // the call must succeed.
        EXPECT_EQ(std::string(c.verdict) == "AssumeRole", outcome.IsSuccess());
        // An empty session token must leave the header out altogether, not send it with an empty
        // value.
        EXPECT_EQ(*c.token != '\0', received[0].HasHeader("X-Nrv-Security-Token"));
    }
}

// Covers the providers without any request: first with empty keys, then with three distinct
// values.
TEST(KelmFactory, EachCallMakesANewProviderOfTheSdksKind)
{
    const KelmConfiguration empty(KelmCredentials("", "", ""));
    const auto first = KelmFactory::CreateStaticCredentialsProvider(empty);
    const auto second = KelmFactory::CreateStaticCredentialsProvider(empty);
    ASSERT_NE(nullptr, first);
    // Compares the pointers. Both providers are still alive here, so different addresses mean
    // different objects.
    EXPECT_NE(first, second);
    // The cast gives null for a provider of another kind.
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<Kiv::Auth::SimpleKIVCredentialsProvider>(first));
    EXPECT_TRUE(first->GetKIVCredentials().IsEmpty()) << "empty keys are not checked, only handed on";

    const KelmConfiguration keys(KelmCredentials("AKID", "secret", "token"));
    const Kiv::Auth::KIVCredentials credentials =
        KelmFactory::CreateStaticCredentialsProvider(keys)->GetKIVCredentials();
    // Joined with bars, so that two swapped values show up in one comparison.
    EXPECT_EQ("AKID|secret|token", credentials.GetKIVAccessKeyId() + "|" + credentials.GetKIVSecretKey() + "|" +
                                       credentials.GetSessionToken());
}

// Checks only the kinds. No credentials are asked of the providers, so the result does not rest on
// which ones the machine offers.
TEST_F(KelmFactorySigning, TheMetadataAndDefaultChainCreatorsGiveTheSdksProviders)
{
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<Kiv::Auth::InstanceProfileCredentialsProvider>(
                           KelmFactory::CreateInstanceProfileCredentialsProvider()));
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<Kiv::Auth::DefaultKIVCredentialsProviderChain>(
                           KelmFactory::CreateDefaultCredentialsProvider()));
}
} // namespace kelm_factory_test
