// Test support of the catalog export suites: a connection whose driver logs each catalog call with its arguments,
// names in both widths, calls of an export in either width, and rows read through SQLFetch and SQLGetData.
#pragma once

#include "ODBC/Entry/EntryTestSupport.h"

#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Statement/Statement.h"
#include "Support/ovrin_wstring.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace CatalogTaskTests
{
using namespace EntryTestSupport;
using namespace Ovrin::ODBC;

using Ansi = std::false_type;
using Wide = std::true_type;

/// One call of a catalog export in the width given by the second argument.
using CatalogCall = std::function<SQLRETURN(SQLHSTMT, bool)>;

/// A generic call (taking Ansi or Wide) as a CatalogCall.
template <typename F> CatalogCall BothWidths(F in_call)
{
    return [in_call](SQLHSTMT in_statement, bool in_wide)
    { return in_wide ? in_call(in_statement, Wide()) : in_call(in_statement, Ansi()); };
}

/// The ANSI or the wide export.
template <typename A, typename W> constexpr auto Pick(Ansi, A in_ansi, W)
{
    return in_ansi;
}
template <typename A, typename W> constexpr auto Pick(Wide, A, W in_wide)
{
    return in_wide;
}
/// The test driver's catalog through the exports; the connection logs each catalog call with its arguments.
class CatalogExports : public WithExportedConnection
{
protected:
    std::map<std::string, std::string> ExtraSettings() const override { return {{"LogLevel", "6"}}; }

    void TearDown() override
    {
        for (SQLHSTMT statement : m_statements)
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, statement));
        if (m_dbc2)
        {
            SQLDisconnect(m_dbc2);
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, m_dbc2));
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_ENV, m_env2));
        }
        WithExportedConnection::TearDown();
    }

    /// A new statement on the connection (freed by the fixture).
    SQLHSTMT NewStatement(SQLHDBC in_dbc = SQL_NULL_HANDLE)
    {
        SQLHSTMT statement = SQL_NULL_HANDLE;
        EXPECT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, in_dbc ? in_dbc : m_dbc, &statement));
        m_statements.push_back(statement);
        return statement;
    }

    static Statement& Object(SQLHSTMT in_statement)
    {
        return *Driver::GetDriverUnchecked()->GetStatement(in_statement);
    }

    /// 8-bit bytes (embedded NULs kept) in a buffer that lives as long as the test, terminated.
    SQLCHAR* Text(Ansi, const std::string& in_bytes)
    {
        std::vector<unsigned char>& buffer = m_buffers.emplace_back(in_bytes.begin(), in_bytes.end());
        buffer.push_back(0);
        return buffer.data();
    }
    /// The same bytes as SQLWCHAR units of the driver manager's encoding (ASCII only), terminated.
    SQLWCHAR* Text(Wide, const std::string& in_bytes)
    {
        const unsigned unit = CInterfaceUtilities::CodeUnitSize(Ovrin::Support::ovrin_wstring::s_driverManagerEncoding);
        std::vector<unsigned char>& buffer = m_buffers.emplace_back((in_bytes.size() + 1) * unit, 0);
        for (std::size_t i = 0; i < in_bytes.size(); ++i)
            buffer[i * unit] = static_cast<unsigned char>(in_bytes[i]);
        return reinterpret_cast<SQLWCHAR*>(buffer.data());
    }

    /// The text of column in_column of every remaining row, read with SQLFetch and SQLGetData (NULL for null).
    static std::vector<std::string> ColumnOf(SQLHSTMT in_statement, SQLUSMALLINT in_column)
    {
        std::vector<std::string> values;
        // A statement in asynchronous mode answers SQL_STILL_EXECUTING until the same call collects the result.
        const auto polled = [](const auto& in_call)
        {
            SQLRETURN rc;
            while (SQL_STILL_EXECUTING == (rc = in_call()))
                std::this_thread::yield();
            return rc;
        };
        while (SQL_SUCCEEDED(polled([&] { return SQLFetch(in_statement); })))
        {
            char value[256] = {};
            SQLLEN indicator = 0;
            EXPECT_TRUE(SQL_SUCCEEDED(polled(
                [&] { return SQLGetData(in_statement, in_column, SQL_C_CHAR, value, sizeof(value), &indicator); })));
            values.emplace_back(SQL_NULL_DATA == indicator ? "NULL" : value);
        }
        return values;
    }

    /// How often the logs hold the text.
    std::size_t LogCount(const std::string& in_text) const
    {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_logs.Path()))
        {
            std::ifstream file(entry.path());
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            for (std::size_t at = text.find(in_text); std::string::npos != at; at = text.find(in_text, at + 1))
                ++count;
        }
        return count;
    }

    /// A second environment of the ODBC version and a connection of the connection string.
    SQLHDBC SecondConnection(SQLINTEGER in_version, const char* in_connectionString)
    {
        EXPECT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env2));
        EXPECT_EQ(SQL_SUCCESS,
                  SQLSetEnvAttr(m_env2, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQLLEN{in_version}), 0));
        EXPECT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env2, &m_dbc2));
        EXPECT_TRUE(SQL_SUCCEEDED(SQLDriverConnect(m_dbc2, nullptr, Text(Ansi(), in_connectionString), SQL_NTS, nullptr,
                                                   0, nullptr, SQL_DRIVER_NOPROMPT)));
        return m_dbc2;
    }

    std::deque<std::vector<unsigned char>> m_buffers;
    std::vector<SQLHSTMT> m_statements;
    SQLHENV m_env2 = SQL_NULL_HANDLE;
    SQLHDBC m_dbc2 = SQL_NULL_HANDLE;
};
} // namespace CatalogTaskTests
