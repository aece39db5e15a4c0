// SQLDescribeColTask: SQLDescribeCol and SQLDescribeColW as tasks of the statement.
#pragma once

#include "ODBC/CInterface/AnsiOutputConversion.h"
#include "ODBC/CInterface/AnsiStrings.h"
#include "ODBC/CInterface/AsyncConfig.h"
#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/Driver/HandleLookup.h"
#include "ODBC/Task/ODBCTask.h"
#include "Support/AutoArrayPtr.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <algorithm>
#include <limits>
#include <type_traits>

namespace Ovrin
{
namespace ODBC
{
/// W: the wide export. The ANSI body describes through ConvertAnsiOutput (the name asked for whole when the
/// application's buffer cannot take it), copies the name into the application's bytes (at most BufferLength - 1 and
/// a NUL), reports the ANSI byte length of the whole name, and adds 01004 when cut. A negative
/// BufferLength with a name buffer adds HY090 without asking the statement. A posted wide task describes into its
/// own fields, which GetResults hands over at collection.
template <bool W> class SQLDescribeColTask : public StatementTask<SQLDescribeColTask<W>>
{
    using Base = StatementTask<SQLDescribeColTask<W>>;

public:
    using Char = std::conditional_t<W, SQLWCHAR, SQLCHAR>;
    struct TaskParameters
    {
        SQLUSMALLINT ColumnNumber;
        Char* ColumnName;
        SQLSMALLINT BufferLength;
        SQLSMALLINT* NameLengthPtr;
        SQLSMALLINT* DataTypePtr;
        SQLULEN* ColumnSizePtr;
        SQLSMALLINT* DecimalDigitsPtr;
        SQLSMALLINT* NullablePtr;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLDESCRIBECOL;
    static constexpr const char* CLASS_NAME = "SQLDescribeColTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLDescribeColTask;
    static constexpr bool ALWAYS_SYNCHRONOUS = false;
    static constexpr bool HAS_GET_RESULTS = W;

    SQLDescribeColTask(Statement& in_statement, const TaskParameters& in_parameters)
        : Base(in_statement), m_parameters(in_parameters), m_nameLength(0), m_dataType(0), m_columnSize(0),
          m_decimalDigits(0), m_nullable(0)
    {
        if constexpr (W)
        {
            if (in_parameters.ColumnName && 0 < in_parameters.BufferLength)
            {
                const unsigned unit =
                    CInterfaceUtilities::CodeUnitSize(Support::ovrin_wstring::s_driverManagerEncoding);
                m_name =
                    Support::AutoArrayPtr<unsigned char>(static_cast<std::uint64_t>(in_parameters.BufferLength) * unit);
                m_parameters.ColumnName = reinterpret_cast<SQLWCHAR*>(m_name.Get());
            }
            m_parameters.NameLengthPtr = &m_nameLength;
            m_parameters.DataTypePtr = &m_dataType;
            m_parameters.ColumnSizePtr = &m_columnSize;
            m_parameters.DecimalDigitsPtr = &m_decimalDigits;
            m_parameters.NullablePtr = &m_nullable;
        }
    }

    static SQLRETURN DoSynchronously(Statement& in_statement, const TaskParameters& in_parameters)
    {
        if constexpr (W)
        {
            return CallWide(in_statement, in_parameters, reinterpret_cast<wchar_t*>(in_parameters.ColumnName),
                            in_parameters.BufferLength);
        }
        else
        {
            if (in_parameters.ColumnName && in_parameters.BufferLength < 0)
            {
                PostInvalidLengthError(in_statement.GetDiagManager());
                return SQL_ERROR;
            }
            return ConvertAnsiOutput(in_statement.GetDiagManager(), in_parameters.ColumnName,
                                     in_parameters.BufferLength, in_parameters.NameLengthPtr,
                                     std::numeric_limits<SQLSMALLINT>::max(), AnsiUnit::CHARACTERS,
                                     [&](void* out_name, std::int64_t in_capacity, SQLSMALLINT* out_nameLength)
                                     {
                                         TaskParameters parameters = in_parameters;
                                         parameters.NameLengthPtr = out_nameLength;
                                         return CallWide(in_statement, parameters, static_cast<wchar_t*>(out_name),
                                                         static_cast<SQLSMALLINT>(in_capacity));
                                     });
        }
    }

    SQLRETURN RunBody() { return DoSynchronously(this->GetHandle(), m_parameters); }

    /// The collecting call's pointers receive the task's own outputs; a cut that the posted call could not see (the
    /// collecting buffer is the smaller) gives 01004.
    SQLRETURN GetResults(TaskParameters& io_parameters)
    {
        SQLRETURN result = this->GetODBCResult();
        if (SQL_SUCCESS != result && SQL_SUCCESS_WITH_INFO != result && SQL_NEED_DATA != result)
            return result;
        if (io_parameters.NameLengthPtr)
            *io_parameters.NameLengthPtr = m_nameLength;
        if (io_parameters.DataTypePtr)
            *io_parameters.DataTypePtr = m_dataType;
        if (io_parameters.ColumnSizePtr)
            *io_parameters.ColumnSizePtr = m_columnSize;
        if (io_parameters.DecimalDigitsPtr)
            *io_parameters.DecimalDigitsPtr = m_decimalDigits;
        if (io_parameters.NullablePtr)
            *io_parameters.NullablePtr = m_nullable;
        if (m_name.Get()) // the task described into a buffer of its own
        {
            // The task's own text is at most its buffer less the terminator.
            const SQLSMALLINT held = std::min<SQLSMALLINT>(m_nameLength, m_parameters.BufferLength - 1);
            HandOverOwnedText(m_name, held, io_parameters.ColumnName, io_parameters.BufferLength,
                              m_parameters.BufferLength, false, this->GetHandle().GetDiagManager(), result);
        }
        return result;
    }

private:
    static SQLRETURN CallWide(Statement& in_statement, const TaskParameters& in_parameters, wchar_t* out_name,
                              SQLSMALLINT in_capacity)
    {
        return in_statement.SQLDescribeColW(
            in_parameters.ColumnNumber, out_name, in_capacity, in_parameters.NameLengthPtr, in_parameters.DataTypePtr,
            in_parameters.ColumnSizePtr, in_parameters.DecimalDigitsPtr, in_parameters.NullablePtr);
    }

    TaskParameters m_parameters;
    Support::AutoArrayPtr<unsigned char> m_name; // the wide class's own name buffer
    SQLSMALLINT m_nameLength;
    SQLSMALLINT m_dataType;
    SQLULEN m_columnSize;
    SQLSMALLINT m_decimalDigits;
    SQLSMALLINT m_nullable;
};
} // namespace ODBC
} // namespace Ovrin
