// StatementTextTask: SQLExecDirect and SQLPrepare (both widths) as tasks of the statement; the two differ only in
// the call the text reaches: a direct execution through the parent connection, or the statement's prepare.
#pragma once

#include "ODBC/CInterface/AnsiStrings.h"
#include "ODBC/CInterface/AsyncConfig.h"
#include "ODBC/CInterface/StatementText.h"
#include "ODBC/CInterface/WideCopy.h"
#include "ODBC/Driver/HandleLookup.h"
#include "ODBC/Task/ODBCTask.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/NumberCast.h"
#include "Support/SupportMessageKeys.h"

#include <sqlext.h>

#include <type_traits>

namespace Ovrin
{
namespace ODBC
{
/// DIRECT: SQLExecDirect, else SQLPrepare. W: the wide export. The ANSI body converts the text (process ANSI
/// encoding) on the thread that runs it and passes the converted length, never SQL_NTS. A NUL within the given length
/// may only end the text, and the text must be well formed in its encoding (FindStatementTextFault,
/// FindConversionFault): a text refused for either is not sent, and leaves the statement as a failed call does
/// (Statement::RefuseText). A posted wide task works on an owned copy of the text, so the application may reuse its
/// buffer once the export returned.
template <bool DIRECT, bool W> class StatementTextTask : public StatementTask<StatementTextTask<DIRECT, W>>
{
    using Base = StatementTask<StatementTextTask<DIRECT, W>>;

public:
    using Char = std::conditional_t<W, SQLWCHAR, SQLCHAR>;
    struct TaskParameters
    {
        Char* StatementText;
        SQLINTEGER TextLength;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = DIRECT ? SQL_API_SQLEXECDIRECT : SQL_API_SQLPREPARE;
    static constexpr const char* CLASS_NAME = DIRECT ? "SQLExecDirectTask" : "SQLPrepareTask";
    static constexpr TaskIndex ASYNC_INDEX = DIRECT ? TaskIndex::SQLExecDirectTask : TaskIndex::SQLPrepareTask;
    static constexpr bool ALWAYS_SYNCHRONOUS = false;
    static constexpr bool HAS_GET_RESULTS = false;

    /// A text with a negative length other than SQL_NTS is HY090 before the task exists, so none is left pending
    /// (the ANSI text itself is converted when the task runs).
    StatementTextTask(Statement& in_statement, const TaskParameters& in_parameters)
        : Base(in_statement), m_parameters(in_parameters)
    {
        if (in_parameters.StatementText && in_parameters.TextLength < 0 && SQL_NTS != in_parameters.TextLength)
            throw Support::ErrorException(Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH, Support::ODBC_ERROR,
                                          Msg::Support::InvalidStrOrBuffLen.Key());
        if constexpr (W)
        {
            m_text.Assign(in_parameters.StatementText, in_parameters.TextLength);
            m_parameters.StatementText = m_text.Get();
            m_parameters.TextLength = m_text.GetLength();
        }
    }

    static SQLRETURN DoSynchronously(Statement& in_statement, const TaskParameters& in_parameters)
    {
        if (const TextFault fault = FindStatementTextFault(in_parameters.StatementText, in_parameters.TextLength))
            return in_statement.RefuseText(FUNCTION_NAME, fault.Refusal());
        if constexpr (W)
        {
            return CallWide(in_statement, reinterpret_cast<wchar_t*>(in_parameters.StatementText),
                            in_parameters.TextLength);
        }
        else
        {
            AnsiInputString text(in_parameters.StatementText, in_parameters.TextLength, false, true);
            if (const TextFault fault =
                    FindConversionFault(text, in_parameters.StatementText, in_parameters.TextLength, STATEMENT_TEXT))
                return in_statement.RefuseText(FUNCTION_NAME, fault.Refusal());
            return CallWide(in_statement, text.Get(), OVRIN_NUMBER_CAST_THROW(int, text.GetLength()));
        }
    }

    SQLRETURN RunBody() { return DoSynchronously(this->GetHandle(), m_parameters); }

private:
    /// The statement function the text reaches, in the statement's log.
    static constexpr const char* FUNCTION_NAME = DIRECT ? "SQLExecDirectW" : "SQLPrepareW";

    static SQLRETURN CallWide(Statement& in_statement, wchar_t* in_text, int in_length)
    {
        if constexpr (DIRECT)
            return in_statement.GetParentConnection()->SQLExecDirectW(&in_statement, in_text, in_length);
        else
            return in_statement.SQLPrepareW(in_text, in_length);
    }

    TaskParameters m_parameters;
    WideCopy m_text; // the wide class's own copy of the text
};

template <bool W> using SQLExecDirectTask = StatementTextTask<true, W>;
template <bool W> using SQLPrepareTask = StatementTextTask<false, W>;
} // namespace ODBC
} // namespace Ovrin
