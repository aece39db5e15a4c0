// Test support of the statement-level direct exports: a statement allocated through the exports on the exported
// connection, texts in the driver manager's wide encoding, and executions entered through the connection as the
// statement tasks enter them.
#pragma once

#include "ODBC/Entry/EntryTestSupport.h"

#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ovrin_wstring.h"

#include <sqlucode.h>

#include <string>
#include <vector>

namespace StatementExportSupport
{
/// Text in the driver manager's wide encoding, terminated (and room to spare).
inline std::vector<unsigned char> WideText(const std::string& in_text)
{
    std::vector<unsigned char> buffer((in_text.size() + 1) * 4 + 4, 0);
    bool truncated = false;
    Ovrin::Support::Platform::GetInstance()->GetODBCStringConverter()->ConvertWStringToSQLWCHARString(
        Ovrin::Support::ovrin_wstring(in_text), buffer.data(), static_cast<int>(buffer.size()), true, truncated);
    return buffer;
}

/// The first in_units code units of a wide buffer as UTF-8 text.
inline std::string NarrowText(const void* in_buffer, int in_units)
{
    Ovrin::Support::ovrin_wstring text;
    Ovrin::Support::Platform::GetInstance()->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(
        static_cast<const unsigned char*>(in_buffer), in_units, false, text, false);
    return text.GetAsUTF8();
}

/// Bytes of one code unit of the driver manager's wide encoding.
inline int UnitSize()
{
    return static_cast<int>(
        Ovrin::ODBC::CInterfaceUtilities::CodeUnitSize(Ovrin::Support::ovrin_wstring::s_driverManagerEncoding));
}

/// The SQLSTATEs of the handle's records.
inline std::vector<std::string> StatesOf(SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    std::vector<std::string> states;
    for (const auto& record : EntryTestSupport::Records(in_type, in_handle))
        states.push_back(record.first);
    return states;
}

/// The exported connection with one statement allocated through SQLAllocHandle.
class WithExportedStatement : public EntryTestSupport::WithExportedConnection
{
protected:
    void SetUp() override
    {
        WithExportedConnection::SetUp();
        ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt));
        m_statement = Ovrin::ODBC::Driver::GetDriverUnchecked()->GetStatement(m_stmt);
        ASSERT_NE(nullptr, m_statement);
    }

    void TearDown() override
    {
        if (m_stmt)
        {
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, m_stmt));
        }
        WithExportedConnection::TearDown();
    }

    /// The text executed directly on the statement, entered through the connection as SQLExecDirectW's task does.
    SQLRETURN ExecDirect(const std::string& in_text)
    {
        std::vector<unsigned char> text = WideText(in_text);
        return m_connection->SQLExecDirectW(m_statement, reinterpret_cast<wchar_t*>(text.data()), SQL_NTS);
    }

    SQLHSTMT m_stmt = SQL_NULL_HANDLE;
    Ovrin::ODBC::Statement* m_statement = nullptr;
};
} // namespace StatementExportSupport
