// ISecurityContext: the initiating side of a security exchange with one service.
#pragma once

#include "Support/AutoArrayPtr.h"

namespace Ovrin
{
namespace Support
{
/// The caller sends the first token, passes each reply to UpdateToken and sends every non-empty token that comes
/// back; an empty token (null array) means there is nothing more to send.
class ISecurityContext
{
public:
    virtual ~ISecurityContext();

    /// The first token.
    virtual AutoArrayPtr<unsigned char> GetToken() = 0;

    /// One step with the service's reply; returns the token to send.
    virtual AutoArrayPtr<unsigned char> UpdateToken(AutoArrayPtr<unsigned char> in_token) = 0;

    /// The switches can change only before the first token is made.
    virtual void SetRequestMutualAuthentication(bool in_request) = 0;
    virtual bool GetRequestMutualAuthentication() = 0;
    virtual void SetRequestDelegation(bool in_request) = 0;
    virtual bool GetRequestDelegation() = 0;
};
} // namespace Support
} // namespace Ovrin
