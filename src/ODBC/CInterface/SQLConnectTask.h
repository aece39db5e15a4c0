// SQLConnectTask: SQLConnect and SQLConnectW as a task of the connection.
#pragma once

#include "ODBC/CInterface/AnsiStrings.h"
#include "ODBC/CInterface/AsyncConfig.h"
#include "ODBC/CInterface/WideCopy.h"
#include "ODBC/Driver/HandleLookup.h"
#include "ODBC/Task/ODBCTask.h"

#include <sqlext.h>

#include <type_traits>

namespace Ovrin
{
namespace ODBC
{
/// W: the wide export. The ANSI body converts the three strings (process ANSI encoding) around SQLConnectW; a
/// posted wide task works on owned copies, zeroed when the task goes.
template <bool W> class SQLConnectTask : public ConnectionTask<SQLConnectTask<W>>
{
public:
    using Char = std::conditional_t<W, SQLWCHAR, SQLCHAR>;
    // Each length belongs to the string before it and counts characters, or is SQL_NTS, as ODBC
    // defines it for SQLConnect.
    struct TaskParameters
    {
        Char* ServerName;
        SQLSMALLINT NameLength1;
        Char* UserName;
        SQLSMALLINT NameLength2;
        Char* Authentication;
        SQLSMALLINT NameLength3;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLCONNECT;
    static constexpr const char* CLASS_NAME = "SQLConnectTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLConnectTask;
    static constexpr bool ALWAYS_SYNCHRONOUS = false;
    // The call has inputs only, so a collecting call has nothing to pick up but the return code.
    static constexpr bool HAS_GET_RESULTS = false;

    // A posted task can run after the export has returned, so the wide constructor takes its
    // copies while the application's strings are still valid. With W false the pack is kept as
    // given.
    SQLConnectTask(Connection& in_connection, const TaskParameters& in_parameters)
        : ConnectionTask<SQLConnectTask<W>>(in_connection), m_parameters(in_parameters)
    {
        if constexpr (W)
        {
            m_server.Assign(in_parameters.ServerName, in_parameters.NameLength1);
            m_user.Assign(in_parameters.UserName, in_parameters.NameLength2);
            m_authentication.Assign(in_parameters.Authentication, in_parameters.NameLength3);
            m_parameters.ServerName = m_server.Get();
            // Pointer and length are replaced together: the length comes from the copy, so the
            // pair describes the same buffer whatever form the application's length had.
            m_parameters.NameLength1 = ToSmallLength(m_server.GetLength());
            m_parameters.UserName = m_user.Get();
            m_parameters.NameLength2 = ToSmallLength(m_user.GetLength());
            m_parameters.Authentication = m_authentication.Get();
            m_parameters.NameLength3 = ToSmallLength(m_authentication.GetLength());
        }
    }

    static SQLRETURN DoSynchronously(Connection& in_connection, const TaskParameters& in_parameters)
    {
        if constexpr (W)
        {
            // The casts change only the pointer type, SQLWCHAR to wchar_t; no text is converted
            // and the lengths pass through as they are.
            return in_connection.SQLConnectW(
                reinterpret_cast<wchar_t*>(in_parameters.ServerName), in_parameters.NameLength1,
                reinterpret_cast<wchar_t*>(in_parameters.UserName), in_parameters.NameLength2,
                reinterpret_cast<wchar_t*>(in_parameters.Authentication), in_parameters.NameLength3);
        }
        else
        {
            // The converted strings are locals of this block, so their buffers stay alive until
            // SQLConnectW has returned.
            AnsiInputString server(in_parameters.ServerName, in_parameters.NameLength1, false);
            AnsiInputString user(in_parameters.UserName, in_parameters.NameLength2, false);
            AnsiInputString authentication(in_parameters.Authentication, in_parameters.NameLength3, false);
            // The lengths must be those of the converted text: in a double-byte code page, a
            // character of two bytes can become one wide character, so the application's byte
            // count would not fit.
            return in_connection.SQLConnectW(server.Get(), ToSmallInputLength(server.GetLength()), user.Get(),
                                             ToSmallInputLength(user.GetLength()), authentication.Get(),
                                             ToSmallInputLength(authentication.GetLength()));
        }
    }

    // Same path as the synchronous call, but with the stored pack, which in the wide class points
    // at the copies.
    SQLRETURN RunBody() { return DoSynchronously(this->GetHandle(), m_parameters); }

private:
    TaskParameters m_parameters;
    // m_parameters points into these three copies in the wide class, so they have to live as long
    // as the task.
    WideCopy m_server;
    WideCopy m_user;
    WideCopy m_authentication;
};
} // namespace ODBC
} // namespace Ovrin
