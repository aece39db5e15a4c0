// A real Kerberos exchange through the GSSAPI binding against a private KDC: an initiating security context of the
// process user's credentials and an accepting credential factory in one process, with mutual authentication.
#include "PrivateKdc.h"

#include "Support/ErrorException.h"
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/Security/ICredentialFactory.h"
#include "Support/Security/ICredentials.h"
#include "Support/Security/ISecurityContext.h"
#include "Support/Security/OvrinLocalCredentials.h"
#include "Support/Security/OvrinSecurity.h"
#include "Support/SupportTestDoubles.h"
#include "Support/SupportTestUtilities.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Ovrin::Support;
using OvrinTest::Utf8;

namespace
{
// Runs both ends of a Kerberos authentication in one process, with a fresh KDC for each test. The
// fixture starts the KDC first, because that also points the process environment at the private
// realm, and the tests then create their credentials from that environment. One test passes tokens
// back and forth until both sides are satisfied, one takes the ticket away, and one looks at the
// reuse of credential handles.
class KerberosExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // realm that did not come up.
        ASSERT_TRUE(kdc.Start(error)) << error;
    }

    ovrin_wstring W(const std::string& in_text) { return ovrin_wstring::CreateFromUTF8(in_text); }

    // Counts whole-line matches, level prefix included.
    size_t CountLines(const OvrinTest::RecordingLogger& in_log, const std::string& in_line)
    {
        return static_cast<size_t>(std::count(in_log.lines.begin(), in_log.lines.end(), in_line));
    }

    OvrinTest::PrivateKdc kdc;
};

TEST_F(KerberosExchange, InitiatorAndAcceptorAuthenticateEachOtherAndTheAcceptorKnowsThePeer)
{
    OvrinSecurity security;
    OvrinTest::RecordingLogger clientLog(LOG_TRACE);
    OvrinTest::RecordingLogger serverLog(LOG_TRACE);
    AutoPtr<ICredentialFactory> clientFactory = security.CreateCredentialFactory(&clientLog);
    AutoPtr<ICredentialFactory> serverFactory = security.CreateCredentialFactory(&serverLog);

    AutoPtr<ICredentials> local = clientFactory->GetLocalCredentials();
    EXPECT_EQ(kdc.userPrincipal, Utf8(local->GetName()));
    AutoPtr<ISecurityContext> context = local->GetSecurityContext(W(kdc.servicePrincipal));
    // Has to precede the first GetToken: the loop below expects a reply to every client token.
    context->SetRequestMutualAuthentication(true);

    AutoArrayPtr<unsigned char> token = context->GetToken();
    ASSERT_FALSE(token.IsNull());
    AutoPtr<ICredentials> peer;
    // Each round hands the client token to the acceptor and its reply back to the initiator. A
    // null peer means another round is needed, and the limit of five turns an exchange that never
    // ends into a failure.
    for (int step = 0; step < 5 && peer.IsNull(); ++step)
    {
        AutoArrayPtr<unsigned char> reply;
        peer = serverFactory->GetAuthenticatedCredentials(std::move(token), reply);
        ASSERT_FALSE(reply.IsNull()) << "mutual authentication answers every client token";
        // Runs even when the peer is already known, since the initiator needs that last reply to
        // finish its own side.
        token = context->UpdateToken(std::move(reply));
    }
    ASSERT_FALSE(peer.IsNull());
    EXPECT_TRUE(token.IsNull()) << "the initiator has nothing more to send";
    EXPECT_EQ(kdc.userPrincipal, Utf8(peer->GetName()));
    EXPECT_EQ(1u, CountLines(clientLog, "INFO:Security context has been established."));
    EXPECT_EQ(1u, CountLines(serverLog, "INFO:Security context has been established."));
}

TEST_F(KerberosExchange, WithoutATicketTheCredentialsCannotBeAcquired)
{
    // Comes before any credentials are created, so they never see the ticket that Start obtained.
    kdc.UseEmptyCredentialCache();
    OvrinSecurity security;
    AutoPtr<ICredentialFactory> factory = security.CreateCredentialFactory(nullptr);
    AutoPtr<ICredentials> local = factory->GetLocalCredentials();
    // Only GetName is inside the capture: creating the factory and the credentials object must
    // succeed without a ticket.
    const ErrorException e = OvrinTest::CaughtErrorException([&] { local->GetName(); });
    EXPECT_EQ("FailedToAcquireCredentials", Utf8(e.GetMessageKeyOrText()));
    ASSERT_EQ(1u, e.GetMessageParams().size());
    const std::string text = Utf8(e.GetMessageParams()[0]);
    // The parameter holds several lines, and the last one has to start with the seven characters
    // of "Major: ".
    const size_t lastLine = text.rfind('\n');
    ASSERT_NE(std::string::npos, lastLine) << text;
    EXPECT_EQ(0u, text.compare(lastLine + 1, 7, "Major: ")) << text;
}

TEST_F(KerberosExchange, DefaultCredentialsFindTheHandleCachedUnderTheirName)
{
    GSSAPIWrapper binding;
    OvrinLocalCredentials local(nullptr, &binding, false);
    // The order matters: the request by name fills the cache, and the default request after it
    // must then return the very same handle.
    const gss_cred_id_t named = local.GetCredentialHandle(W(kdc.userPrincipal));
    EXPECT_EQ(named, local.GetCredentialHandle());
    // The upper-case spelling must reach the same entry, so the lookup by name has to ignore case.
    std::string upper = kdc.userPrincipal;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_EQ(named, local.GetCredentialHandle(W(upper))) << "found in the cache, not acquired again";
}
} // namespace
