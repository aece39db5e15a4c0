// ICredentialFactory: hands out the process user's credentials and runs the accepting side of an exchange.
#pragma once

#include "Support/AutoArrayPtr.h"
#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace Support
{
class ICredentials;

class ICredentialFactory
{
public:
    virtual ~ICredentialFactory();

    /// The credentials of the user the process runs as.
    virtual AutoPtr<ICredentials> GetLocalCredentials() = 0;

    /// One accepting step with the peer's token: null while the exchange needs more tokens, the peer's
    /// credentials once it completes. io_replyToken receives the token to send back, or becomes empty.
    virtual AutoPtr<ICredentials> GetAuthenticatedCredentials(AutoArrayPtr<unsigned char> in_token,
                                                              AutoArrayPtr<unsigned char>& io_replyToken) = 0;
};
} // namespace Support
} // namespace Ovrin
