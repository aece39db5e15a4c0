// GSSAPIWrapper: loading the GSSAPI library at run time, the forwarders and the text of status codes.
#include "Support/Security/GSSAPIWrapper.h"

#include "Support/Assertions.h"
#include "Support/Exceptions/SupportError.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/NumberCast.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/Security/GSSAPIBufferGuard.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <dlfcn.h>

#include <type_traits>
#include <utility>

namespace Ovrin
{
namespace Support
{
namespace
{
/// The system's GSSAPI library with the Kerberos 5 mechanism.
const char* const GSSAPI_LIBRARY_NAME = "libgssapi_krb5.so.2";

/// A status text longer than this many pieces is cut off, so that a faulty library cannot keep the loop going.
constexpr int GSSAPI_MAX_STATUS_PIECES = 64;

// A failed dlopen and a missing function both end here, so callers get the same error for either.
[[noreturn]] void ThrowLoadFailed(const std::string& in_libraryName)
{
    std::vector<ovrin_wstring> params;
    params.emplace_back(in_libraryName);
    OVRIN_THROW(SupportException(SupportError(SI_ERR_GSSAPI_DELAY_LOAD_FAILED), params));
}

/// Looks one function up; a missing one fails the whole load.
template <typename Function>
void ResolveGssFunction(void* in_library, const char* in_name, const std::string& in_libraryName,
                        Function& out_function)
{
    void* address = dlsym(in_library, in_name);
    if (!address)
        ThrowLoadFailed(in_libraryName);
    // dlsym returns a plain object pointer; the target type is deduced from the table field, so
    // each entry gets the signature that the GSSAPI header declares.
    out_function = reinterpret_cast<Function>(address);
}
} // namespace

// The function list is expanded twice, here into fields and in LoadFunctionPointers into lookups,
// so an entry added to the list is both declared and resolved.
struct GSSAPIWrapper::FunctionTable
{
// The leading :: is needed because GSSAPIWrapper has members with the same names as the C
// functions. decltype does not evaluate its operand, so this creates no link-time dependency on
// the library.
#define GSSAPI_FUNCTION(NAME) decltype(&::NAME) NAME = nullptr;
#include "Support/Security/GSSAPIFunctions.def"
};

GSSAPIWrapper::GSSAPIWrapper() : GSSAPIWrapper(std::vector<std::string>{GSSAPI_LIBRARY_NAME}) {}

// The table is allocated at once but its pointers stay null until a load succeeds, so every use of
// it has to follow CheckDelayLoad.
GSSAPIWrapper::GSSAPIWrapper(std::vector<std::string> in_libraryNames)
    : m_isLoaded(false), m_library(nullptr), m_functions(new FunctionTable()),
      m_libraryNames(std::move(in_libraryNames))
{
    OVRIN_ASSERT(!m_libraryNames.empty());
}

// Defined in this source because the unique_ptr member can delete FunctionTable only where that
// type is complete.
GSSAPIWrapper::~GSSAPIWrapper()
{
    Unload();
}

void GSSAPIWrapper::CheckDelayLoad()
{
    // The acquire pairs with the release store at the end of this method: a thread that reads true
    // here also sees the filled function table, without taking the lock.
    if (m_isLoaded.load(std::memory_order_acquire))
        return;
    CriticalSectionLock lock(m_lock);
    // Another thread may have finished loading while this one waited for the lock. The lock
    // already orders the memory, so a relaxed read is enough.
    if (m_isLoaded.load(std::memory_order_relaxed))
        return;
    for (size_t i = 0; i < m_libraryNames.size(); ++i)
    {
        const std::string& name = m_libraryNames[i];
        try
        {
            // RTLD_NOW makes unresolved dependencies fail here, where the next name can still be
            // tried, and not in a later call. RTLD_LOCAL keeps the library's symbols out of the
            // lookup for other libraries.
            m_library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!m_library)
                ThrowLoadFailed(name);
            LoadFunctionPointers(m_library, name);
            break;
        }
        catch (...)
        {
            // The handle is non-null here when the library opened but lacked a function. Entries
            // already taken from it stay in the table, but m_isLoaded is still false, so the
            // forwarders cannot reach them before a later load overwrites them.
            if (m_library)
            {
                dlclose(m_library);
                m_library = nullptr;
            }
            // Only the failure of the last name reaches the caller. With two names, a failure at i
            // = 0 compares 1 with 2 and the loop goes on; at i = 1 it compares 2 with 2 and
            // rethrows.
            if (i + 1 == m_libraryNames.size())
                OVRIN_RETHROW();
        }
    }
    // Set last, since readers skip the lock as soon as they see true.
    m_isLoaded.store(true, std::memory_order_release);
}

// Runs with m_lock held by CheckDelayLoad. The macro turns each listed name into both the symbol
// text and the table field; the first missing function throws and leaves the later fields
// untouched.
void GSSAPIWrapper::LoadFunctionPointers(void* in_library, const std::string& in_libraryName)
{
#define GSSAPI_FUNCTION(NAME) ResolveGssFunction(in_library, #NAME, in_libraryName, m_functions->NAME);
#include "Support/Security/GSSAPIFunctions.def"
}

void GSSAPIWrapper::Unload()
{
    if (!m_isLoaded.load(std::memory_order_acquire))
        return;
    CriticalSectionLock lock(m_lock);
    // Checked again under the lock so that of two concurrent unloads only one closes the handle.
    if (m_isLoaded.load(std::memory_order_relaxed))
    {
        dlclose(m_library);
        m_library = nullptr;
        // The table keeps its old addresses; clearing the flag is what makes the next call load
        // again and replace them before use.
        m_isLoaded.store(false, std::memory_order_release);
    }
}

// Splits the major status into its three fields and has each non-zero one described separately,
// then the minor status. For major 851968 (13 << 16) and minor 0 only the routine error section
// appears, followed by the line with both codes. When both are 0 the library is not even loaded;
// otherwise a load failure is thrown from here.
ovrin_wstring GSSAPIWrapper::GetErrorMessage(OM_uint32 in_majorStatus, OM_uint32 in_minorStatus)
{
    struct Section
    {
        OM_uint32 value; // passed to gss_display_status; 0: no section
        const char* header;
        int statusType;
    };
    // The masks leave the bits in their original positions, because gss_display_status expects a
    // status code and not a shifted field value.
    const Section sections[] = {
        {in_majorStatus & (GSS_C_ROUTINE_ERROR_MASK << GSS_C_ROUTINE_ERROR_OFFSET), "Routine Error: ", GSS_C_GSS_CODE},
        {in_majorStatus & (GSS_C_CALLING_ERROR_MASK << GSS_C_CALLING_ERROR_OFFSET), "Calling Error: ", GSS_C_GSS_CODE},
        {in_majorStatus & (GSS_C_SUPPLEMENTARY_MASK << GSS_C_SUPPLEMENTARY_OFFSET),
         "Supplementary Info: ", GSS_C_GSS_CODE},
        {in_minorStatus, "Mechanism Info: ", GSS_C_MECH_CODE},
    };
    const ovrin_wstring lineFeed(L"\n");

    ovrin_wstring text;
    for (const Section& section : sections)
    {
        if (!section.value)
            continue;
        if (!text.IsEmpty())
            text += lineFeed;
        text += ovrin_wstring(section.header);
        // Zero asks for the first piece of a text; the library leaves it non-zero while more
        // pieces follow. It must therefore start anew for each section and survive from one pass
        // of the inner loop to the next.
        OM_uint32 messageContext = 0;
        int pieces = 0;
        do
        {
            // gss_display_status has no forwarder in this class and is called through the table
            // directly, so the load check has to be made here.
            CheckDelayLoad();
            OM_uint32 minorStatus = 0;
            // Declared inside the loop so that each piece is released before the next is
            // requested, also on the break and when an append throws.
            auto_gss_buffer_desc statusString(*this);
            const OM_uint32 majorStatus = m_functions->gss_display_status(
                &minorStatus, section.value, section.statusType, GSS_C_NO_OID, &messageContext, statusString.Get());
            if (GSS_ERROR(majorStatus))
            {
                text += lineFeed;
                text += ovrin_wstring("Error retrieving GSS error message.");
                // Leaves only the inner loop; the remaining sections are still described.
                break;
            }
            text += lineFeed;
            // The length is passed explicitly because a GSSAPI buffer need not be NUL-terminated.
            text += ovrin_wstring(static_cast<const char*>(statusString.GetValue()),
                                  OVRIN_NUMBER_CAST_THROW(int, statusString.GetLength()));
        } while (0 != messageContext && ++pieces < GSSAPI_MAX_STATUS_PIECES);
    }
    if (!text.IsEmpty())
        text += lineFeed;
    // Prints the complete status values, not the masked fields.
    text += ovrin_wstring("Major: ") + NumberConverter::ConvertUInt32ToWString(in_majorStatus) +
            ovrin_wstring(" Minor: ") + NumberConverter::ConvertUInt32ToWString(in_minorStatus);
    return text;
}

OM_uint32 GSSAPIWrapper::gss_release_buffer(OM_uint32* out_minorStatus, gss_buffer_t io_buffer)
{
    CheckDelayLoad();
    // This names the table's pointer, not the member function, so there is no recursion. The
    // buffer guard's destructor comes through here as well.
    return m_functions->gss_release_buffer(out_minorStatus, io_buffer);
}

OM_uint32 GSSAPIWrapper::gss_acquire_cred(OM_uint32* out_minorStatus, gss_name_t in_desiredName, OM_uint32 in_timeReq,
                                          gss_OID_set in_desiredMechs, gss_cred_usage_t in_credUsage,
                                          gss_cred_id_t* out_credHandle, gss_OID_set* out_actualMechs,
                                          OM_uint32* out_timeRec)
{
    CheckDelayLoad();
    // As in the other forwarders, a failing major status is returned and not thrown; only a failed
    // load throws, before any output argument is written.
    return m_functions->gss_acquire_cred(out_minorStatus, in_desiredName, in_timeReq, in_desiredMechs, in_credUsage,
                                         out_credHandle, out_actualMechs, out_timeRec);
}

OM_uint32 GSSAPIWrapper::gss_release_cred(OM_uint32* out_minorStatus, gss_cred_id_t* io_credHandle)
{
    CheckDelayLoad();
    return m_functions->gss_release_cred(out_minorStatus, io_credHandle);
}

OM_uint32 GSSAPIWrapper::gss_init_sec_context(OM_uint32* out_minorStatus, gss_cred_id_t in_credHandle,
                                              gss_ctx_id_t* io_contextHandle, gss_name_t in_targetName,
                                              gss_OID in_mechType, OM_uint32 in_reqFlags, OM_uint32 in_timeReq,
                                              gss_channel_bindings_t in_channelBindings, gss_buffer_t in_inputToken,
                                              gss_OID* out_actualMechType, gss_buffer_t out_outputToken,
                                              OM_uint32* out_retFlags, OM_uint32* out_timeRec)
{
    CheckDelayLoad();
    // The caller keeps the context handle between rounds and passes it again while the status asks
    // for continuation. The output token belongs to the caller and can be held in an
    // auto_gss_buffer_desc.
    return m_functions->gss_init_sec_context(out_minorStatus, in_credHandle, io_contextHandle, in_targetName,
                                             in_mechType, in_reqFlags, in_timeReq, in_channelBindings, in_inputToken,
                                             out_actualMechType, out_outputToken, out_retFlags, out_timeRec);
}

OM_uint32 GSSAPIWrapper::gss_accept_sec_context(OM_uint32* out_minorStatus, gss_ctx_id_t* io_contextHandle,
                                                gss_cred_id_t in_credHandle, gss_buffer_t in_inputToken,
                                                gss_channel_bindings_t in_channelBindings, gss_name_t* out_srcName,
                                                gss_OID* out_mechType, gss_buffer_t out_outputToken,
                                                OM_uint32* out_retFlags, OM_uint32* out_timeRec,
                                                gss_cred_id_t* out_delegatedCredHandle)
{
    CheckDelayLoad();
    // The context handle comes before the credential here, the reverse of gss_init_sec_context.
    return m_functions->gss_accept_sec_context(out_minorStatus, io_contextHandle, in_credHandle, in_inputToken,
                                               in_channelBindings, out_srcName, out_mechType, out_outputToken,
                                               out_retFlags, out_timeRec, out_delegatedCredHandle);
}

OM_uint32 GSSAPIWrapper::gss_delete_sec_context(OM_uint32* out_minorStatus, gss_ctx_id_t* io_contextHandle,
                                                gss_buffer_t out_outputToken)
{
    CheckDelayLoad();
    return m_functions->gss_delete_sec_context(out_minorStatus, io_contextHandle, out_outputToken);
}

OM_uint32 GSSAPIWrapper::gss_import_name(OM_uint32* out_minorStatus, gss_buffer_t in_nameBuffer, gss_OID in_nameType,
                                         gss_name_t* out_name)
{
    CheckDelayLoad();
    // The resulting name is the caller's to free with gss_release_name.
    return m_functions->gss_import_name(out_minorStatus, in_nameBuffer, in_nameType, out_name);
}

OM_uint32 GSSAPIWrapper::gss_display_name(OM_uint32* out_minorStatus, gss_name_t in_name, gss_buffer_t out_nameBuffer,
                                          gss_OID* out_nameType)
{
    CheckDelayLoad();
    // The text buffer must be released by the caller; the name type is not, as it points to static
    // data of the library.
    return m_functions->gss_display_name(out_minorStatus, in_name, out_nameBuffer, out_nameType);
}

OM_uint32 GSSAPIWrapper::gss_release_name(OM_uint32* out_minorStatus, gss_name_t* io_name)
{
    CheckDelayLoad();
    return m_functions->gss_release_name(out_minorStatus, io_name);
}

OM_uint32 GSSAPIWrapper::gss_inquire_cred(OM_uint32* out_minorStatus, gss_cred_id_t in_credHandle, gss_name_t* out_name,
                                          OM_uint32* out_lifetime, gss_cred_usage_t* out_credUsage,
                                          gss_OID_set* out_mechanisms)
{
    CheckDelayLoad();
    return m_functions->gss_inquire_cred(out_minorStatus, in_credHandle, out_name, out_lifetime, out_credUsage,
                                         out_mechanisms);
}

OM_uint32 GSSAPIWrapper::gss_inquire_context(OM_uint32* out_minorStatus, gss_ctx_id_t in_contextHandle,
                                             gss_name_t* out_srcName, gss_name_t* out_targName, OM_uint32* out_lifetime,
                                             gss_OID* out_mechType, OM_uint32* out_contextFlags,
                                             int* out_locallyInitiated, int* out_open)
{
    CheckDelayLoad();
    // Both names returned are new objects, each needing its own gss_release_name.
    return m_functions->gss_inquire_context(out_minorStatus, in_contextHandle, out_srcName, out_targName, out_lifetime,
                                            out_mechType, out_contextFlags, out_locallyInitiated, out_open);
}
} // namespace Support
} // namespace Ovrin
