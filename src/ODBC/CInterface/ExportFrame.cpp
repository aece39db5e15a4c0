// The failure mapping of the exports and the per-handle application encoding.
#include "ODBC/CInterface/ExportFrame.h"

#include "ODBC/Internal/CurrentException.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
// Null when no driver is set, so every user of this helper must hand the result to logging code
// that accepts a missing log.
ILogger* FrameLog() noexcept
{
    Driver* driver = Driver::GetDriverIfSet();
    return driver ? driver->GetDSILog() : nullptr;
}
} // namespace

const ovrin_wstring& MemAllocErrKey()
{
    // Built on the first call, with thread-safe initialisation by the language; later calls return
    // the same object, so callers may keep the reference.
    static const ovrin_wstring key(Msg::ODBC::MemAllocErr.Key());
    return key;
}

void LogInvalidHandle(const char* in_text, const char* in_function) noexcept
{
    // The text goes in as the argument of "%s", so a percent sign inside it is printed and not
    // read as a format.
    OVRIN_ODBC_SAFE_LOG("ERROR_LOG", OVRIN_LOG_ERROR(FrameLog(), "", CINTERFACE_CLASS, in_function, "%s", in_text));
}

template <typename T>
void LogErrorMessage(void* in_handle, const ErrorException& in_error, const char* in_function) noexcept
{
    // The function is noexcept, so an exception leaving it would end the process; whatever goes
    // wrong while reporting stops at the catch below.
    try
    {
        // The error is logged before the handle is looked up, so it leaves a log record even when
        // the handle turns out to be invalid and nothing can be posted.
        ILogger* log = FrameLog();
        if (Impl::WillLogOrTr4ce(log, LOG_ERROR))
            Impl::LogAndOrTr4ce(log, Impl::LAT_ERROR, true, __FILE__, "", CINTERFACE_CLASS, in_function, __LINE__,
                                in_error);
        T* object = HandleLookup<T>::Find(in_handle);
        if (!object)
        {
            LogInvalidHandle(HandleLookup<T>::INVALID_TEXT, in_function);
            return;
        }
        DiagManager& diagnostics = HandleLookup<T>::Diagnostics(*object);
        // Clear must come before PostError; the other way round it would wipe the record just
        // posted.
        diagnostics.Clear();
        diagnostics.PostError(in_error);
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
}

template <typename T>
void LogErrorMessage(void* in_handle, DiagState in_state, const ovrin_wstring& in_key, const char* in_function) noexcept
{
    try
    {
        // The ErrorException is built inside the try because its construction can throw; the
        // temporary lives until the other overload has returned.
        LogErrorMessage<T>(in_handle, ErrorException(in_state, ODBC_ERROR, in_key), in_function);
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
}

template <typename T> void LogODBCApiException(void* in_handle, const char* in_function) noexcept
{
    try
    {
        // Rethrows the exception in flight to sort it by type. With no exception being handled, a
        // bare throw calls std::terminate, so this may be called only from a catch block.
        throw;
    }
    catch (const ErrorException& e)
    {
        LogErrorMessage<T>(in_handle, e, in_function);
    }
    catch (...)
    {
        try
        {
            // LogErrorMessage is noexcept, so the inner catch serves only a failure while the
            // general error is being built from the current exception.
            LogErrorMessage<T>(in_handle, Internal::GeneralErrorOfCurrentException(), in_function);
        }
        catch (...)
        {
            // The current exception is now the one raised while building that error, no longer the
            // one the export failed with.
            OVRIN_ODBC_SAFE_LOG("ERROR_LOG", ErrorException::LogCurrentException(
                                                 FrameLog(), __FILE__, "", CINTERFACE_CLASS, in_function, __LINE__));
            try
            {
                LogErrorMessage<T>(in_handle, DIAG_GENERAL_ERROR, Msg::ODBC::GenErr.Key(), in_function);
            }
            catch (...)
            {
                OVRIN_ERROR_TRACE();
            }
        }
    }
}

#define OVRIN_CINTERFACE_INSTANTIATE(T)                                                                                \
    template void LogErrorMessage<T>(void*, const ErrorException&, const char*) noexcept;                              \
    template void LogErrorMessage<T>(void*, DiagState, const ovrin_wstring&, const char*) noexcept;                    \
    template void LogODBCApiException<T>(void*, const char*) noexcept;
// The templates are defined in this source file and only declared in the header, so each handle
// class needs its line here; another T would compile in an export and then fail to link.
OVRIN_CINTERFACE_INSTANTIATE(Environment)
OVRIN_CINTERFACE_INSTANTIATE(Connection)
OVRIN_CINTERFACE_INSTANTIATE(Statement)
OVRIN_CINTERFACE_INSTANTIATE(Descriptor)
#undef OVRIN_CINTERFACE_INSTANTIATE

EncodingType GetAppCharEncodingFromHandle(SQLSMALLINT in_handleType, void* in_handle, const char* in_function) noexcept
{
    try
    {
        // Stays null for an unlisted handle type and for a failed lookup; both then reach the
        // process-wide encoding at the end, as does an exception after its trace.
        Connection* connection = nullptr;
        switch (in_handleType)
        {
        case SQL_HANDLE_DBC:
            connection = HandleLookup<Connection>::Find(in_handle);
            if (!connection)
                LogInvalidHandle(HandleLookup<Connection>::INVALID_TEXT, in_function);
            break;
        case SQL_HANDLE_STMT:
            if (Statement* statement = HandleLookup<Statement>::Find(in_handle))
                connection = statement->GetParentConnection();
            else
                LogInvalidHandle(HandleLookup<Statement>::INVALID_TEXT, in_function);
            break;
        case SQL_HANDLE_DESC:
            if (Descriptor* descriptor = HandleLookup<Descriptor>::Find(in_handle))
                connection = descriptor->GetParentConnection();
            else
                LogInvalidHandle(HandleLookup<Descriptor>::INVALID_TEXT, in_function);
            break;
        default:
            break;
        }
        if (connection)
            return connection->GetSqlCCharEncoding();
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
    return ovrin_wstring::s_appCharEncoding;
}
} // namespace ODBC
} // namespace Ovrin
