// ConnectionStringTask: SQLDriverConnect and SQLBrowseConnect (both widths) as tasks of the connection; the two
// differ only in the connection function and in SQL_NEED_DATA, which a browse step returns with its output.
#pragma once

#include "ODBC/CInterface/AnsiStrings.h"
#include "ODBC/CInterface/AsyncConfig.h"
#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/CInterface/ConnectionStringText.h"
#include "ODBC/CInterface/WideCopy.h"
#include "ODBC/Driver/HandleLookup.h"
#include "ODBC/Task/ODBCTask.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <algorithm>
#include <limits>
#include <type_traits>

namespace Ovrin
{
namespace ODBC
{
/// BROWSE: SQLBrowseConnect (no window handle, no completion; SQL_NEED_DATA carries output). W: the wide export.
/// The ANSI body converts the input and the completed output string (process ANSI encoding; the reported length is
/// the ANSI byte length of the whole completed string, whatever the buffer; 01004 when cut). A posted wide task works
/// on an owned copy of the input and an owned output buffer, copied out by GetResults when the result is collected.
template <bool BROWSE, bool W> class ConnectionStringTask : public ConnectionTask<ConnectionStringTask<BROWSE, W>>
{
    using Base = ConnectionTask<ConnectionStringTask<BROWSE, W>>;

public:
    using Char = std::conditional_t<W, SQLWCHAR, SQLCHAR>;
    struct TaskParameters
    {
        SQLHWND WindowHandle; // SQLDriverConnect only
        Char* InConnectionString;
        SQLSMALLINT StringLength1;
        Char* OutConnectionString;
        SQLSMALLINT BufferLength;
        SQLSMALLINT* StringLength2Ptr;
        SQLUSMALLINT DriverCompletion; // SQLDriverConnect only
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = BROWSE ? SQL_API_SQLBROWSECONNECT : SQL_API_SQLDRIVERCONNECT;
    static constexpr const char* CLASS_NAME = BROWSE ? "SQLBrowseConnectTask" : "SQLDriverConnectTask";
    static constexpr TaskIndex ASYNC_INDEX = BROWSE ? TaskIndex::SQLBrowseConnectTask : TaskIndex::SQLDriverConnectTask;
    static constexpr bool ALWAYS_SYNCHRONOUS = false;
    static constexpr bool HAS_GET_RESULTS = W;

    ConnectionStringTask(Connection& in_connection, const TaskParameters& in_parameters)
        : Base(in_connection), m_parameters(in_parameters), m_outputLength(0)
    {
        if constexpr (W)
        {
            m_input.Assign(in_parameters.InConnectionString, in_parameters.StringLength1);
            m_parameters.InConnectionString = m_input.Get();
            m_parameters.StringLength1 = ToSmallInputLength(m_input.GetLength());
            if (in_parameters.OutConnectionString && 0 < in_parameters.BufferLength)
            {
                const unsigned unit =
                    CInterfaceUtilities::CodeUnitSize(Support::ovrin_wstring::s_driverManagerEncoding);
                m_output =
                    Support::AutoArrayPtr<unsigned char>(static_cast<std::uint64_t>(in_parameters.BufferLength) * unit);
                m_parameters.OutConnectionString = reinterpret_cast<SQLWCHAR*>(m_output.Get());
            }
            m_parameters.StringLength2Ptr = &m_outputLength;
        }
    }

    static SQLRETURN DoSynchronously(Connection& in_connection, const TaskParameters& in_parameters)
    {
        CheckConnectionStringText(in_parameters.InConnectionString, in_parameters.StringLength1);
        if constexpr (W)
        {
            return CallWide(in_connection, in_parameters, reinterpret_cast<wchar_t*>(in_parameters.InConnectionString),
                            in_parameters.StringLength1, reinterpret_cast<wchar_t*>(in_parameters.OutConnectionString),
                            in_parameters.BufferLength);
        }
        else
        {
            if (!BROWSE && in_parameters.InConnectionString && in_parameters.BufferLength < 0)
            {
                PostInvalidLengthError(in_connection.GetDiagManager());
                return SQL_ERROR;
            }
            AnsiInputString input(in_parameters.InConnectionString, in_parameters.StringLength1, false);
            // The completed string is asked for once (asked again it would connect again), into a work buffer of
            // the most a 16-bit length gives, so that its whole ANSI length is known whatever the buffer.
            const bool wanted = in_parameters.OutConnectionString || in_parameters.StringLength2Ptr;
            constexpr std::int64_t MOST = std::numeric_limits<SQLSMALLINT>::max();
            WideTextOutput output(in_parameters.OutConnectionString, in_parameters.BufferLength, wanted, MOST, false,
                                  wanted ? MOST : -1);
            SQLRETURN result = output.Ask<SQLSMALLINT>(
                [&](void* in_wide, std::int64_t in_wideLength, SQLSMALLINT* out_wideLength)
                {
                    TaskParameters parameters = in_parameters;
                    parameters.StringLength2Ptr = out_wideLength;
                    return CallWide(in_connection, parameters, input.Get(), ToSmallInputLength(input.GetLength()),
                                    static_cast<wchar_t*>(in_wide), ClampToSmallLength(in_wideLength));
                },
                [] {});
            const bool carriesOutput =
                SQL_SUCCESS == result || SQL_SUCCESS_WITH_INFO == result || (BROWSE && SQL_NEED_DATA == result);
            if (carriesOutput && wanted)
            {
                bool truncated = false;
                const std::int64_t length =
                    output.CopyAsAnsi(in_parameters.OutConnectionString, in_parameters.BufferLength, truncated);
                if (in_parameters.StringLength2Ptr && output.Reported())
                    *in_parameters.StringLength2Ptr = output.ReportedLength<SQLSMALLINT>(length);
                if (truncated)
                {
                    PostTruncationWarning(in_connection.GetDiagManager());
                    if (SQL_NEED_DATA != result)
                        result = SQL_SUCCESS_WITH_INFO;
                }
            }
            return result;
        }
    }

    SQLRETURN RunBody() { return DoSynchronously(this->GetHandle(), m_parameters); }

    /// The collecting call's buffers receive the owned output; a cut that the posted call could not see (the
    /// collecting buffer is the smaller) gives 01004.
    SQLRETURN GetResults(TaskParameters& io_parameters)
    {
        SQLRETURN result = this->GetODBCResult();
        if (SQL_SUCCESS != result && SQL_SUCCESS_WITH_INFO != result && SQL_NEED_DATA != result)
            return result;
        if (io_parameters.StringLength2Ptr)
            *io_parameters.StringLength2Ptr = m_outputLength;
        if (m_output.Get()) // the task wrote into a buffer of its own
        {
            // The owned text is at most its buffer less the terminator: a longer completed string was cut there.
            const int held = std::clamp<int>(m_outputLength, 0, m_parameters.BufferLength - 1);
            HandOverOwnedText(m_output, held, io_parameters.OutConnectionString, io_parameters.BufferLength,
                              m_parameters.BufferLength, false, this->GetHandle().GetDiagManager(), result);
        }
        return result;
    }

private:
    static SQLRETURN CallWide(Connection& in_connection, const TaskParameters& in_parameters, wchar_t* in_input,
                              SQLSMALLINT in_inputLength, wchar_t* out_output, SQLSMALLINT in_capacity)
    {
        if constexpr (BROWSE)
            return in_connection.SQLBrowseConnectW(in_input, in_inputLength, out_output, in_capacity,
                                                   in_parameters.StringLength2Ptr);
        else
            return in_connection.SQLDriverConnectW(in_parameters.WindowHandle, in_input, in_inputLength, out_output,
                                                   in_capacity, in_parameters.StringLength2Ptr,
                                                   in_parameters.DriverCompletion);
    }

    TaskParameters m_parameters;
    WideCopy m_input;
    Support::AutoArrayPtr<unsigned char> m_output; // the wide class's own output buffer
    SQLSMALLINT m_outputLength;                    // the posted call's output length
};

template <bool W> using SQLDriverConnectTask = ConnectionStringTask<false, W>;
template <bool W> using SQLBrowseConnectTask = ConnectionStringTask<true, W>;
} // namespace ODBC
} // namespace Ovrin
