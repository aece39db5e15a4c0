// The profile login against the token-service fake over HTTPS, with the shared files in a temporary folder named by
// KIV_CONFIG_FILE and KIV_SHARED_CREDENTIALS_FILE: static keys and which file wins, a role chain whose AssumeRole
// requests the fake verifies with each source's keys, a plug-in profile, a credential process of the config file,
// the loop and length limits, the missing profile and the service's refusal, and what each hands the driver.
#include "DriverKelmSupport/Plugin/KelmProfileCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmFactory.h"
#include "DriverKelmSupport/KelmTestCommon.h"
#include "KelmExchangeFixture.h"
#include "KelmTestSupport.h"
#include "Support/SupportTestDoubles.h"
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace kelm_profile_provider_test
{
using KelmTest::ConnectionErrorOf;
using Ovrin::DriverKelmSupport::KelmConfiguration;
using Ovrin::DriverKelmSupport::KelmFactory;
using Ovrin::DriverKelmSupport::KelmProfileCredentialsProvider;

const char STATIC_KEY[] = "AKIDPROFILESTATIC"; // the key the fake checks the chain's first signature with
const char STATIC_SECRET[] = "profile-static-secret";
const char ROLE_PREFIX[] = "qox:kiv:kelm::100000000001:role/";
const char JWT_ROLE[] = "qox:kiv:kelm::100000000001:role/zelvane-jwt";

std::string Keys(const Kiv::Auth::KIVCredentials& in_credentials)
{
    return in_credentials.GetKIVAccessKeyId() + "|" + in_credentials.GetKIVSecretKey() + "|" +
           in_credentials.GetSessionToken();
}

class KelmProfileExchange : public KelmTest::VrelExchange
{
protected:
    void SetUp() override
    {
        VrelExchange::SetUp();
        setenv("KIV_CONFIG_FILE", (files.Path() / "config").c_str(), 1);
        setenv("KIV_SHARED_CREDENTIALS_FILE", (files.Path() / "credentials").c_str(), 1);
        unsetenv("KIV_DEFAULT_PROFILE");
        // The run's key table, which every signature check of the fake reads.
        std::ofstream(shared.Path() / "keys.jsonl", std::ios::app)
            << R"({"accessKeyId": ")" << STATIC_KEY << R"(", "secret": ")" << STATIC_SECRET
            << R"(", "token": null, "issuedBy": "test", "expiration": null})"
            << "\n";
    }
    void TearDown() override
    {
        for (const char* name : {"KIV_CONFIG_FILE", "KIV_SHARED_CREDENTIALS_FILE", "KIV_DEFAULT_PROFILE"})
            unsetenv(name);
        VrelExchange::TearDown();
    }

    void Files(const std::string& in_config, const std::string& in_credentials) const
    {
        std::ofstream(files.Path() / "config") << in_config;
        std::ofstream(files.Path() / "credentials") << in_credentials;
    }

    KelmConfiguration Named(const std::string& in_profile) const
    {
        KelmConfiguration config = Settings();
        config.SetProfileName(in_profile);
        return config;
    }

    /// The credentials of a new provider of the profile, or its error.
    std::string Resolve(const std::string& in_profile) const
    {
        KelmProfileCredentialsProvider provider(nullptr, Named(in_profile));
        std::string keys;
        const std::string error = ConnectionErrorOf([&] { keys = Keys(provider.GetKIVCredentials()); });
        return "<no error>" == error ? keys : error;
    }

    static std::string Static(const std::string& in_name, const std::string& in_key, const std::string& in_secret)
    {
        return "[" + in_name + "]\nkiv_access_key_id = " + in_key + "\nkiv_secret_access_key = " + in_secret + "\n";
    }

    /// "[profile <name>]" assuming the role of that name with the keys of the source profile.
    static std::string RoleProfile(const std::string& in_name, const std::string& in_source)
    {
        return "[profile " + in_name + "]\nrole_qox = " + ROLE_PREFIX + in_name + "\nsource_profile = " + in_source +
               "\n";
    }

    CloudTest::TemporaryDirectory files;
};

TEST_F(KelmProfileExchange, StaticKeysAndWhichFileWins)
{
    Files(Static("default", "AKCONFDEFAULT", "s") + Static("profile both", "AKCONF", "sconf") +
              "[profile conly]\nkiv_access_key_id=AKCONLY\nkiv_secret_access_key=sconly\nkiv_session_token=tonly\n" +
              Static("profile fromenv", "AKENV", "senv") + "[profile nokeys]\nregion=kv-east-1\n",
          Static("default", "AKDEFAULT", "sdefault") + Static("both", "AKCRED", "scred"));
    const struct
    {
        std::string profile;
        const char* defaultProfile; // KIV_DEFAULT_PROFILE, null: unset
        std::string outcome;
        const char* pins;
    } cases[] = {
        {"", nullptr, "AKDEFAULT|sdefault|", "no name: the profile default, from the credentials file"},
        {"", "fromenv", "AKENV|senv|", "no name: KIV_DEFAULT_PROFILE"},
        {"", "", "AKDEFAULT|sdefault|", "an empty KIV_DEFAULT_PROFILE counts as unset"},
        {"both", "fromenv", "AKCRED|scred|",
         "a name wins over KIV_DEFAULT_PROFILE; the credentials file over the "
         "config file"},
        {"conly", nullptr, "AKCONLY|sconly|tonly", "the config file's only profile, with its session token"},
        {"nokeys", nullptr, "||", "a profile without keys gives empty credentials"},
        {"absent", nullptr, "No KIV profile found: absent", "in neither file"},
    };
    for (const auto& c : cases)
    {
        if (nullptr != c.defaultProfile)
            setenv("KIV_DEFAULT_PROFILE", c.defaultProfile, 1);
        else
            unsetenv("KIV_DEFAULT_PROFILE");
        EXPECT_EQ(c.outcome, Resolve(c.profile)) << c.pins;
    }
    EXPECT_TRUE(fake.Requests().empty()) << "static keys send nothing";

    KelmProfileCredentialsProvider provider(nullptr, Named("both"));
    KelmTest::RecordingCredentials record;
    provider.GetConnectionSettings(record);
    EXPECT_TRUE(record.calls.empty()) << "a static profile hands the driver nothing";
    EXPECT_EQ("AKCRED", provider.GetKIVCredentials().GetKIVAccessKeyId()) << "served from the cache";

    KelmProfileCredentialsProvider empty(nullptr, Named("nokeys"));
    EXPECT_TRUE(empty.GetKIVCredentials().IsEmpty());
    EXPECT_FALSE(empty.CanUseCachedKivCredentials());
    EXPECT_EQ("Chained profiles loop, please update profile settings.",
              ConnectionErrorOf([&] { empty.GetKIVCredentials(); }))
        << "empty keys are not cached, and the second resolution finds the name visited";

    const auto first = KelmFactory::CreateProfileCredentialsProvider(nullptr, Named("both"));
    const auto second = KelmFactory::CreateProfileCredentialsProvider(nullptr, Named("both"));
    ASSERT_NE(nullptr, first);
    EXPECT_NE(first, second);
    first->GetKIVCredentials();
    EXPECT_TRUE(first->CanUseCachedKivCredentials());
    EXPECT_FALSE(second->CanUseCachedKivCredentials()) << "two share no cache";
}

TEST_F(KelmProfileExchange, ARoleChainSignedWithEachSourcesKeys)
{
    OvrinTest::RecordingLogger log(Ovrin::Support::LOG_TRACE);
    Files(RoleProfile("a", "b") + RoleProfile("b", "c") + RoleProfile("c", "d"),
          Static("d", STATIC_KEY, STATIC_SECRET));
    KelmProfileCredentialsProvider provider(&log, Named("a"));
    EXPECT_EQ("FAKEASSUMED3|fake-secret-3|fake-token-3", Keys(provider.GetKIVCredentials()));

    const std::vector<Form> forms = Forms();
    ASSERT_EQ(3u, forms.size());
    const std::regex generated("odbc-[0-9]{13}");
    const char* const expected[][2] = {{"c", STATIC_KEY}, {"b", "FAKEASSUMED1"}, {"a", "FAKEASSUMED2"}};
    for (std::size_t i = 0; i < forms.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ("AssumeRole", forms[i].at("<verdict>")) << "the fake verified the signature with the source's keys";
        EXPECT_EQ(std::string(ROLE_PREFIX) + expected[i][0], forms[i].at("RoleQox"));
        EXPECT_EQ(expected[i][1], forms[i].at("<signer>"));
        EXPECT_TRUE(std::regex_match(forms[i].at("RoleSessionName"), generated)) << forms[i].at("RoleSessionName");
        EXPECT_EQ(0u, forms[i].count("DurationSeconds"));
    }

    provider.GetKIVCredentials();
    EXPECT_EQ(3u, fake.Requests().size()) << "served from the cache";
    KelmTest::RecordingCredentials record;
    provider.GetConnectionSettings(record);
    EXPECT_TRUE(record.calls.empty()) << "a role profile hands the driver nothing";
    EXPECT_EQ(0, SecretCheck(log.lines)) << "no key of the chain in the trace and debug lines";

    // A configured session name goes as it is.
    fake.Reset();
    fake.Control(R"({"command": "role", "assumeRoleSessionName": "named-session"})");
    Files(RoleProfile("named", "d") + "role_session_name = named-session\n", Static("d", STATIC_KEY, STATIC_SECRET));
    EXPECT_EQ("FAKEASSUMED4|fake-secret-4|fake-token-4", Resolve("named"));
    EXPECT_EQ("named-session", Forms().at(0).at("RoleSessionName"));
}

TEST_F(KelmProfileExchange, TheServicesRefusalIsItsNameAndMessage)
{
    Files(RoleProfile("a", "d"), Static("d", STATIC_KEY, "not-the-secret"));
    EXPECT_EQ("SignatureDoesNotMatch: The request's signature is not the one its access key's secret gives.",
              Resolve("a"))
        << "no response code in this text";

    fake.Reset();
    fake.Scenario("AccessDenied");
    Files(RoleProfile("a", "d"), Static("d", STATIC_KEY, STATIC_SECRET));
    KelmProfileCredentialsProvider provider(nullptr, Named("a"));
    EXPECT_EQ("AccessDenied: the caller may not assume this role",
              ConnectionErrorOf([&] { provider.GetKIVCredentials(); }));
    EXPECT_FALSE(provider.CanUseCachedKivCredentials()) << "nothing cached after an error";
}

TEST_F(KelmProfileExchange, LoopsAndTheLengthOfAChain)
{
    std::string config = "[profile self]\nrole_qox = r\nsource_profile = self\n[profile orphan]\nrole_qox = r\n";
    // long0 .. long99 assume roles down to long100, a static profile: 101 names. wide0 .. wide100 down to wide101:
    // 102 names.
    for (int i = 0; i < 100; ++i)
        config += RoleProfile("long" + std::to_string(i), "long" + std::to_string(i + 1));
    for (int i = 0; i < 101; ++i)
        config += RoleProfile("wide" + std::to_string(i), "wide" + std::to_string(i + 1));
    Files(config, Static("long100", STATIC_KEY, STATIC_SECRET) + Static("wide101", STATIC_KEY, STATIC_SECRET));

    EXPECT_EQ("Chained profiles loop, please update profile settings.", Resolve("self"));
    EXPECT_EQ("No KIV profile found: ", Resolve("orphan")) << "no source_profile: the empty name";
    EXPECT_EQ("Maximum chained profiles reached, please update profile settings.", Resolve("wide0"));
    EXPECT_TRUE(fake.Requests().empty()) << "the limits stop a chain before any request";

    EXPECT_EQ("FAKEASSUMED100|fake-secret-100|fake-token-100", Resolve("long0")) << "101 names resolve";
    const std::vector<Form> forms = Forms();
    ASSERT_EQ(100u, forms.size());
    EXPECT_EQ(std::string(ROLE_PREFIX) + "long0", forms.back().at("RoleQox"));
    EXPECT_EQ("FAKEASSUMED99", forms.back().at("<signer>"));
}

TEST_F(KelmProfileExchange, APluginProfile)
{
    const std::string token = Mint(R"(jwt --claims '{"sub": "u", "email": "carol@example.test"}')");
    // role_qox is the plug-in's argument and would make a role profile too: the plug-in wins and the role and its
    // source profile are ignored.
    Files("[profile idp]\nplugin_name = JwtKelmAuthPlugin\nweb_identity_token = " + token + "\nrole_qox = " + JWT_ROLE +
              "\nsource_profile = d\n[profile other]\nplugin_name = SomeOtherIdp\n",
          Static("d", STATIC_KEY, STATIC_SECRET));
    OvrinTest::RecordingLogger log(Ovrin::Support::LOG_TRACE);
    KelmProfileCredentialsProvider provider(&log, Named("idp"));
    KelmTest::RecordingCredentials record;
    provider.GetConnectionSettings(record);
    EXPECT_EQ((std::vector<std::string>{"SetDbUser(carol@example.test)", "SetAutoCreate(1)"}), record.calls)
        << "the plug-in's database settings reach the driver";
    EXPECT_EQ("FAKEASSUMED1|fake-secret-1|fake-token-1", Keys(provider.GetKIVCredentials()));
    const std::vector<Form> forms = Forms();
    ASSERT_EQ(1u, forms.size()) << "one sign-in, then the cache";
    EXPECT_EQ("AssumeRoleWithWebIdentity", forms[0].at("<verdict>"));
    EXPECT_EQ("no", forms[0].at("<signed>"));
    EXPECT_EQ(JWT_ROLE, forms[0].at("RoleQox"));
    EXPECT_EQ(0, SecretCheck(log.lines)) << "no token of the profile in the trace and debug lines";

    EXPECT_EQ("Failed to retrieve SAML assertion. Please verify the connection settings.", Resolve("other"))
        << "a name outside the table: the external plug-in's error passes unchanged";
}

TEST_F(KelmProfileExchange, ACredentialProcessOfTheConfigFile)
{
    const std::filesystem::path script = files.Path() / "print-credentials";
    std::ofstream(script) << "#!/bin/sh\necho '{\"Version\": 1, \"AccessKeyId\": \"AKPROCESS\", "
                             "\"SecretAccessKey\": \"process-secret\", \"SessionToken\": \"process-token\"}'\n";
    chmod(script.c_str(), 0700);
    Files("[profile proc]\ncredential_process = " + script.string() + "\n[default]\ncredential_process = " +
              script.string() + "\n[unprefixed]\ncredential_process = " + script.string() + "\n",
          "");
    // The cloud SDK reads the config file at its start; here its reading is started (or made to read again) by hand.
    const bool started = nullptr == Kiv::Config::s_configManager;
    if (started)
        Kiv::Config::InitConfigAndCredentialsCacheManager();
    else
        Kiv::Config::s_configManager->ReloadConfigFile();

    EXPECT_EQ("AKPROCESS|process-secret|process-token", Resolve("proc")) << "\"[profile proc]\": both readers agree";
    EXPECT_EQ("AKPROCESS|process-secret|process-token", Resolve("default")) << "\"[default]\": both readers agree";
    EXPECT_EQ("AKPROCESS|process-secret|process-token", Resolve("unprefixed"))
        << "\"[unprefixed]\" in the config file: the profile loader's command runs, although the cloud SDK's own "
           "reading of the file refuses the section";
    KelmProfileCredentialsProvider provider(nullptr, Named("proc"));
    KelmTest::RecordingCredentials record;
    provider.GetConnectionSettings(record);
    EXPECT_TRUE(record.calls.empty()) << "a process profile hands the driver nothing";
    EXPECT_TRUE(fake.Requests().empty());

    if (started)
        Kiv::Config::CleanupConfigAndCredentialsCacheManager();
}
} // namespace kelm_profile_provider_test
