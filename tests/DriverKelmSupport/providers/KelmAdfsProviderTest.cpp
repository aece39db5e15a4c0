// The ADFS plug-in against the AD FS fake (idp-forms.test on its own port): the sign-on page, its form posted back on
// the same connection with the session cookie, the assertion exchanged at the token service; the form's relative and
// absolute actions; and the failures a user meets, each with its text.
#include "DriverKelmSupport/Core/KelmFactory.h"
#include "DriverKelmSupport/Plugin/KelmAdfsCredentialsProvider.h"
#include "KelmProviderSupport.h"

#include <gtest/gtest.h>

namespace kelm_adfs_provider_test
{
using KelmTest::ConnectionErrorOf;
using Ovrin::DriverKelmSupport::KelmAdfsCredentialsProvider;
using Ovrin::DriverKelmSupport::KelmConfiguration;

const std::string USER = "adfs.user@idp-forms.test";
const std::string PASSWORD = "Adfs pass+w&rd=%1"; // each of its marks travels encoded
const std::string SIGN_ON = "/adfs/ls/IdpInitiatedSignOn.aspx?loginToRp=urn%3Anorvia%3Awebservices";

class KelmAdfsProvider : public KelmProviderTest::ProviderTest
{
protected:
    KelmAdfsProvider() : ProviderTest("adfs") {}

    void SetUp() override
    {
        ProviderTest::SetUp();
        // The values are pasted into the JSON text without escaping, so a user or password with a
        // quote or a backslash would break it.
        Configure("\"user\":\"" + USER + "\",\"password\":\"" + PASSWORD + "\"");
        ListSecret(PASSWORD);
    }

    // The defaults are the account the fake was given in SetUp; a test passes other values to make
    // the sign-in fail.
    KelmConfiguration Config(const std::string& in_user = USER, const std::string& in_password = PASSWORD) const
    {
        KelmConfiguration config = Settings("ADFS");
        config.SetIdpHost("idp-forms.test");
        // The fake listens on its own port, so the configuration has to carry it.
        config.SetIdpPort(idp.Port());
        config.SetUser(in_user);
        config.SetPassword(in_password);
        return config;
    }
};

TEST_F(KelmAdfsProvider, TheFormSignInEndsInTheTokenServicesCredentials)
{
    // Going through the factory also checks that the plug-in name "ADFS" leads to this class; the
    // next two tests construct the class directly.
    const auto plugin = Ovrin::DriverKelmSupport::KelmFactory::CreatePluginCredentialsProvider(&log, Config());
    ASSERT_NE(nullptr, dynamic_cast<KelmAdfsCredentialsProvider*>(plugin.get()));
    const Kiv::Auth::KIVCredentials credentials = plugin->GetKIVCredentials();

    const std::vector<CloudTest::LoggedRequest> requests = IdpRequests();
    // This has to stop the test on failure, since both entries are indexed below.
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("GET", requests[0].method);
    EXPECT_EQ(SIGN_ON, requests[0].target) << "the default relying party, percent-encoded, on the configured port";
    EXPECT_EQ("sign-on-page", requests[0].verdict);
    const CloudTest::LoggedRequest& post = requests[1];
    EXPECT_EQ("signed-in", post.verdict);
    EXPECT_EQ("action", KelmProviderTest::Detail(post, "postedTo")) << "the page's relative action, &amp; decoded";
    EXPECT_EQ(std::vector<std::string>{"application/x-www-form-urlencoded; charset=utf-8"},
              post.HeaderValues("Content-Type"));
    ASSERT_EQ(1u, post.HeaderValues("Cookie").size()) << "the page's session cookie goes back";
    EXPECT_EQ(requests[0].connection, post.connection) << "one client for both requests";
    // In the password the blank becomes "+", while "+", "&", "=" and "%" become %2B, %26, %3D and
    // %25, so its ending "%1" arrives as "%251". Left unencoded, the "&" would split the field in
    // two.
    EXPECT_EQ("AuthMethod=FormsAuthentication&Kmsi=true&Password=Adfs+pass%2Bw%26rd%3D%251&UserName=adfs.user%40idp-"
              "forms.test",
              post.body)
        << "the page's fields in name order, the user and password filled in";
    // The assertion id the fake noted for this post ties the credentials to this very sign-in.
    ExpectIssuedFor(credentials, KelmProviderTest::Detail(post, "assertionId"));
    ExpectDatabaseSettings(*plugin, USER);

    // The request log still holds the first sign-in's two entries; another sign-in would add to
    // them.
    plugin->GetKIVCredentials();
    EXPECT_EQ(2u, IdpRequests().size()) << "served from the cache";
}

TEST_F(KelmAdfsProvider, AnAbsoluteActionIsNotFollowed)
{
    Scenario("absolute-action");
    KelmAdfsCredentialsProvider plugin(&log, Config(), {});
    plugin.GetKIVCredentials();
    const std::vector<CloudTest::LoggedRequest> requests = IdpRequests();
    ASSERT_EQ(2u, requests.size());
    // The page's GET went to this same target, so the action's own address played no part in where
    // the form was sent.
    EXPECT_EQ(SIGN_ON, requests[1].target) << "the POST goes to the sign-on URL";
    EXPECT_EQ("signed-in", requests[1].verdict);
}

TEST_F(KelmAdfsProvider, WhatAUserMeets)
{
    const std::string integrated =
        "ADFS Integrated Authentication is only supported on Windows. Please use Form Based ADFS Authentication.";
    // The request count shows how far each sign-in got: a wrong password is noticed only after
    // page and post, a failed GET leaves nothing to post, and a missing user or password stops the
    // plug-in before it connects.
    const struct
    {
        const char* scenario; // "" for none
        std::string user;
        std::string password;
        std::string text;
        std::size_t requests; // what the fake received
        const char* pins;
    } cases[] = {
        {"", USER, "wrong password!", "SAML assertion not found.", 2, "the sign-on page again"},
        {"get-500", USER, PASSWORD,
         "Connection to the AD FS server failed. Please check the IdP Host and IdP Port. Response code: 500", 1,
         "the page's GET fails"},
        {"", USER, "", integrated, 0, "no password: nothing is sent"},
        {"", "", PASSWORD, integrated, 0, "no user"},
    };
    for (const auto& c : cases)
    {
        if (*c.scenario)
            Scenario(c.scenario);
        // Requests of earlier rows are skipped, so the count below belongs to this row alone.
        idp.SkipLoggedRequests();
        // A new plug-in for each row starts without anything cached by an earlier one.
        KelmAdfsCredentialsProvider plugin(&log, Config(c.user, c.password), {});
        EXPECT_EQ(c.text, ConnectionErrorOf([&] { plugin.GetKIVCredentials(); })) << c.pins;
        EXPECT_EQ(c.requests, IdpRequests().size()) << c.pins;
        // The scenario is switched off again because the rows after it expect the fake's normal
        // behaviour.
        if (*c.scenario)
            idp.Scenario(c.scenario, false);
    }
}
// Mend: a refusal whose page is a JSON document of credentials leaves none of them in the trace.
TEST_F(KelmAdfsProvider, AJsonRefusalLeavesNoCredentialInTheTrace)
{
    ExpectJsonRefusalMasked(
        SIGN_ON,
        [&] {
            // The plug-in is a temporary that lives until the end of this statement, so the whole
            // sign-in and the plug-in's destruction happen inside the callback.
            Ovrin::DriverKelmSupport::KelmFactory::CreatePluginCredentialsProvider(&log, Config())->GetKIVCredentials();
        });
}
} // namespace kelm_adfs_provider_test
