// ExportFrame: the frame every export runs in: the floating-point guard, the entry and exit records, the handle
// lookup, the data-store events, and the one place where exceptions become a diagnostic record and SQL_ERROR.
#pragma once

#include "ODBC/CInterface/DriverLifeState.h"
#include "ODBC/CInterface/FPExceptionDisabler.h"
#include "ODBC/CInterface/ProfileLogger.h"
#include "ODBC/Driver/HandleLookup.h"
#include "Support/DiagState.h"
#include "Support/EncodingType.h"

#include <sql.h>

#include <cstdint>
#include <new>
#include <utility>

namespace Ovrin
{
namespace Support
{
class ErrorException;
class ovrin_wstring;
} // namespace Support
namespace ODBC
{
/// How an export turns an exception into its record.
enum class FailureMapping
{
    FULL, // ErrorException unchanged, std::bad_alloc HY001 "MemAllocErr", anything else HY000 "GenErr1"
    SHORT // ErrorException unchanged, anything else (an allocation failure too) HY000 "GenErr1"
};

/// The class name of the C interface's log records.
inline constexpr const char* CINTERFACE_CLASS = "CInterface";

/// The key of HY001.
const Support::ovrin_wstring& MemAllocErrKey();

/// Writes the invalid-handle text of T as an ERROR record under the export's name.
void LogInvalidHandle(const char* in_text, const char* in_function) noexcept;

/// Logs the error and posts it as the only record of the handle's object (its diagnostics are cleared first); an
/// invalid handle is logged, nothing is posted. Never throws.
template <typename T>
void LogErrorMessage(void* in_handle, const Support::ErrorException& in_error, const char* in_function) noexcept;
/// The same with an error of ODBC_ERROR built from the state and the key.
template <typename T>
void LogErrorMessage(void* in_handle, Support::DiagState in_state, const Support::ovrin_wstring& in_key,
                     const char* in_function) noexcept;
/// Inside a catch block: the exception being handled becomes the handle's only record (ErrorException unchanged,
/// anything else HY000 "GenErr1" with its text; "GenErr" without a text when even that cannot be built).
template <typename T> void LogODBCApiException(void* in_handle, const char* in_function) noexcept;

/// Runs the body; an exception becomes the handle's record by the mapping and SQL_ERROR.
template <typename T, typename Body>
SQLRETURN MapFailures(FailureMapping in_mapping, void* in_handle, const char* in_function, Body&& in_body) noexcept
{
    try
    {
        return in_body();
    }
    catch (const std::bad_alloc&)
    {
        if (FailureMapping::FULL == in_mapping)
            LogErrorMessage<T>(in_handle, Support::DIAG_MEM_ALLOC_ERR, MemAllocErrKey(), in_function);
        else
            LogODBCApiException<T>(in_handle, in_function);
    }
    catch (...)
    {
        LogODBCApiException<T>(in_handle, in_function);
    }
    return SQL_ERROR;
}

/// The whole shape of a direct export on a handle of class T, after the gate: floating-point guard, entry and exit
/// records, lookup (an invalid handle: the log line, in_onInvalid, SQL_INVALID_HANDLE), the start event, then
/// in_body(T&), every failure mapped.
template <typename T, typename Body, typename OnInvalid>
SQLRETURN RunDirectExport(const char* in_function, std::uint64_t in_functionId, FailureMapping in_mapping,
                          void* in_handle, OnInvalid&& in_onInvalid, Body&& in_body) noexcept
{
    FPExceptionDisabler fpGuard;
    ProfileLogger profile(in_function);
    return MapFailures<T>(in_mapping, in_handle, in_function,
                          [&]() -> SQLRETURN
                          {
                              EventHandlerHelper events(in_functionId);
                              T* object = HandleLookup<T>::Find(in_handle);
                              if (!object)
                              {
                                  LogInvalidHandle(HandleLookup<T>::INVALID_TEXT, in_function);
                                  in_onInvalid();
                                  return SQL_INVALID_HANDLE;
                              }
                              HandleLookup<T>::Start(events, *object);
                              return in_body(*object);
                          });
}

template <typename T, typename Body>
SQLRETURN RunDirectExport(const char* in_function, std::uint64_t in_functionId, FailureMapping in_mapping,
                          void* in_handle, Body&& in_body) noexcept
{
    return RunDirectExport<T>(
        in_function, in_functionId, in_mapping, in_handle, [] {}, std::forward<Body>(in_body));
}

/// The per-handle application encoding: a connection's, a statement's or descriptor's parent connection's, else
/// (an environment, another type, an invalid handle) the process-wide one. Never throws.
Support::EncodingType GetAppCharEncodingFromHandle(SQLSMALLINT in_handleType, void* in_handle,
                                                   const char* in_function) noexcept;

} // namespace ODBC
} // namespace Ovrin
