// The provider base: the cache rule, what GetConnectionSettings writes into the driver's record and in which order,
// the login's place before both, and the check of login URLs.
#include "DriverKelmSupport/Core/KelmCredentialsProvider.h"

#include "KelmTestSupport.h"
#include "Support/SupportTestDoubles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelm_credentials_provider_test
{
using Ovrin::DriverKelmSupport::KelmConfiguration;
using Ovrin::DriverKelmSupport::KelmCredentials;
using Ovrin::DriverKelmSupport::KelmCredentialsProvider;

/// A plug-in in miniature: its login counts the calls, may fail, and fills the cache with what the test set.
class ScriptedProvider : public KelmCredentialsProvider
{
public:
    // Takes the configuration first so that the logger can be left out; the base expects them the
    // other way round and accepts a null logger.
    explicit ScriptedProvider(const KelmConfiguration& in_config, Ovrin::Support::ILogger* in_log = nullptr)
        : KelmCredentialsProvider(in_log, in_config)
    {
    }

    // Stands where a real plug-in would log in. The base's GetConnectionSettings and
    // GetKelmCredentials reach it through the virtual call, which lets the tests count logins and
    // make them fail. On success the result comes from the base, that is, from the cache.
    Kiv::Auth::KIVCredentials GetKIVCredentials() override
    {
        // Counts before the possible throw, so failed logins are included in the number.
        ++logins;
        if (failLogin)
            throw std::runtime_error("login failed");
        return KelmCredentialsProvider::GetKIVCredentials();
    }

    // Hands out the base's own record and not a copy, so a test can put the user, groups and flags
    // in place that a login would have found.
    KelmCredentials& Cache() { return m_cachedCredentials; }
    const KelmConfiguration& Configuration() const { return m_config; }

    int logins = 0;
    bool failLogin = false;
};

KelmConfiguration Configuration()
{
    return KelmConfiguration(KelmCredentials("", "", ""));
}

TEST(KelmCredentialsProvider, TheCacheIsUsableWithKeyAndSecretWhateverTheExpiration)
{
    // The base class is used directly here, without a login in between, so the results depend on
    // the cache alone.
    KelmCredentialsProvider fresh(nullptr, Configuration());
    EXPECT_FALSE(fresh.CanUseCachedKivCredentials());
    EXPECT_TRUE(fresh.GetKIVCredentials().IsEmpty());
    EXPECT_EQ(Kiv::Auth::KIVCredentials::NeverExpires(), fresh.GetKIVCredentials().GetExpiration());

    // A whole day on either side of now keeps the time the test takes from moving a case across
    // the limit.
    const auto past = Kiv::Utils::DateTime(std::chrono::system_clock::now() - std::chrono::hours(24));
    const auto future = Kiv::Utils::DateTime(std::chrono::system_clock::now() + std::chrono::hours(24));
    const struct
    {
        const char* accessId;
        const char* secret;
        Kiv::Utils::DateTime expiration;
        bool usable;
        const char* pins;
    } cases[] = {
        {"A", "", future, false, "a key without a secret"},
        {"", "S", future, false, "a secret without a key"},
        {"A", "S", future, true, "both"},
        {"A", "S", past, true, "an expiration in the past does not matter"},
    };
    for (const auto& c : cases)
    {
        KelmCredentialsProvider provider(nullptr, Configuration());
        Kiv::Auth::KIVCredentials credentials(c.accessId, c.secret, "T");
        credentials.SetExpiration(c.expiration);
        provider.SaveSettings(credentials);
        EXPECT_EQ(c.usable, provider.CanUseCachedKivCredentials()) << c.pins;
        // Half-filled credentials are not handed out as they are: with "A" and no secret the
        // caller gets an empty object, without the key or the token "T".
        EXPECT_EQ(c.usable ? credentials : Kiv::Auth::KIVCredentials(), provider.GetKIVCredentials()) << c.pins;
        // The expiration follows the same rule. A refused entry reads as NeverExpires() although a
        // future time was saved, while the usable entry in the past returns its past time
        // unchanged.
        EXPECT_EQ(c.usable ? c.expiration : Kiv::Auth::KIVCredentials::NeverExpires(),
                  provider.GetKIVCredentials().GetExpiration())
            << c.pins;
    }
}

TEST(KelmCredentialsProvider, ConnectionSettingsWriteOnlyAUserGroupsAndTrueFlags)
{
    const struct
    {
        const char* user;
        const char* groups;
        bool lower;
        bool create;
        // The expected setter calls with their arguments; comparing vectors checks their order as
        // well as their content.
        std::vector<std::string> calls;
        const char* pins;
    } cases[] = {
        {"", "g1,g2", false, false, {"SetDbGroups(g1,g2)"}, "an empty user is not written"},
        {"u", "", false, false, {"SetDbUser(u)"}, "empty groups are not written"},
        {"u",
         "g",
         true,
         true,
         {"SetDbUser(u)", "SetDbGroups(g)", "SetForceLowercase(1)", "SetAutoCreate(1)"},
         "all four, in this order"},
        {"", "", false, true, {"SetAutoCreate(1)"}, "a false flag is never written"},
        {"", "", false, false, {}, "nothing to write"},
    };
    for (const auto& c : cases)
    {
        ScriptedProvider provider(Configuration());
        provider.SaveSettings(Kiv::Auth::KIVCredentials("A", "S", ""));
        provider.Cache().SetDbUser(c.user);
        provider.Cache().SetDbGroups(c.groups);
        provider.Cache().SetForceLowercase(c.lower);
        provider.Cache().SetAutoCreate(c.create);
        KelmTest::RecordingCredentials record;
        // The qualified name calls the base class's setter and goes around the recorder, so this
        // preparation does not show up in record.calls, which must hold only what the provider
        // writes.
        record.KelmCredentials::SetDbUser("driver-user");
        provider.GetConnectionSettings(record);
        EXPECT_EQ(c.calls, record.calls) << c.pins;
        // An empty user leaves the value the driver had: "" keeps "driver-user", while "u"
        // replaces it.
        EXPECT_EQ(*c.user != '\0' ? c.user : "driver-user", record.GetDbUser()) << c.pins << ": the record's user";
        EXPECT_EQ(1, provider.logins) << c.pins << ": the login runs first";
    }
}

TEST(KelmCredentialsProvider, ALoginErrorPassesBeforeAnythingIsWritten)
{
    ScriptedProvider provider(Configuration());
    // Gives the provider something to write. With an empty cache the record would stay untouched
    // even if the login came last, and the check below would prove nothing.
    provider.Cache().SetDbUser("u");
    provider.failLogin = true;
    KelmTest::RecordingCredentials record;
    EXPECT_THROW(provider.GetConnectionSettings(record), std::runtime_error);
    EXPECT_TRUE(record.calls.empty());
    // The whole-record call goes through the same login and lets its exception pass, although a
    // user is already in the cache.
    EXPECT_THROW(provider.GetKelmCredentials(), std::runtime_error);

    provider.failLogin = false;
    // Saving the credentials leaves the user set earlier in place, so the result below joins the
    // new key, secret and token with the old "u".
    provider.SaveSettings(Kiv::Auth::KIVCredentials("A", "S", "T"));
    const KelmCredentials whole = provider.GetKelmCredentials();
    EXPECT_EQ("A|S|T|u", whole.GetAccessId() + "|" + whole.GetSecretKey() + "|" + whole.GetSessionToken() + "|" +
                             whole.GetDbUser());
    // Two failed logins and one that succeeded: each of the three calls above logs in once, and a
    // failure is not remembered.
    EXPECT_EQ(3, provider.logins);
}

TEST(KelmCredentialsProvider, KeepsItsOwnCopyOfTheConfigurationAndLogsEntries)
{
    KelmConfiguration config = Configuration();
    config.SetIdpHost("idp.test");
    config.SetUsingHTTPSProxy(true);
    // Declared outside the inner block because the provider logs from its destructor and the
    // logger must still exist then. The block ends the provider's life before the lines are
    // compared.
    OvrinTest::RecordingLogger log(Ovrin::Support::LOG_TRACE);
    {
        ScriptedProvider provider(config, &log);
        // Changes the caller's object after construction; a provider that held a reference would
        // now read "changed.test".
        config.SetIdpHost("changed.test");
        EXPECT_EQ("idp.test", provider.Configuration().GetIdpHost());
        EXPECT_TRUE(provider.Configuration().GetUsingHTTPSProxy());
    }
    // Comparing the whole list also shows that reading the configuration in between logs nothing.
    EXPECT_EQ((std::vector<std::string>{"ENTER", "ENTER"}), log.lines) << "construction and destruction";
}

TEST(KelmCredentialsProvider, ValidateURLAcceptsOnlyWholeHttpsURLs)
{
    // The last character has a narrower set than those before it: ? is accepted inside the second
    // URL but refused at the end, while = is accepted in both places. The rows with a leading
    // space and a line end show that a match of only part of the text is not enough.
    const struct
    {
        const char* url;
        bool valid;
        const char* pins;
    } cases[] = {
        {"https://a", true, "one character after the scheme"},
        {"https://idp.example.test/adfs/ls/IdpInitiatedSignOn.aspx?loginToRp=urn:kiv:web&x=1", true,
         "a path and a query"},
        {"https://h.test/a'b_c~d#frag", true, "the other allowed characters"},
        {"https://h.test/x=", true, "= may end it"},
        {"http://h.test", false, "the scheme http"},
        {"HTTPS://h.test", false, "the scheme in capitals"},
        {"https://", false, "nothing after the scheme"},
        {"https:// h.test", false, "a space"},
        {"https://h.test.", false, "a full stop at the end"},
        {"https://h.test?", false, "? at the end"},
        {"https://h.test/\xC3\xA9", false, "a character outside ASCII"},
        {" https://h.test", false, "the whole text must match"},
        {"https://h.test\n", false, "a line end"},
    };
    KelmCredentialsProvider provider(nullptr, Configuration());
    for (const auto& c : cases)
    {
        // Each refusal carries the same message whatever the reason, so the row's own text is what
        // tells a reader which rule failed.
        EXPECT_EQ(c.valid ? "<no error>" : "LOGIN_URL is not a valid URL starting with https://.",
                  KelmTest::ConnectionErrorOf([&] { provider.ValidateURL(c.url); }))
            << c.pins << ": " << c.url;
    }
}

// Mend: a URL of a megabyte on a 256 KB stack gets its answer, where std::regex's recursion per character ended the
// application.
TEST(KelmCredentialsProvider, ValidateURLOfAMegabyteOnASmallStack)
{
    // 1 << 20 is 1048576 characters, four times the 262144 bytes of stack given below, so even one
    // byte of stack per character would be too much.
    const std::string path(1 << 20, 'a');
    KelmCredentialsProvider provider(nullptr, Configuration());
    // Declared out here so that the lambda only fills them in and the comparisons run after the
    // small stack is done with.
    std::string valid, refused, badEnd;
    KelmTest::RunOnSmallStack(
        256 * 1024,
        [&]
        {
            valid = KelmTest::ConnectionErrorOf([&] { provider.ValidateURL("https://" + path); });
            // The space comes after a megabyte of allowed characters, so the refusal is found deep
            // in the text and not at its start.
            refused = KelmTest::ConnectionErrorOf([&] { provider.ValidateURL("https://" + path + " " + path); });
            // Here only the very last character is wrong, which makes the check go through the
            // whole text before it can refuse.
            badEnd = KelmTest::ConnectionErrorOf([&] { provider.ValidateURL("https://" + path + "."); });
        });
    EXPECT_EQ("<no error>", valid);
    EXPECT_EQ("LOGIN_URL is not a valid URL starting with https://.", refused);
    EXPECT_EQ("LOGIN_URL is not a valid URL starting with https://.", badEnd);
}
} // namespace kelm_credentials_provider_test
