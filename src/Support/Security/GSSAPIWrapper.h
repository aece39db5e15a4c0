// GSSAPIWrapper: the system's GSSAPI library, opened with the dynamic loader on the first call and reached through
// one member function per GSSAPI function; and the text of a pair of GSSAPI status codes.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/Security/GSSAPITypes.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;

/// Nothing is loaded until the first call. A library that cannot be opened, or lacks one of the functions, gives
/// SupportException "GSSAPILoadFailed" naming the library; nothing of the failure is kept, so the next call tries
/// again. Any thread may call; Unload must not run while other threads call through the binding.
class GSSAPIWrapper
{
public:
    /// Scope guard of a GSSAPI output buffer (Security/GSSAPIBufferGuard.h).
    class auto_gss_buffer_desc;

    /// The system's library, "libgssapi_krb5.so.2".
    GSSAPIWrapper();

    /// The libraries to try, in order (at least one).
    explicit GSSAPIWrapper(std::vector<std::string> in_libraryNames);

    /// Unloads; a failure ends the process.
    ~GSSAPIWrapper();

    GSSAPIWrapper(const GSSAPIWrapper&) = delete;
    GSSAPIWrapper& operator=(const GSSAPIWrapper&) = delete;

    /// Opens the library and resolves its functions unless that is done; throws "GSSAPILoadFailed" otherwise.
    void CheckDelayLoad();

    /// Closes the library if it is open; the next call opens it again.
    void Unload();

    /// The sections of the routine error, calling error, supplementary information and mechanism code that are
    /// set, each a header line and one line per piece of the library's text, then "Major: <major> Minor: <minor>".
    /// A code the library cannot describe gives the line "Error retrieving GSS error message." instead.
    ovrin_wstring GetErrorMessage(OM_uint32 in_majorStatus, OM_uint32 in_minorStatus);

    // The GSSAPI functions (RFC 2744): each loads the library when needed and returns the library's major status.
    OM_uint32 gss_release_buffer(OM_uint32* out_minorStatus, gss_buffer_t io_buffer);
    OM_uint32 gss_acquire_cred(OM_uint32* out_minorStatus, gss_name_t in_desiredName, OM_uint32 in_timeReq,
                               gss_OID_set in_desiredMechs, gss_cred_usage_t in_credUsage,
                               gss_cred_id_t* out_credHandle, gss_OID_set* out_actualMechs, OM_uint32* out_timeRec);
    OM_uint32 gss_release_cred(OM_uint32* out_minorStatus, gss_cred_id_t* io_credHandle);
    OM_uint32 gss_init_sec_context(OM_uint32* out_minorStatus, gss_cred_id_t in_credHandle,
                                   gss_ctx_id_t* io_contextHandle, gss_name_t in_targetName, gss_OID in_mechType,
                                   OM_uint32 in_reqFlags, OM_uint32 in_timeReq,
                                   gss_channel_bindings_t in_channelBindings, gss_buffer_t in_inputToken,
                                   gss_OID* out_actualMechType, gss_buffer_t out_outputToken, OM_uint32* out_retFlags,
                                   OM_uint32* out_timeRec);
    OM_uint32 gss_accept_sec_context(OM_uint32* out_minorStatus, gss_ctx_id_t* io_contextHandle,
                                     gss_cred_id_t in_credHandle, gss_buffer_t in_inputToken,
                                     gss_channel_bindings_t in_channelBindings, gss_name_t* out_srcName,
                                     gss_OID* out_mechType, gss_buffer_t out_outputToken, OM_uint32* out_retFlags,
                                     OM_uint32* out_timeRec, gss_cred_id_t* out_delegatedCredHandle);
    OM_uint32 gss_delete_sec_context(OM_uint32* out_minorStatus, gss_ctx_id_t* io_contextHandle,
                                     gss_buffer_t out_outputToken);
    OM_uint32 gss_import_name(OM_uint32* out_minorStatus, gss_buffer_t in_nameBuffer, gss_OID in_nameType,
                              gss_name_t* out_name);
    OM_uint32 gss_display_name(OM_uint32* out_minorStatus, gss_name_t in_name, gss_buffer_t out_nameBuffer,
                               gss_OID* out_nameType);
    OM_uint32 gss_release_name(OM_uint32* out_minorStatus, gss_name_t* io_name);
    OM_uint32 gss_inquire_cred(OM_uint32* out_minorStatus, gss_cred_id_t in_credHandle, gss_name_t* out_name,
                               OM_uint32* out_lifetime, gss_cred_usage_t* out_credUsage, gss_OID_set* out_mechanisms);
    OM_uint32 gss_inquire_context(OM_uint32* out_minorStatus, gss_ctx_id_t in_contextHandle, gss_name_t* out_srcName,
                                  gss_name_t* out_targName, OM_uint32* out_lifetime, gss_OID* out_mechType,
                                  OM_uint32* out_contextFlags, int* out_locallyInitiated, int* out_open);

private:
    /// The library's functions (Security/GSSAPIFunctions.def), typed as the library's header declares them.
    struct FunctionTable;

    /// Fills the table from the opened library; a missing function throws "GSSAPILoadFailed" naming the library.
    void LoadFunctionPointers(void* in_library, const std::string& in_libraryName);

    std::atomic<bool> m_isLoaded; // the library is open and every function resolved; read without the lock
    void* m_library;              // the loader's handle, null while nothing is loaded
    CriticalSection m_lock;       // guards loading and unloading
    std::unique_ptr<FunctionTable> m_functions;
    std::vector<std::string> m_libraryNames;
};
} // namespace Support
} // namespace Ovrin
