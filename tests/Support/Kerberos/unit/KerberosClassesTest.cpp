// The Kerberos classes against the scripted GSSAPI library: the security context's flags, steps and failures,
// the local credentials' acquisition and cache, the accepting exchange and the refused operations.
#include "FakeGssFixture.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/Security/ICredentials.h"
#include "Support/Security/ISecurityContext.h"
#include "Support/Security/OvrinCredentialFactory.h"
#include "Support/Security/OvrinLocalCredentials.h"
#include "Support/Security/OvrinSecurityContext.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace Ovrin::Support;
using OvrinTest::KeyAndParams;
using OvrinTest::Utf8;

namespace
{
// Copies the bytes without a terminator, so the token's length is the character count:
// Token("client") has 6 bytes, the size the accepting exchange is expected to log.
AutoArrayPtr<unsigned char> Token(const std::string& in_text)
{
    AutoArrayPtr<unsigned char> token(in_text.size());
    std::memcpy(token.Get(), in_text.data(), in_text.size());
    return token;
}

std::string Text(const AutoArrayPtr<unsigned char>& in_token)
{
    return in_token.IsNull() ? "<none>"
                             : std::string(reinterpret_cast<const char*>(in_token.Get()), in_token.GetLength());
}

// These tests build contexts directly with GSS_C_NO_CREDENTIAL, so no credentials are acquired.
// SetUp scripts an exchange of one step; a test that needs a context still in progress must raise
// initSteps before the first GetToken.
class SecurityContextTest : public OvrinTest::FakeGssFixture
{
protected:
    OvrinSecurityContext MakeContext()
    {
        return OvrinSecurityContext(&log, &binding, GSS_C_NO_CREDENTIAL, L"svc/host");
    }
};

// The setters only record a choice; the flags are observable once GetToken has made a step and the
// scripted library has stored what it was asked for.
TEST_F(SecurityContextTest, TheSwitchesBecomeTheRequestFlags)
{
    const struct
    {
        bool mutual;
        bool delegation;
        // The flags are bits that add up: delegation is 1 and mutual authentication is 2, so the
        // row with both switches expects 3.
        OM_uint32 flags;
    } cases[] = {{false, false, 0}, {true, false, GSS_C_MUTUAL_FLAG}, {false, true, GSS_C_DELEG_FLAG}, {true, true, 3}};
    for (const auto& c : cases)
    {
        // A new context per row gives every row a first step. The switches are fixed once an
        // exchange is under way, and the check for a missing input token applies to a first step.
        OvrinSecurityContext context(&log, &binding, GSS_C_NO_CREDENTIAL, L"svc/host");
        context.SetRequestMutualAuthentication(c.mutual);
        context.SetRequestDelegation(c.delegation);
        context.GetToken();
        EXPECT_EQ(c.flags, control->lastRequestFlags) << c.mutual << c.delegation;
        EXPECT_TRUE(control->lastInitInputWasNone) << "the first step has no input token";
    }
}

TEST_F(SecurityContextTest, TwoStepsThenEstablishedAndTheSwitchesLockedAfterTheFirst)
{
    // With the single step from SetUp the first GetToken would complete the exchange, and the
    // locked switches could not be checked in the middle of it.
    control->initSteps = 2;
    OvrinSecurityContext context(&log, &binding, GSS_C_NO_CREDENTIAL, L"svc/host");
    context.SetRequestMutualAuthentication(true);
    EXPECT_EQ("TOKEN1", Text(context.GetToken()));
    EXPECT_EQ(std::vector<std::string>{"DEBUG:Output token size: 6"}, Lines("DEBUG:"));
    // The setters throw instead of ignoring the change, and they do so before storing it: the
    // getters below still return true for mutual authentication and false for delegation.
    EXPECT_EQ("SecurityContextInProgress()", KeyAndParams([&] { context.SetRequestMutualAuthentication(false); }));
    EXPECT_EQ("SecurityContextInProgress()", KeyAndParams([&] { context.SetRequestDelegation(true); }));
    EXPECT_TRUE(context.GetRequestMutualAuthentication());
    EXPECT_FALSE(context.GetRequestDelegation());

    // The second step consumes the peer's reply, completes the exchange and has no output. That
    // combination gives a null token and the INFO line.
    EXPECT_EQ("<none>", Text(context.UpdateToken(Token("reply"))));
    EXPECT_FALSE(control->lastInitInputWasNone);
    EXPECT_EQ(std::vector<std::string>{"INFO:Security context has been established."}, Lines("INFO:"));
}

// The INFO line depends on a completing step without output, not on completion alone. Code that
// waits for that line to detect an established context would miss this case.
TEST_F(SecurityContextTest, ACompletingStepThatYieldsATokenReturnsItWithoutTheEstablishedLine)
{
    control->finalInitToken = 1;
    OvrinSecurityContext context(&log, &binding, GSS_C_NO_CREDENTIAL, L"svc/host");
    EXPECT_EQ("FINAL", Text(context.GetToken()));
    EXPECT_TRUE(Lines("INFO:").empty());
}

// The target name is imported in the constructor, so a bad name fails there and not at the first
// GetToken. The same status text goes to the logger and into the exception. Its major code is the
// routine error in the upper 16 bits: 131072 is 2 * 65536, a bad name.
TEST_F(SecurityContextTest, ANameGSSAPIRefusesFailsTheConstructor)
{
    control->failImport = 1;
    const std::string text = "Routine Error: \nbad name\nMechanism Info: \nmech 5\nMajor: 131072 Minor: 5";
    EXPECT_EQ("IntegratedSecurityAuthFailed(" + text + ")",
              KeyAndParams([&] { OvrinSecurityContext context(&log, &binding, GSS_C_NO_CREDENTIAL, L"bad"); }));
    EXPECT_EQ(std::vector<std::string>{"ERROR:Failed to initialize security context: " + text}, Lines("ERROR:"));
    EXPECT_EQ(0, control->liveNames);
}

// Covers two points of destruction: after a first step that failed, when only the imported name is
// held, and after one good step of two, when a half-built context is held as well. The counters
// are read outside the inner scopes because the destructor does the releasing.
TEST_F(SecurityContextTest, AFailedStepThrowsAndADestroyedContextReleasesWhatItHolds)
{
    {
        OvrinSecurityContext context(&log, &binding, GSS_C_NO_CREDENTIAL, L"svc/host");
        control->failInit = 1;
        EXPECT_EQ("IntegratedSecurityAuthFailed(Routine Error: \nunspecified failure\nMechanism Info: \nmech 9\n"
                  "Major: 851968 Minor: 9)",
                  KeyAndParams([&] { context.GetToken(); }));
        EXPECT_EQ(1u, Lines("ERROR:Failed to initialize security context: ").size());
    }
    EXPECT_EQ(0, control->deleteContextCalls) << "a context that never made a step has nothing to delete";
    EXPECT_EQ(1, control->releaseNameCalls);
    EXPECT_EQ(0, control->liveNames);

    // The control block keeps its counters between the two halves, so the single delete counted
    // below belongs to the second context.
    control->failInit = 0;
    control->initSteps = 2;
    {
        OvrinSecurityContext context(&log, &binding, GSS_C_NO_CREDENTIAL, L"svc/host");
        context.GetToken();
    }
    EXPECT_EQ(1, control->deleteContextCalls);
    EXPECT_EQ(0, control->liveContexts);
    EXPECT_EQ(0, control->liveBuffers);
}

class CredentialsTest : public OvrinTest::FakeGssFixture
{
};

// The factory and the local credentials are created over a library path that doesn't exist, and
// neither step throws. The load failure surfaces at GetName, the first call that needs a handle.
TEST_F(CredentialsTest, NothingIsAcquiredBeforeTheFirstUse)
{
    GSSAPIWrapper missing(std::vector<std::string>{"/nonexistent/libgss.so"});
    OvrinCredentialFactory factory(&log, &missing);
    AutoPtr<ICredentials> local = factory.GetLocalCredentials();
    EXPECT_EQ("GSSAPILoadFailed(/nonexistent/libgss.so)", KeyAndParams([&] { local->GetName(); }));
}

// A default handle has no name until it is acquired and inquired, so the cache can't be searched
// beforehand. The second acquisition therefore takes place, yields "user@FAKE", matches the entry
// made for "USER@fake" without regard to case, and is released in favour of the cached handle.
TEST_F(CredentialsTest, DefaultCredentialsAlreadyCachedUnderTheirNameInAnyCaseAreTheCachedHandle)
{
    OvrinLocalCredentials local(&log, &binding, false);
    const gss_cred_id_t named = local.GetCredentialHandle(L"USER@fake");
    EXPECT_EQ(named, local.GetCredentialHandle());
    // One acquisition for the explicit name and one for the default principal. The repeated calls
    // below leave the count at 2, so both forms are then answered from the cache.
    EXPECT_EQ(2, control->acquireCalls);
    EXPECT_EQ(1, control->releaseCredCalls) << "the second handle of the same principal is released";
    EXPECT_EQ(named, local.GetCredentialHandle());
    EXPECT_EQ(named, local.GetCredentialHandle(L"user@FAKE"));
    EXPECT_EQ(2, control->acquireCalls);
    EXPECT_EQ(GSS_C_INITIATE, control->lastAcquireUsage);
    EXPECT_EQ(2u, Lines("INFO:Successfully acquired credentials for current user.").size());
}

// Three acquisitions are expected from five uses: "a@X" in either letter case shares one, "b@X"
// needs its own, and GetName acquires the default principal, which matches neither.
TEST_F(CredentialsTest, APrincipalIsAcquiredOnceWhateverItsLetterCaseAndReleasedWithTheCredentials)
{
    {
        OvrinLocalCredentials local(&log, &binding, false);
        EXPECT_EQ(local.GetCredentialHandle(L"a@X"), local.GetCredentialHandle(L"A@x"));
        EXPECT_NE(local.GetCredentialHandle(L"a@X"), local.GetCredentialHandle(L"b@X"));
        EXPECT_EQ("user@FAKE", Utf8(local.GetName()));
        EXPECT_EQ(3, control->acquireCalls);
        // Names and buffers are temporary and already released while the credentials live; the
        // handles stay cached until the destructor, which is why liveCreds is checked after the
        // scope.
        EXPECT_EQ(0, control->liveNames);
        EXPECT_EQ(0, control->liveBuffers);
    }
    EXPECT_EQ(0, control->liveCreds);
}

// A failure isn't cached: the same object acquires again on the next use, so a user who obtains a
// ticket later needs no new credentials object. The failed attempt counts too, hence 2 calls.
TEST_F(CredentialsTest, WithoutATicketTheFirstUseFailsAndTheNextTriesAgain)
{
    control->failAcquire = 1;
    OvrinCredentialFactory factory(&log, &binding);
    AutoPtr<ICredentials> local = factory.GetLocalCredentials();
    const std::string text = "Routine Error: \nno credentials\nMechanism Info: \nmech 6\nMajor: 458752 Minor: 6";
    EXPECT_EQ("FailedToAcquireCredentials(" + text + ")", KeyAndParams([&] { local->GetName(); }));
    EXPECT_EQ(std::vector<std::string>{"ERROR:Failed to acquire credentials: " + text}, Lines("ERROR:"));

    control->failAcquire = 0;
    EXPECT_EQ("user@FAKE", Utf8(local->GetName()));
    EXPECT_EQ(2, control->acquireCalls);
}

// Acquisition is followed by two calls that read the principal's name, and either can fail after a
// handle exists. The handle must then be released, or it would leak on every retry.
TEST_F(CredentialsTest, ANameThatCannotBeReadFailsTheAcquisitionWithoutKeepingTheHandle)
{
    OvrinLocalCredentials local(&log, &binding, false);
    control->failInquireCred = 1;
    EXPECT_EQ("FailedToGetUsername(Routine Error: \nno credentials\nMechanism Info: \nmech 7\nMajor: 458752 Minor: 7)",
              KeyAndParams([&] { local.GetCredentialHandle(); }));
    EXPECT_EQ(0, control->liveCreds);
    // The inquiry comes before the display call, so its failure has to be switched off to reach
    // the second case. There a name has been handed out as well, and liveNames shows that it is
    // released too.
    control->failInquireCred = 0;
    control->failDisplayName = 1;
    EXPECT_EQ("FailedToGetUsername(Routine Error: \nbad name\nMechanism Info: \nmech 8\nMajor: 131072 Minor: 8)",
              KeyAndParams([&] { local.GetCredentialHandle(); }));
    EXPECT_EQ(0, control->liveCreds);
    EXPECT_EQ(0, control->liveNames);
    EXPECT_EQ(2u, Lines("ERROR:").size());
}

TEST_F(CredentialsTest, ContextsAndActionsOfLocalCredentials)
{
    OvrinLocalCredentials local(&log, &binding, false);
    AutoPtr<ISecurityContext> context = local.GetSecurityContext(L"svc/host");
    EXPECT_EQ("<none>", Text(context->GetToken()));
    AutoPtr<ISecurityContext> named = local.GetSecurityContext(L"other@FAKE", L"svc/host");
    // The default principal accounts for one acquisition and "other@FAKE" for the other. The named
    // context has made no step yet, so GetSecurityContext itself obtains the handle.
    EXPECT_EQ(2, control->acquireCalls);

    struct CountingAction : public ICredentials::PrivilegedAction
    {
        int runs = 0;
        void Run() override { ++runs; }
    } action;
    // The action has run by the time ExecuteAs returns, exactly once.
    local.ExecuteAs(action);
    EXPECT_EQ(1, action.runs);
}

class AcceptingTest : public OvrinTest::FakeGssFixture
{
};

// Null credentials with a reply mean that the exchange goes on: the caller sends the reply and
// passes the peer's next token to the same factory, which holds the unfinished context between the
// calls.
TEST_F(AcceptingTest, TwoStepsThenThePeersCredentials)
{
    control->acceptSteps = 2;
    OvrinCredentialFactory factory(&log, &binding);
    AutoArrayPtr<unsigned char> reply;
    EXPECT_TRUE(factory.GetAuthenticatedCredentials(AutoArrayPtr<unsigned char>(), reply).IsNull());
    EXPECT_TRUE(control->lastAcceptInputWasNone) << "no token is GSS_C_NO_BUFFER";
    EXPECT_EQ(GSS_C_ACCEPT, control->lastAcquireUsage);
    EXPECT_EQ("REPLY1", Text(reply));

    AutoPtr<ICredentials> peer = factory.GetAuthenticatedCredentials(Token("client"), reply);
    ASSERT_FALSE(peer.IsNull());
    EXPECT_FALSE(control->lastAcceptInputWasNone);
    EXPECT_EQ("<none>", Text(reply)) << "a step without output empties the reply";
    EXPECT_EQ("peer@FAKE", Utf8(peer->GetName()));
    EXPECT_EQ(1, control->acquireCalls) << "the acceptor credentials are kept";
    EXPECT_EQ(1u, Lines("INFO:Security context has been established.").size());
    // The second step logs the size it received but no output size, because it produced no token.
    EXPECT_EQ((std::vector<std::string>{"DEBUG:The size of received security token from client is : 0 bytes",
                                        "DEBUG:Output token size: 6",
                                        "DEBUG:The size of received security token from client is : 6 bytes"}),
              Lines("DEBUG:"));
    // The finished context belongs to the peer's credentials. Resetting them deletes it although
    // the factory is still alive.
    EXPECT_EQ(1, control->liveContexts);
    peer.Reset();
    EXPECT_EQ(0, control->liveContexts);
}

// Two accepting steps are scripted so that the first call leaves a context in progress for the
// second to fail on. The exception doesn't delete that context; the factory's destructor does,
// together with the acceptor credentials.
TEST_F(AcceptingTest, AFailedStepKeepsTheContextUntilTheFactoryGoes)
{
    control->acceptSteps = 2;
    {
        OvrinCredentialFactory factory(nullptr, &binding); // no logger: no logger lines, nothing else changes
        AutoArrayPtr<unsigned char> reply;
        factory.GetAuthenticatedCredentials(Token("first"), reply);
        control->failAccept = 1;
        EXPECT_EQ("IntegratedSecurityAuthFailed(Routine Error: \ndefective token\nMechanism Info: \nmech 10\n"
                  "Major: 589824 Minor: 10)",
                  KeyAndParams([&] { factory.GetAuthenticatedCredentials(Token("second"), reply); }));
        EXPECT_EQ(1, control->liveContexts);
    }
    EXPECT_EQ(0, control->liveContexts);
    EXPECT_EQ(0, control->liveCreds);
    EXPECT_TRUE(log.lines.empty());
}

// One accepting step is scripted by SetUp, so a single call returns the peer. Such credentials
// identify the client and can't be used to act as it.
TEST_F(AcceptingTest, AuthenticatedCredentialsRefuseEverythingButTheirName)
{
    OvrinCredentialFactory factory(&log, &binding);
    AutoArrayPtr<unsigned char> reply;
    AutoPtr<ICredentials> peer = factory.GetAuthenticatedCredentials(Token("client"), reply);
    ASSERT_FALSE(peer.IsNull());
    // The cast is unchecked and relies on the factory returning an object derived from
    // OvrinCredentials.
    OvrinCredentials& credentials = static_cast<OvrinCredentials&>(*peer);
    struct NoAction : public ICredentials::PrivilegedAction
    {
        void Run() override { ADD_FAILURE() << "ran"; }
    } action;
    const struct
    {
        const char* operation;
        std::function<void()> call;
    } cases[] = {
        {"OvrinAuthenticatedCredentials::GetCredentialHandle", [&] { credentials.GetCredentialHandle(); }},
        {"OvrinAuthenticatedCredentials::GetCredentialHandle", [&] { credentials.GetCredentialHandle(L"p"); }},
        {"OvrinAuthenticatedCredentials::GetSecurityContext", [&] { credentials.GetSecurityContext(L"t"); }},
        {"OvrinAuthenticatedCredentials::GetSecurityContext", [&] { credentials.GetSecurityContext(L"p", L"t"); }},
        {"OvrinAuthenticatedCredentials::ExecuteAs", [&] { credentials.ExecuteAs(action); }},
    };
    for (const auto& c : cases)
    {
        // Catching the exact type makes any other exception fail the test, and the parameter count
        // is asserted before element 0 is read.
        try
        {
            c.call();
            ADD_FAILURE() << c.operation << " was not refused";
        }
        catch (const InvalidOperationException& e)
        {
            EXPECT_EQ("InvalidOperation", Utf8(e.GetMessageKeyOrText())) << c.operation;
            ASSERT_EQ(1u, e.GetMessageParams().size()) << c.operation << ": no source file or line";
            EXPECT_EQ(c.operation, Utf8(e.GetMessageParams()[0]));
        }
    }
    // Checked ahead of the failing GetName calls below, so it speaks for the refusals alone: they
    // throw without an ERROR line.
    EXPECT_TRUE(Lines("ERROR:").empty());

    // The switch is set after the peer was created and still takes effect, so GetName asks the
    // context when called. Inquiry and display are failed in turn, and the name obtained in the
    // second case is released.
    control->failInquireContext = 1;
    EXPECT_EQ("FailedToAcquireCredentials(Routine Error: \nno context\nMechanism Info: \nmech 11\n"
              "Major: 524288 Minor: 11)",
              KeyAndParams([&] { peer->GetName(); }));
    control->failInquireContext = 0;
    control->failDisplayName = 1;
    EXPECT_EQ("FailedToAcquireCredentials(Routine Error: \nbad name\nMechanism Info: \nmech 8\n"
              "Major: 131072 Minor: 8)",
              KeyAndParams([&] { peer->GetName(); }));
    EXPECT_EQ(0, control->liveNames);
}
} // namespace
