// The JWT plug-ins: the database user from a token's claims (a plug-in that records the exchange it would make), the
// token's shape and the basic plug-in's arguments, and the exchange against the token-service fake over HTTPS with
// tokens minted by tests/cloud/mint.py: an unsigned AssumeRoleWithWebIdentity with the configured session name,
// DurationSeconds only above 0, credentials cached, the service's refusals, and debug logs that hold no token.
#include "DriverKelmSupport/Plugin/KelmJwtBasicCredentialsProvider.h"

#include "DriverKelmSupport/KelmTestCommon.h"
#include "KelmExchangeFixture.h"
#include "KelmTestSupport.h"
#include "Support/ErrorException.h"
#include "Support/SupportTestDoubles.h"
#include "kiv-sdk-core/utils/base64/Base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kelm_jwt_plugin_test
{
using KelmTest::ConnectionErrorOf;
using Ovrin::DriverKelmSupport::KelmConfiguration;
using Ovrin::DriverKelmSupport::KelmJwtBasicCredentialsProvider;
using Ovrin::DriverKelmSupport::KelmJwtPluginCredentialsProvider;
using Arguments = std::map<std::string, std::string>;

const char ROLE[] = "qox:kiv:kelm::100000000001:role/zelvane-jwt";

std::string Base64Url(const std::string& in_text)
{
    std::string text = Kiv::Utils::Base64::Base64().Encode(
        Kiv::Utils::ByteBuffer(reinterpret_cast<const unsigned char*>(in_text.data()), in_text.size()));
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    text.erase(text.find_last_not_of('=') + 1);
    return text;
}

/// A token of the claims text; its header and signature are never looked at here.
std::string Token(const std::string& in_claims)
{
    return Base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + Base64Url(in_claims) + ".c2lnbmF0dXJl";
}

/// The message key of the error the body raises, with its first parameter ("<no error>" when it raises none).
std::string ErrorOf(const std::function<void()>& in_body)
{
    try
    {
        in_body();
    }
    catch (const Ovrin::Support::ErrorException& e)
    {
        const auto& parameters = e.GetMessageParams();
        return e.GetMessageKeyOrText().GetAsUTF8() + ": " + (parameters.empty() ? "" : parameters[0].GetAsUTF8());
    }
    return "<no error>";
}

/// The basic plug-in; unless told to exchange, it records what it would send instead of calling the token service.
class JwtPlugin : public KelmJwtBasicCredentialsProvider
{
public:
    explicit JwtPlugin(const KelmConfiguration& in_config, Ovrin::Support::ILogger* in_log = nullptr,
                       const Arguments& in_arguments = {})
        : KelmJwtBasicCredentialsProvider(in_log, in_config, in_arguments)
    {
    }

    Kiv::Auth::KIVCredentials AssumeRoleWithJwtRequest(const std::string& in_token, const std::string& in_role,
                                                       const std::string& in_session) override
    {
        if (exchange)
            return KelmJwtBasicCredentialsProvider::AssumeRoleWithJwtRequest(in_token, in_role, in_session);
        exchanges.push_back((in_token == GetJwtAssertion() ? "the token | " : "another token | ") + in_role + " | " +
                            in_session);
        return Kiv::Auth::KIVCredentials("AKID", "SECRET", "TOKEN");
    }

    Arguments& Map() { return m_argsMap; }

    bool exchange = false;
    std::vector<std::string> exchanges;
};

KelmConfiguration WithToken(const std::string& in_token)
{
    KelmConfiguration config = KelmTest::EmptyConfiguration();
    config.SetWebIdentityToken(in_token);
    config.SetRoleQOX(ROLE);
    return config;
}

TEST(KelmJwtPlugin, TheDatabaseUserOfTheClaims)
{
    // '{"upn":"?>?"}' is "eyJ1cG4iOiI/Pj8ifQ" in the standard alphabet: "/" where Base64url writes "_".
    const std::string slashClaims = R"({"upn":"?>?"})";
    ASSERT_NE(std::string::npos, Base64Url(slashClaims).find('_'));
    const std::string plusClaims = R"({"upn":"~~~"})"; // "+" in the standard alphabet
    ASSERT_NE(std::string::npos, Base64Url(plusClaims).find('-'));
    const struct
    {
        std::string claimsPart; // Base64url text
        std::string dbUser;     // configured
        bool autoCreate;        // configured
        Arguments expected;     // "dbuser" and "autocreate" afterwards, absent ones left out
        const char* pins;
    } cases[] = {
        {Base64Url(R"({"preferred_username":"pu","upn":"u"})"),
         "",
         false,
         {{"dbuser", "pu"}, {"autocreate", "true"}},
         "the first of the four names present"},
        {Base64Url(R"({"email":"","upn":"u@x"})"),
         "",
         false,
         {{"dbuser", "u@x"}, {"autocreate", "true"}},
         "an empty claim is passed over"},
        {Base64Url(R"({"upn":"u","email":"e","DbUser":"d"})"),
         "",
         false,
         {{"dbuser", "d"}, {"autocreate", "true"}},
         "the names' order, not the token's"},
        {Base64Url(R"({"email":"e@x"})"),
         "given",
         false,
         {{"dbuser", "e@x"}, {"autocreate", "true"}},
         "a claim replaces a configured user"},
        {Base64Url(R"({"sub":"s"})"), "", false, {}, "no claim, no user: neither entry"},
        {Base64Url(R"({"sub":"s"})"), "", true, {{"autocreate", "1"}}, "... and auto-create stays as configured"},
        {Base64Url(R"({"sub":"s"})"),
         "given",
         false,
         {{"dbuser", "given"}, {"autocreate", "true"}},
         "a configured user sets auto-create"},
        {Base64Url(R"({"DbUser":5,"email":"e"})"),
         "",
         false,
         {{"dbuser", "e"}, {"autocreate", "true"}},
         "a claim that is no string counts as empty"},
        {Base64Url(R"({"x":{"DbUser":"n"}})"), "", false, {}, "top-level members only"},
        {Base64Url(R"(["DbUser","d"])"), "", false, {}, "claims that are no object"},
        {Base64Url("not json"),
         "given",
         false,
         {{"dbuser", "given"}, {"autocreate", "true"}},
         "claims that are not JSON are no error"},
        {Base64Url(std::string(R"({"upn":"z"})") + '\0' + "trailing"),
         "",
         false,
         {{"dbuser", "z"}, {"autocreate", "true"}},
         "the claims end at the first zero byte"},
        {Base64Url(slashClaims), "", false, {{"dbuser", "?>?"}, {"autocreate", "true"}}, "\"_\" is \"/\""},
        {Base64Url(plusClaims), "", false, {{"dbuser", "~~~"}, {"autocreate", "true"}}, "\"-\" is \"+\""},
        {Base64Url(R"({"upn":"a"})") + "=",
         "",
         false,
         {{"dbuser", "a"}, {"autocreate", "true"}},
         "the padding already there"},
    };
    for (const auto& c : cases)
    {
        KelmConfiguration config = WithToken("header." + c.claimsPart + ".signature");
        config.SetDbUser(c.dbUser);
        config.SetAutoCreate(c.autoCreate);
        JwtPlugin plugin(config);
        const std::string error = ConnectionErrorOf([&] { plugin.GetKIVCredentials(); });
        ASSERT_EQ("<no error>", error) << c.pins;
        Arguments found;
        for (const char* key : {"dbuser", "autocreate"})
        {
            if (plugin.Map().count(key))
                found[key] = plugin.Map()[key];
        }
        EXPECT_EQ(c.expected, found) << c.pins;
        EXPECT_EQ(std::vector<std::string>{std::string("the token | ") + ROLE + " | jwt_zelvane_session"},
                  plugin.exchanges)
            << c.pins;
    }
}

TEST(KelmJwtPlugin, TheTokensShapeAndTheArguments)
{
    const struct
    {
        KelmConfiguration config;
        std::string outcome; // the exchange recorded, or the error
        const char* pins;
    } cases[] = {
        {KelmTest::EmptyConfiguration(),
         "KelmConnectionError: Authentication failed, please verify that WEB_IDENTITY_TOKEN is provided.",
         "the token is checked first"},
        {[]
         {
             KelmConfiguration config = KelmTest::EmptyConfiguration();
             config.SetWebIdentityToken(Token("{}"));
             return config;
         }(),
         "KelmConnectionError: Authentication failed, please verify that ROLE_QOX is provided.", "then the role"},
        {WithToken("a.b"), "KelmConnectionError: Invalid JWT assertion. Please verify the connection settings.",
         "one dot"},
        {WithToken("a.e30.c.d"), "KelmConnectionError: Invalid JWT assertion. Please verify the connection settings.",
         "three dots"},
        {WithToken("a.eyJhY.c"), "DSInvalidBase64EncodedStringLenError: 5",
         "claims of 4k + 1 characters: the driver-support library's error"},
        {WithToken("a..c"), std::string("the token | ") + ROLE + " | jwt_zelvane_session",
         "empty claims: no user, no error"},
        {[]
         {
             KelmConfiguration config = WithToken(Token("{}"));
             config.SetRoleSessionName("mine");
             return config;
         }(),
         std::string("the token | ") + ROLE + " | mine", "a configured session name"},
    };
    for (const auto& c : cases)
    {
        JwtPlugin plugin(c.config);
        const std::string error = ErrorOf([&] { plugin.GetKIVCredentials(); });
        EXPECT_EQ(c.outcome, "<no error>" == error ? plugin.exchanges.at(0) : error) << c.pins;
    }

    // The base of the JWT plug-ins has no token of its own.
    KelmJwtPluginCredentialsProvider base(nullptr, WithToken(Token("{}")), {});
    EXPECT_EQ("Failed to retrieve JWT assertion. Please verify the connection settings.",
              ConnectionErrorOf([&] { base.GetKIVCredentials(); }));

    JwtPlugin cached(WithToken(Token(R"({"email":"e"})")));
    cached.GetKIVCredentials();
    cached.GetKIVCredentials();
    EXPECT_EQ(1u, cached.exchanges.size()) << "the second request is served from the cache";
    KelmTest::RecordingCredentials record;
    cached.GetConnectionSettings(record);
    EXPECT_EQ((std::vector<std::string>{"SetDbUser(e)", "SetAutoCreate(1)"}), record.calls);
}

/// The token-service fake with JWTs minted for the run.
class KelmJwtExchange : public KelmTest::VrelExchange
{
protected:
    std::string MintJwt(const std::string& in_claims) { return Mint("jwt --claims '" + in_claims + "'"); }

    KelmConfiguration Settings(const std::string& in_token) const
    {
        KelmConfiguration config = VrelExchange::Settings();
        config.SetWebIdentityToken(in_token);
        config.SetRoleQOX(ROLE);
        return config;
    }
};

TEST_F(KelmJwtExchange, AnUnsignedAssumeRoleWithWebIdentityWhoseCredentialsAreCached)
{
    OvrinTest::RecordingLogger log(Ovrin::Support::LOG_TRACE);
    const std::string token = MintJwt(R"({"sub": "zelvane-test-user", "email": "alice@example.test"})");
    KelmConfiguration config = Settings(token);
    config.SetRegion("kv-west-9");
    config.SetSslInsecure(true);
    JwtPlugin plugin(config, &log);
    plugin.exchange = true;
    const Kiv::Auth::KIVCredentials credentials = plugin.GetKIVCredentials();
    EXPECT_EQ("FAKEASSUMED1|fake-secret-1|fake-token-1", credentials.GetKIVAccessKeyId() + "|" +
                                                             credentials.GetKIVSecretKey() + "|" +
                                                             credentials.GetSessionToken());
    EXPECT_EQ(Kiv::Auth::KIVCredentials::NeverExpires(), credentials.GetExpiration()) << "the result's is not kept";

    const std::vector<Form> forms = Forms();
    ASSERT_EQ(1u, forms.size());
    EXPECT_EQ((Form{{"Action", "AssumeRoleWithWebIdentity"},
                    {"Version", "2011-06-15"},
                    {"RoleQox", ROLE},
                    {"RoleSessionName", "jwt_zelvane_session"},
                    {"WebIdentityToken", token},
                    {"<verdict>", "AssumeRoleWithWebIdentity"},
                    {"<signed>", "no"},
                    {"<signer>", ""}}),
              forms[0])
        << "the whole token as received, no signature, no DurationSeconds";

    plugin.GetKIVCredentials();
    EXPECT_EQ(1u, fake.Requests().size()) << "served from the cache";
    KelmTest::RecordingCredentials record;
    plugin.GetConnectionSettings(record);
    EXPECT_EQ((std::vector<std::string>{"SetDbUser(alice@example.test)", "SetAutoCreate(1)"}), record.calls);

    std::string configLine;
    for (const std::string& line : log.lines)
    {
        if (std::string::npos != line.find("config.endpointOverride: " + fake.Url()))
            configLine = line;
    }
    ASSERT_FALSE(configLine.empty());
    EXPECT_NE(std::string::npos, configLine.find("config.verifySSL: true")) << "ssl_insecure is not applied";
    // Mend: the exchange's client is built for the connection's region, so no instance-metadata request comes first.
    EXPECT_NE(std::string::npos, configLine.find("config.region: kv-west-9,")) << "the configured region";
    EXPECT_EQ(0, SecretCheck(log.lines)) << "no token or key of the run in the trace and debug lines";
    EXPECT_EQ(1, SecretCheck({"leaked " + token.substr(0, 40)})) << "the check knows the token";
}

TEST_F(KelmJwtExchange, DurationSecondsOnlyAboveZero)
{
    const auto BadDuration = [](const std::string& in_value)
    {
        return "KelmConnectionError: Invalid value for duration: \"" + in_value +
               "\". It must be a whole number from 0 to 2147483647.";
    };
    const struct
    {
        std::uint16_t configured; // the "duration" setting (0: not in the argument map)
        Arguments arguments;      // a profile's or a caller's arguments
        int sent;                 // DurationSeconds the fake expects (0: none)
        std::string outcome;      // the fake's verdict, or the error
    } cases[] = {
        {0, {}, 0, "AssumeRoleWithWebIdentity"},
        {900, {}, 900, "AssumeRoleWithWebIdentity"},
        {0, {{"duration", "0"}}, 0, "AssumeRoleWithWebIdentity"},
        {0, {{"duration", "3600"}}, 3600, "AssumeRoleWithWebIdentity"},
        // Mend: a value that is no whole number names the setting and the value (negative ones included, which
        // went unsent before).
        {0, {{"duration", "-5"}}, 0, BadDuration("-5")},
        {0, {{"duration", "15 minutes"}}, 0, BadDuration("15 minutes")},
        {0, {{"duration", "1099511627776"}}, 0, BadDuration("1099511627776")},
        {0, {{"duration", ""}}, 0, BadDuration("")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.configured) + " / " + (c.arguments.empty() ? "" : c.arguments.at("duration")));
        fake.Reset();
        fake.Control(R"({"command": "role", "webIdentityDuration": )" + std::to_string(c.sent) + "}");
        KelmConfiguration config = Settings(MintJwt(R"({"sub": "u"})"));
        config.SetDuration(c.configured);
        JwtPlugin plugin(config, nullptr, c.arguments);
        plugin.exchange = true;
        const std::string error = ErrorOf([&] { plugin.GetKIVCredentials(); });
        const std::vector<Form> forms = Forms();
        EXPECT_EQ(c.outcome, "<no error>" == error ? forms.at(0).at("<verdict>") : error);
        if ("<no error>" != error)
        {
            EXPECT_TRUE(forms.empty()) << "refused before anything is sent";
            continue;
        }
        EXPECT_EQ(c.sent ? std::to_string(c.sent) : "<none>",
                  forms[0].count("DurationSeconds") ? forms[0].at("DurationSeconds") : "<none>");
    }
}

TEST_F(KelmJwtExchange, TheServicesRefusalsAreItsTextAndCacheNothing)
{
    JwtPlugin unminted(Settings(Token(R"({"sub": "u"})")));
    unminted.exchange = true;
    EXPECT_EQ("InvalidIdentityToken: the web identity token is not one the tests minted (HTTP response code: 400)",
              ConnectionErrorOf([&] { unminted.GetKIVCredentials(); }))
        << "the signature is the service's to check";

    fake.Scenario("AccessDenied");
    JwtPlugin refused(Settings(MintJwt(R"({"sub": "u", "upn": "bob"})")));
    refused.exchange = true;
    EXPECT_EQ("AccessDenied: the caller may not assume this role (HTTP response code: 403)",
              ConnectionErrorOf([&] { refused.GetKIVCredentials(); }));
    EXPECT_FALSE(refused.CanUseCachedKivCredentials());
    EXPECT_EQ("bob", refused.Map()["dbuser"]) << "the claims were read before the exchange";
}
} // namespace kelm_jwt_plugin_test
