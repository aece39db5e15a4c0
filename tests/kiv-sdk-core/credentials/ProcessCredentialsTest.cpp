// The process provider with scripts in a private HOME: what it accepts of the command's output, what it logs (never the
// output), and when it runs the command again (the scripts count their runs).
#include "kiv-sdk-core/auth/ProcessCredentialsProvider.h"

#include "kiv-sdk-core/CredentialsFixture.h"
#include "kiv-sdk-core/utils/DateTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace process_credentials_test
{
using Kiv::Auth::KIVCredentials;
using Kiv::Auth::ProcessCredentialsProvider;

const char* const SECRET = "process-secret-key-0001";
const char* const TOKEN = "process-session-token-0001";

class KivProcessCredentials : public CloudTest::CredentialsFixture
{
protected:
    void SetUp() override
    {
        CredentialsFixture::SetUp();
        Secret(SECRET);
        Secret(TOKEN);
    }

    /// A script that prints the document (after the lines of the prefix) and the profile that runs it.
    void UseScript(const std::string& name, const std::string& body)
    {
        WriteSharedFiles("[default]\ncredential_process = " + WriteScript(name, body) + "\n");
    }

    static std::string Document(const std::string& members) { return "cat <<'EOF'\n{" + members + "}\nEOF"; }
};

// One line per output: what the provider makes of it and the log line that says why.
TEST_F(KivProcessCredentials, ConvertsOnlyVersionOneDocuments)
{
    const std::string keys = std::string("\"AccessKeyId\": \"AKPROCESS1\", \"SecretAccessKey\": \"") + SECRET +
                             "\", \"SessionToken\": \"" + TOKEN + "\"";
    struct Case
    {
        const char* what;
        std::string body;
        const char* accessKeyId; // "" for empty credentials
        const char* logged;      // a log line holding this text must exist ("" for none)
    } cases[] = {
        {"version 2 is refused with its value", Document("\"Version\": 2, " + keys), "",
         "unsupported process credentials payload version:2"},
        {"a missing version is refused, the message ends at the colon", Document(keys), "",
         "unsupported process credentials payload version:\n"},
        {"a version that is a string is refused", Document("\"Version\": \"1\", " + keys), "",
         "unsupported process credentials payload version:0"},
        {"noise on the error stream before the document fails the parse",
         "echo 'warning: noise' >&2\n" + Document("\"Version\": 1, " + keys), "",
         "Failed to load credential from running: "},
        {"exit status 1 after a valid document is accepted", Document("\"Version\": 1, " + keys) + "\nexit 1",
         "AKPROCESS1", ""},
        {"a root that is not an object is refused", "echo '[1]'", "",
         "unsupported process credentials payload version:"},
        {"a command that prints nothing fails the parse", "true", "", "Failed to load credential from running: "},
        {"a document followed by more text fails the parse", Document("\"Version\": 1, " + keys) + "\necho tail", "",
         "Failed to load credential from running: "},
    };
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string name = "case" + std::to_string(++number);
        UseScript(name, c.body);
        log->Clear();
        ProcessCredentialsProvider provider;
        const KIVCredentials credentials = provider.GetKIVCredentials();
        EXPECT_EQ(credentials.GetKIVAccessKeyId(), c.accessKeyId);
        EXPECT_EQ(Runs(name), 1);
        if (*c.logged != '\0')
        {
            EXPECT_TRUE(log->AnyLineContains(c.logged));
        }
        EXPECT_FALSE(log->AnyLineContains("warning: noise")); // the output is never logged
    }
}

TEST_F(KivProcessCredentials, KeysWithoutExpirationAreKeptForTheProvidersLife)
{
    UseScript("forever",
              Document(std::string("\"Version\": 1, \"AccessKeyId\": \"AKPROCESS1\", \"SecretAccessKey\": \"") +
                       SECRET + "\""));
    ProcessCredentialsProvider provider("default");
    for (int call = 0; call < 3; ++call)
    {
        const KIVCredentials credentials = provider.GetKIVCredentials();
        EXPECT_EQ(credentials.GetKIVAccessKeyId(), "AKPROCESS1");
        EXPECT_EQ(credentials.GetKIVSecretKey(), SECRET);
        EXPECT_EQ(credentials.GetSessionToken(), "");
        EXPECT_EQ(credentials.GetExpiration(), KIVCredentials::NeverExpires());
    }
    EXPECT_EQ(Runs("forever"), 1);
}

// A past expiration, or one that does not parse, makes every call run the command again; a future one does not.
TEST_F(KivProcessCredentials, ExpiredCredentialsRunTheCommandAgain)
{
    const std::string future = Kiv::Utils::DateTime(Kiv::Utils::DateTime::Now() + std::chrono::hours(1))
                                   .ToGmtString(Kiv::Utils::DateFormat::ISO_8601);
    struct Case
    {
        const char* what;
        std::string expiration;
        int runsAfterThreeCalls;
    } cases[] = {
        {"an expiration in the past", "2001-01-01T00:00:00Z", 3},
        {"an expiration that does not parse counts as expired at once", "not a date", 3},
        {"an expiration an hour ahead", future, 1},
    };
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string name = "expiring" + std::to_string(++number);
        UseScript(name, Document(std::string("\"Version\": 1, \"AccessKeyId\": \"AKPROCESS1\", \"SecretAccessKey\": "
                                             "\"") +
                                 SECRET + "\", \"Expiration\": \"" + c.expiration + "\""));
        ProcessCredentialsProvider provider;
        for (int call = 0; call < 3; ++call)
            EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "AKPROCESS1");
        EXPECT_EQ(Runs(name), c.runsAfterThreeCalls);
    }
}

// The config parser ends a value at ";" (and "#"): what follows never reaches the shell.
TEST_F(KivProcessCredentials, ACredentialProcessHoldingASemicolonIsCut)
{
    const std::string script = WriteScript("cut", Document(std::string("\"Version\": 1, \"AccessKeyId\": "
                                                                       "\"AKPROCESS1\", \"SecretAccessKey\": \"") +
                                                           SECRET + "\""));
    const std::string other = WriteScript("never", "true");
    WriteSharedFiles("[default]\ncredential_process = " + script + ";" + other + "\n");
    ProcessCredentialsProvider provider;
    EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "AKPROCESS1");
    EXPECT_EQ(Runs("cut"), 1);
    EXPECT_EQ(Runs("never"), 0);
}

TEST_F(KivProcessCredentials, AProfileWithoutCommandGivesEmptyCredentialsOnEveryCall)
{
    WriteSharedFiles("[default]\nregion = kv-central-1\n[profile other]\ncredential_process = /bin/false\n");
    ProcessCredentialsProvider provider;
    EXPECT_TRUE(provider.GetKIVCredentials().IsEmpty());
    EXPECT_TRUE(provider.GetKIVCredentials().IsEmpty());
    EXPECT_EQ(log->LinesContaining("Failed to find credential process's profile: default").size(), 2u);
}

// Output longer than one 255-byte read, over several lines, is read whole.
TEST_F(KivProcessCredentials, LongOutputIsReadWhole)
{
    const std::string longKey(700, 'K');
    UseScript("long", "printf '{\\n\"Version\": 1,\\n\"AccessKeyId\": \"" + longKey + "\",\\n\"SecretAccessKey\": \"" +
                          SECRET + "\"\\n}\\n'");
    ProcessCredentialsProvider provider;
    EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), longKey);
}
} // namespace process_credentials_test

namespace process_credentials_test
{
// Callers that find the provider empty at the same moment cause one run: the others wait on the writer side and then
// find the credentials loaded.
TEST_F(KivProcessCredentials, SimultaneousCallersRunTheCommandOnce)
{
    UseScript("slow", "sleep 1\n" + Document(std::string("\"Version\": 1, \"AccessKeyId\": \"AKPROCESS1\", "
                                                         "\"SecretAccessKey\": \"") +
                                             SECRET + "\""));
    ProcessCredentialsProvider provider;
    std::vector<std::thread> callers;
    std::atomic<int> answered{0};
    for (int i = 0; i < 8; ++i)
        callers.emplace_back(
            [&]
            {
                if (provider.GetKIVCredentials().GetKIVAccessKeyId() == "AKPROCESS1")
                    ++answered;
            });
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(answered.load(), 8);
    EXPECT_EQ(Runs("slow"), 1);
}
} // namespace process_credentials_test
