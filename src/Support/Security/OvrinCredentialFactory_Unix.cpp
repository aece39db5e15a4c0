// OvrinCredentialFactory: local credentials and the steps of gss_accept_sec_context.
#include "Support/Security/OvrinCredentialFactory.h"

#include "Support/Security/GSSAPIBufferGuard.h"
#include "Support/Security/KerberosLogging.h"
#include "Support/Security/OvrinAuthenticatedCredentials.h"
#include "Support/Security/OvrinLocalCredentials.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
OvrinCredentialFactory::OvrinCredentialFactory(ILogger* in_log, GSSAPIWrapper* in_binding)
    : m_log(in_log), m_binding(in_binding), m_context(GSS_C_NO_CONTEXT)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinCredentialFactory", "OvrinCredentialFactory");
}

OvrinCredentialFactory::~OvrinCredentialFactory()
{
    if (GSS_C_NO_CONTEXT != m_context)
    {
        OM_uint32 minorStatus = 0;
        m_binding->gss_delete_sec_context(&minorStatus, &m_context, GSS_C_NO_BUFFER);
    }
}

AutoPtr<ICredentials> OvrinCredentialFactory::GetLocalCredentials()
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinCredentialFactory", "GetLocalCredentials");
    return AutoPtr<ICredentials>(new OvrinLocalCredentials(m_log, m_binding, false));
}

AutoPtr<ICredentials> OvrinCredentialFactory::GetAuthenticatedCredentials(AutoArrayPtr<unsigned char> in_token,
                                                                          AutoArrayPtr<unsigned char>& io_replyToken)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinCredentialFactory", "GetAuthenticatedCredentials");
    if (m_acceptorCredentials.IsNull())
        m_acceptorCredentials.Attach(new OvrinLocalCredentials(m_log, m_binding, true));
    OVRIN_LOG_DEBUG(m_log, "Ovrin::Support", "OvrinCredentialFactory", "GetAuthenticatedCredentials",
                    "The size of received security token from client is : %zx bytes",
                    static_cast<size_t>(in_token.GetLength()));

    gss_buffer_desc input{static_cast<size_t>(in_token.GetLength()), in_token.Get()};
    const gss_buffer_t inputToken = in_token.IsNull() ? GSS_C_NO_BUFFER : &input;
    const gss_cred_id_t acceptorHandle = m_acceptorCredentials->GetCredentialHandle();

    GSSAPIWrapper::auto_gss_buffer_desc output(*m_binding);
    OM_uint32 minorStatus = 0;
    const OM_uint32 majorStatus = m_binding->gss_accept_sec_context(&minorStatus, &m_context, acceptorHandle,
                                                                    inputToken, GSS_C_NO_CHANNEL_BINDINGS, nullptr,
                                                                    nullptr, output.Get(), nullptr, nullptr, nullptr);
    if (GSS_ERROR(majorStatus))
    {
        Internal::ThrowKerberosFailure(m_log, *m_binding, majorStatus, minorStatus, SI_ERR_IS_AUTH_FAILED,
                                       Internal::KERBEROS_LOG_AND_TRACE, "OvrinCredentialFactory",
                                       "GetAuthenticatedCredentials", "Failed to initialize security context: %s");
    }

    if (output.GetLength() && output.GetValue())
    {
        OVRIN_LOG_DEBUG(m_log, "Ovrin::Support", "OvrinCredentialFactory", "GetAuthenticatedCredentials",
                        "Output token size: %zx", output.GetLength());
        AutoArrayPtr<unsigned char> reply(output.GetLength());
        std::memcpy(reply.Get(), output.GetValue(), output.GetLength());
        io_replyToken = std::move(reply);
    }
    else if (!io_replyToken.IsNull())
    {
        io_replyToken.Clear();
    }

    if (majorStatus & GSS_S_CONTINUE_NEEDED)
        return AutoPtr<ICredentials>();
    OVRIN_LOG_INFO(m_log, "Ovrin::Support", "OvrinCredentialFactory", "GetAuthenticatedCredentials",
                   "Security context has been established.");
    AutoPtr<ICredentials> peer(new OvrinAuthenticatedCredentials(m_log, m_binding, m_context));
    m_context = GSS_C_NO_CONTEXT;
    return peer;
}
} // namespace Support
} // namespace Ovrin
