// ICredentials: credentials of a party of a security exchange.
#pragma once

#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace Support
{
class ISecurityContext;
class ovrin_wstring;

class ICredentials
{
public:
    /// Work run with the credentials' identity.
    class PrivilegedAction
    {
    public:
        virtual ~PrivilegedAction();
        virtual void Run() = 0;
    };

    virtual ~ICredentials();

    /// A new initiating context towards the target service, with the default credentials or a principal's.
    virtual AutoPtr<ISecurityContext> GetSecurityContext(const ovrin_wstring& in_targetName) = 0;
    virtual AutoPtr<ISecurityContext> GetSecurityContext(const ovrin_wstring& in_principalName,
                                                         const ovrin_wstring& in_targetName) = 0;

    /// The display name of the credentials.
    virtual ovrin_wstring GetName() = 0;

    /// Runs the action once on the calling thread.
    virtual void ExecuteAs(PrivilegedAction& in_action) = 0;
};
} // namespace Support
} // namespace Ovrin
