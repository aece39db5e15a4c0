// Test support of the statement suites: a connection of an ODBC 3.80 environment connected through the ODBC layer to
// the in-memory test driver, statements and explicit descriptors allocated through it, and errors read as
// (SQLSTATE, message key).
#pragma once

#include "DSI/IConnection.h"
#include "MemoryDriver/Driver/MemStatement.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/DmTextTestSupport.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/EnvironmentTestSupport.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementAttributes.h"
#include "ODBC/Statement/StatementState.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/Statement/StatementState10.h"
#include "ODBC/Statement/StatementState2.h"
#include "ODBC/Statement/StatementState3.h"
#include "ODBC/Statement/StatementState4.h"
#include "ODBC/Statement/StatementState5.h"
#include "ODBC/Statement/StatementState6.h"
#include "ODBC/Statement/StatementState7.h"
#include "ODBC/Statement/StatementState8.h"
#include "ODBC/Statement/StatementState9.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <string>
#include <vector>

namespace StatementTestSupport
{
/// The number of the statement's current state (0: unknown).
inline int StateNumber(Ovrin::ODBC::Statement& in_statement)
{
    Ovrin::ODBC::StatementState* state = in_statement.GetCurrentState();
    if (dynamic_cast<Ovrin::ODBC::StatementState1*>(state))
        return 1;
    if (dynamic_cast<Ovrin::ODBC::StatementState2*>(state))
        return 2;
    if (dynamic_cast<Ovrin::ODBC::StatementState3*>(state))
        return 3;
    if (dynamic_cast<Ovrin::ODBC::StatementState4*>(state))
        return 4;
    if (dynamic_cast<Ovrin::ODBC::StatementState5*>(state))
        return 5;
    if (dynamic_cast<Ovrin::ODBC::StatementState6*>(state))
        return 6;
    if (dynamic_cast<Ovrin::ODBC::StatementState7*>(state))
        return 7;
    if (dynamic_cast<Ovrin::ODBC::StatementState8*>(state))
        return 8;
    if (dynamic_cast<Ovrin::ODBC::StatementState9*>(state))
        return 9;
    if (dynamic_cast<Ovrin::ODBC::StatementState10*>(state))
        return 10;
    return 0;
}

/// The SQLSTATE of the statement's first record, "" without one.
inline std::string FirstSqlState(Ovrin::ODBC::Statement& in_statement)
{
    std::vector<unsigned char> state(6 * 4, 0);
    SQLINTEGER native = 0;
    std::vector<unsigned char> text(512 * 4, 0);
    SQLSMALLINT length = 0;
    const SQLRETURN rc = in_statement.GetDiagManager().SQLGetDiagRecW(
        1, reinterpret_cast<wchar_t*>(state.data()), &native, reinterpret_cast<wchar_t*>(text.data()), 512, &length);
    return SQL_SUCCEEDED(rc) ? DmTextTestSupport::DmText::Read(state) : "";
}

/// The outcome of a call that may throw: "" when it returned, else the SQLSTATE and the message key
/// ("34000 CursorNameBeginWithReservedPrefix").
template <typename Call> std::string Outcome(Call&& in_call)
{
    try
    {
        in_call();
        return "";
    }
    catch (const Ovrin::Support::ErrorException& e)
    {
        return std::string(Ovrin::Support::GetSQLStateText(e.GetStateKey())) + " " +
               e.GetMessageKeyOrText().GetAsUTF8();
    }
}

/// The SQLSTATEs of a diagnostic manager's records in order.
inline std::vector<std::string> States(Ovrin::ODBC::DiagManager& in_diagnostics)
{
    std::vector<std::string> states;
    for (SQLSMALLINT i = 1;; ++i)
    {
        std::vector<unsigned char> state(6 * 4, 0);
        if (SQL_SUCCESS != in_diagnostics.SQLGetDiagRecW(i, reinterpret_cast<wchar_t*>(state.data()), nullptr, nullptr,
                                                         0, nullptr) &&
            SQL_SUCCESS_WITH_INFO != in_diagnostics.SQLGetDiagRecW(i, reinterpret_cast<wchar_t*>(state.data()), nullptr,
                                                                   nullptr, 0, nullptr))
            break;
        states.push_back(DmTextTestSupport::DmText::Read(state));
    }
    return states;
}

/// The data-store calls the statement received since the last look (the test driver's journal, kept when the
/// connection's "RecordCalls" switch is on), joined by ", "; the journal is emptied.
inline std::string TakeCalls(Ovrin::ODBC::Statement& in_statement)
{
    auto* statement = dynamic_cast<Ovrin::MemoryDriver::MemStatement*>(in_statement.GetDSIStatement());
    if (!statement)
        return "(not a test-driver statement)";
    std::string joined;
    for (const std::string& call : statement->TakeCalls())
        joined += (joined.empty() ? "" : ", ") + call;
    return joined;
}

/// An environment with connections made through it; the first is connected in SetUp. Handles are validated, so a
/// freed object's handle maps to null.
class WithConnectedConnection : public EnvironmentTestSupport::WithOwnConnections
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            StartEnvironment(SQL_OV_ODBC3_80, {{"DriverProperty2", "1"}, {"EnableODBCHandleValidation", "1"}}));
        m_connection = &NewConnection();
        ASSERT_NO_FATAL_FAILURE(Connect(*m_connection));
    }

    void TearDown() override { StopEnvironment(); }

    /// A new connection of the environment (C2).
    Ovrin::ODBC::Connection& NewConnection()
    {
        void* handle = nullptr;
        EXPECT_EQ(SQL_SUCCESS, m_environment->SQLAllocHandle(SQL_HANDLE_DBC, m_environmentHandle, &handle));
        return *m_environment->GetConnections().back();
    }

    static void Connect(Ovrin::ODBC::Connection& io_connection)
    {
        DmTextTestSupport::DmText input("DRIVER=x;Database=main");
        std::vector<unsigned char> out(512 * 4, 0);
        SQLSMALLINT length = 0;
        ASSERT_EQ(SQL_SUCCESS,
                  io_connection.SQLDriverConnectW(nullptr, input.Get(), SQL_NTS, reinterpret_cast<wchar_t*>(out.data()),
                                                  512, &length, SQL_DRIVER_NOPROMPT));
    }

    /// A statement allocated on the connection as SQLAllocHandle does, with its handle.
    Ovrin::ODBC::Statement* AllocStatement(Ovrin::ODBC::Connection& in_connection, void** out_handle = nullptr)
    {
        void* handle = nullptr;
        EXPECT_EQ(SQL_SUCCESS, in_connection.SQLAllocHandle(SQL_HANDLE_STMT, in_connection.GetHandle(), &handle));
        if (out_handle)
            *out_handle = handle;
        return Ovrin::ODBC::Driver::GetDriverUnchecked()->GetStatement(handle);
    }
    Ovrin::ODBC::Statement* AllocStatement() { return AllocStatement(*m_connection); }

    /// An explicit application descriptor allocated on the connection, with its handle.
    Ovrin::ODBC::AppDescriptor* AllocDescriptor(Ovrin::ODBC::Connection& in_connection, void** out_handle = nullptr)
    {
        void* handle = nullptr;
        EXPECT_EQ(SQL_SUCCESS, in_connection.SQLAllocHandle(SQL_HANDLE_DESC, in_connection.GetHandle(), &handle));
        if (out_handle)
            *out_handle = handle;
        return Ovrin::ODBC::Driver::GetDriverUnchecked()->GetAppDescriptor(handle);
    }

    /// Sets a statement attribute as SQLSetStmtAttr does with an integer or pointer value.
    static std::string SetStmtAttr(Ovrin::ODBC::Statement& in_statement, int in_attribute, void* in_value,
                                   int in_length = 0)
    {
        in_statement.GetDiagManager().Clear();
        return Outcome([&] { in_statement.GetAttributes()->SetAttribute(in_attribute, in_value, in_length); });
    }

    /// An integer or pointer statement attribute as SQLGetStmtAttr reads it.
    static std::uintptr_t GetStmtAttr(Ovrin::ODBC::Statement& in_statement, int in_attribute)
    {
        std::uintptr_t value = 0;
        in_statement.GetAttributes()->GetAttribute(in_attribute, &value, sizeof(value), nullptr);
        return value;
    }

    static void* Value(std::uintptr_t in_value) { return reinterpret_cast<void*>(in_value); }

    Ovrin::ODBC::Connection* m_connection = nullptr;
};
} // namespace StatementTestSupport
