// OvrinSecurityContext: target name import and the token steps of gss_init_sec_context.
#include "Support/Security/OvrinSecurityContext.h"

#include "Support/Exceptions/SupportException.h"
#include "Support/Security/GSSAPIBufferGuard.h"
#include "Support/Security/KerberosLogging.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <cstring>
#include <string>

namespace Ovrin
{
namespace Support
{
// Runs the initiating side of a GSSAPI exchange: the constructor turns the target's name into a
// library handle, and each token step passes that name, the borrowed credential and the peer's
// last token to gss_init_sec_context. The context handle links the steps: the library fills it at
// the first one and takes it back at each later one. It also marks the exchange as started, which
// closes the two request switches, so they must be set before the first token is asked for.
OvrinSecurityContext::OvrinSecurityContext(ILogger* in_log, GSSAPIWrapper* in_binding,
                                           gss_cred_id_t in_credentialHandle, const ovrin_wstring& in_targetName)
    : m_log(in_log), m_binding(in_binding), m_credentialHandle(in_credentialHandle), m_targetName(GSS_C_NO_NAME),
      m_context(GSS_C_NO_CONTEXT), m_requestMutualAuthentication(false), m_requestDelegation(false)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinSecurityContext", "OvrinSecurityContext");
    // The buffer below points into this string without copying it, so the string has to live until
    // the import call returns. The length is passed along, so no terminator is needed.
    std::string name = in_targetName.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
    gss_buffer_desc nameBuffer{name.size(), name.data()};
    OM_uint32 minorStatus = 0;
    const OM_uint32 majorStatus = m_binding->gss_import_name(&minorStatus, &nameBuffer, GSS_C_NO_OID, &m_targetName);
    if (GSS_ERROR(majorStatus))
    {
        Internal::ThrowKerberosFailure(m_log, *m_binding, majorStatus, minorStatus, SI_ERR_IS_AUTH_FAILED,
                                       Internal::KERBEROS_LOGGER_ONLY, "OvrinSecurityContext", "OvrinSecurityContext",
                                       "Failed to initialize security context: %s");
    }
}

OvrinSecurityContext::~OvrinSecurityContext()
{
    OM_uint32 minorStatus = 0;
    // The handle is still empty when no step ever ran, and then there is nothing to delete.
    // GSS_C_NO_BUFFER means that no closing token for the peer is requested.
    if (GSS_C_NO_CONTEXT != m_context)
        m_binding->gss_delete_sec_context(&minorStatus, &m_context, GSS_C_NO_BUFFER);
    if (GSS_C_NO_NAME != m_targetName)
        m_binding->gss_release_name(&minorStatus, &m_targetName);
}

AutoArrayPtr<unsigned char> OvrinSecurityContext::GetToken()
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinSecurityContext", "GetToken");
    // The first step has no peer token yet; the null array becomes GSS_C_NO_BUFFER in UpdateToken.
    return UpdateToken(AutoArrayPtr<unsigned char>());
}

AutoArrayPtr<unsigned char> OvrinSecurityContext::UpdateToken(AutoArrayPtr<unsigned char> in_token)
{
    OVRIN_KERBEROS_ENTRANCE(m_log, "OvrinSecurityContext", "UpdateToken");
    gss_buffer_desc input{static_cast<size_t>(in_token.GetLength()), in_token.Get()};
    const gss_buffer_t inputToken = in_token.IsNull() ? GSS_C_NO_BUFFER : &input;
    // Rebuilt at every step, yet the same throughout an exchange because the setters refuse
    // changes once it has started. With only mutual authentication requested the value is
    // GSS_C_MUTUAL_FLAG, with neither switch set it is 0.
    const OM_uint32 requestFlags =
        (m_requestMutualAuthentication ? GSS_C_MUTUAL_FLAG : 0) | (m_requestDelegation ? GSS_C_DELEG_FLAG : 0);

    GSSAPIWrapper::auto_gss_buffer_desc output(*m_binding);
    OM_uint32 minorStatus = 0;
    const OM_uint32 majorStatus = m_binding->gss_init_sec_context(
        &minorStatus, m_credentialHandle, &m_context, m_targetName, GSS_C_NO_OID, requestFlags, GSS_C_INDEFINITE,
        GSS_C_NO_CHANNEL_BINDINGS, inputToken, nullptr, output.Get(), nullptr, nullptr);
    // GSS_S_CONTINUE_NEEDED is no error to GSS_ERROR, so a step that still expects a peer token
    // goes on below.
    if (GSS_ERROR(majorStatus))
    {
        Internal::ThrowKerberosFailure(m_log, *m_binding, majorStatus, minorStatus, SI_ERR_IS_AUTH_FAILED,
                                       Internal::KERBEROS_LOG_AND_TRACE, "OvrinSecurityContext", "UpdateToken",
                                       "Failed to initialize security context: %s");
    }
    if (output.GetLength() && output.GetValue())
    {
        OVRIN_LOG_DEBUG(m_log, "Ovrin::Support", "OvrinSecurityContext", "UpdateToken", "Output token size: %zx",
                        output.GetLength());
        // The caller gets its own copy, since the output buffer is storage allocated by the GSSAPI
        // library.
        AutoArrayPtr<unsigned char> token(output.GetLength());
        std::memcpy(token.Get(), output.GetValue(), output.GetLength());
        return token;
    }
    OVRIN_LOG_INFO(m_log, "Ovrin::Support", "OvrinSecurityContext", "UpdateToken",
                   "Security context has been established.");
    return AutoArrayPtr<unsigned char>();
}

// Keeps the request flags constant from the first step on, using the context handle itself as the
// started mark.
void OvrinSecurityContext::CheckNotStarted() const
{
    if (GSS_C_NO_CONTEXT != m_context)
        OVRIN_THROW(SupportException(SupportError(SI_ERR_SEC_CONTEXT_IN_PROGRESS)));
}

void OvrinSecurityContext::SetRequestMutualAuthentication(bool in_request)
{
    CheckNotStarted();
    m_requestMutualAuthentication = in_request;
}

bool OvrinSecurityContext::GetRequestMutualAuthentication()
{
    return m_requestMutualAuthentication;
}

void OvrinSecurityContext::SetRequestDelegation(bool in_request)
{
    CheckNotStarted();
    m_requestDelegation = in_request;
}

bool OvrinSecurityContext::GetRequestDelegation()
{
    return m_requestDelegation;
}
} // namespace Support
} // namespace Ovrin
