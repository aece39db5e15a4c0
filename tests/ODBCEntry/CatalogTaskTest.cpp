// The catalog exports over the test driver: their results in both widths, the arguments as the catalog call receives
// them (read from the connection's log line of the call), refused lengths, posted calls that work on copies of the
// names, and the null catalog of SQLTables for ODBC 2 and ODBC 3 applications.
#include "ODBCEntry/EntryTestSupport.h"

#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/Statement/Statement.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/ovrin_wstring.h"

#include <sqlucode.h>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <type_traits>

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

    /// The text of column in_column of every remaining row, read through the statement object (NULL for null).
    static std::vector<std::string> ColumnOf(SQLHSTMT in_statement, unsigned short in_column)
    {
        Statement& statement = Object(in_statement);
        std::vector<std::string> values;
        while (SQL_SUCCEEDED(statement.SQLFetch()))
        {
            char value[256] = {};
            long indicator = 0;
            EXPECT_TRUE(SQL_SUCCEEDED(statement.SQLGetData(in_column, SQL_C_CHAR, value, sizeof(value), &indicator)));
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

TEST_F(CatalogExports, EveryFunctionAnswersFromTheTestDriverInBothWidths)
{
    struct Case
    {
        const char* function;
        CatalogCall call;
        unsigned short column;             // the column read
        std::vector<std::string> expected; // its values, row by row
    };
    const Case cases[] = {
        {"SQLTables",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLTables, SQLTablesW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                       Text(w, "t%"), SQL_NTS, Text(w, "TABLE"), SQL_NTS);
             }),
         3,
         {"t_1", "tx1"}},
        {"SQLColumns",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                         Text(w, "customers"), SQL_NTS, nullptr, 0);
             }),
         4,
         {"id", "name", "email", "created", "balance"}},
        {"SQLColumnPrivileges",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLColumnPrivileges,
                             SQLColumnPrivilegesW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                   Text(w, "customers"), SQL_NTS, Text(w, "%"), SQL_NTS);
             }),
         4,
         {"email"}},
        {"SQLForeignKeys",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLForeignKeys, SQLForeignKeysW)(h, nullptr, 0, nullptr, 0, Text(w, "customers"),
                                                                 SQL_NTS, nullptr, 0, nullptr, 0, Text(w, "orders"),
                                                                 SQL_NTS);
             }),
         8,
         {"customer_id"}},
        {"SQLGetTypeInfo",
         BothWidths([&](SQLHSTMT h, auto w) { return Pick(w, SQLGetTypeInfo, SQLGetTypeInfoW)(h, SQL_INTEGER); }),
         1,
         {"INTEGER", "UINTEGER"}},
        {"SQLPrimaryKeys",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLPrimaryKeys, SQLPrimaryKeysW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"),
                                                                 SQL_NTS, Text(w, "orders"), SQL_NTS);
             }),
         4,
         {"id"}},
        {"SQLProcedureColumns",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLProcedureColumns, SQLProcedureColumnsW)(
                     h, Text(w, "main"), SQL_NTS, nullptr, 0, Text(w, "total_for"), SQL_NTS, Text(w, "%"), SQL_NTS);
             }),
         4,
         {"RETURN_VALUE", "customer"}},
        {"SQLProcedures",
         BothWidths(
             [&](SQLHSTMT h, auto w) {
                 return Pick(w, SQLProcedures, SQLProceduresW)(h, Text(w, "main"), SQL_NTS, nullptr, 0, Text(w, "%"),
                                                               SQL_NTS);
             }),
         3,
         {"refresh", "total_for"}},
        {"SQLSpecialColumns",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLSpecialColumns, SQLSpecialColumnsW)(h, SQL_BEST_ROWID, Text(w, "main"), SQL_NTS,
                                                                       Text(w, "public"), SQL_NTS, Text(w, "customers"),
                                                                       SQL_NTS, SQL_SCOPE_SESSION, SQL_NULLABLE);
             }),
         2,
         {"id"}},
        {"SQLStatistics",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLStatistics, SQLStatisticsW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                               Text(w, "orders"), SQL_NTS, SQL_INDEX_ALL, SQL_QUICK);
             }),
         9,
         {"NULL", "id"}},
        {"SQLTablePrivileges",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLTablePrivileges, SQLTablePrivilegesW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"),
                                                                         SQL_NTS, Text(w, "%"), SQL_NTS);
             }),
         3,
         {"customers", "orders"}},
    };
    for (const Case& c : cases)
    {
        for (const bool wide : {false, true})
        {
            SCOPED_TRACE(std::string(c.function) + (wide ? "W" : ""));
            SQLHSTMT statement = NewStatement();
            const SQLRETURN rc = c.call(statement, wide);
            EXPECT_EQ(SQL_SUCCESS, rc) << (Records(SQL_HANDLE_STMT, statement).empty()
                                               ? std::string()
                                               : Records(SQL_HANDLE_STMT, statement)[0].second);
            EXPECT_EQ(c.expected, ColumnOf(statement, c.column));
        }
    }
}
TEST_F(CatalogExports, ArgumentsReachTheCatalogCallAsPassed)
{
    struct Case
    {
        const char* what;
        std::vector<bool> widths; // the exports called: false ANSI, true wide
        CatalogCall call;
        const char* logged; // the catalog call's log line
    };
    const Case cases[] = {
        {"a null catalog stands for the current one, whatever its length",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLColumns, SQLColumnsW)(h, nullptr, 5, Text(w, "public"), SQL_NTS,
                                                         Text(w, "customers"), SQL_NTS, nullptr, SQL_NTS);
             }),
         R"(SQLColumns("main", "public", "customers", NULL))"},
        {"length 0 is an empty name, not a null one",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), 0, Text(w, "public"), SQL_NTS,
                                                         Text(w, "customers"), SQL_NTS, nullptr, 0);
             }),
         R"(SQLColumns("", "public", "customers", NULL))"},
        {"a positive length takes that many characters",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                         Text(w, "customers"), 3, nullptr, 0);
             }),
         R"(SQLColumns("main", "public", "cus", NULL))"},
        {"a wide name ends at its first NUL within the length",
         {true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                         Text(w, std::string("cu\0st", 5)), 5, nullptr, 0);
             }),
         R"(SQLColumns("main", "public", "cu", NULL))"},
        {"an 8-bit name keeps every byte of its length, NUL included",
         {false},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                         Text(w, std::string("cu\0st", 5)), 5, nullptr, 0);
             }),
         R"(SQLColumns("main", "public", "cu\0st", NULL))"},
        {"SQLTablesW of TABLE, NUL, VIEW asks for tables",
         {true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLTables, SQLTablesW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                       Text(w, "%"), SQL_NTS, Text(w, std::string("TABLE\0VIEW", 10)),
                                                       10);
             }),
         R"(SQLTables("main", "public", "%", "TABLE"))"},
        {"SQLTables keeps the ten bytes",
         {false},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLTables, SQLTablesW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                       Text(w, "%"), SQL_NTS, Text(w, std::string("TABLE\0VIEW", 10)),
                                                       10);
             }),
         R"(SQLTables("main", "public", "%", "TABLE\0VIEW"))"},
        {"null catalogs of SQLForeignKeys stay null",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLForeignKeys, SQLForeignKeysW)(h, nullptr, SQL_NTS, nullptr, 0, Text(w, "customers"),
                                                                 SQL_NTS, nullptr, 3, nullptr, 0, Text(w, "orders"),
                                                                 SQL_NTS);
             }),
         R"(SQLForeignKeys(NULL, NULL, "customers", NULL, NULL, "orders"))"},
        {"a negative type code reaches the call as a signed value",
         {false, true},
         BothWidths([&](SQLHSTMT h, auto w) { return Pick(w, SQLGetTypeInfo, SQLGetTypeInfoW)(h, SQL_WVARCHAR); }),
         R"(SQLGetTypeInfo(-9))"},
        {"SQL_ALL_TYPES",
         {false, true},
         BothWidths([&](SQLHSTMT h, auto w) { return Pick(w, SQLGetTypeInfo, SQLGetTypeInfoW)(h, SQL_ALL_TYPES); }),
         R"(SQLGetTypeInfo(0))"},
        {"scalars of SQLSpecialColumns unchecked, in their places",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLSpecialColumns, SQLSpecialColumnsW)(h, 77, nullptr, 0, Text(w, "public"), SQL_NTS,
                                                                       Text(w, "customers"), SQL_NTS, 5, 9);
             }),
         R"(SQLSpecialColumns(77, "main", "public", "customers", 5, 9))"},
        {"scalars of SQLStatistics unchecked, after the names",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLStatistics, SQLStatisticsW)(h, nullptr, 0, Text(w, "public"), SQL_NTS,
                                                               Text(w, "orders"), SQL_NTS, 9, 65535);
             }),
         R"(SQLStatistics("main", "public", "orders", 9, 65535))"},
        {"SQLProcedureColumns: a null catalog's filter, a null schema",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLProcedureColumns, SQLProcedureColumnsW)(
                     h, nullptr, 0, nullptr, 0, Text(w, "total_for"), SQL_NTS, Text(w, "c%"), 2);
             }),
         R"(SQLProcedureColumns("main", NULL, "total_for", "c%"))"},
        {"SQLProcedures",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w) {
                 return Pick(w, SQLProcedures, SQLProceduresW)(h, nullptr, 0, Text(w, "sales"), SQL_NTS, Text(w, "r%"),
                                                               SQL_NTS);
             }),
         R"(SQLProcedures("main", "sales", "r%"))"},
        {"SQLPrimaryKeys",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLPrimaryKeys, SQLPrimaryKeysW)(h, nullptr, 0, Text(w, "public"), SQL_NTS,
                                                                 Text(w, "orders"), SQL_NTS);
             }),
         R"(SQLPrimaryKeys("main", "public", "orders"))"},
        {"SQLTablePrivileges",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLTablePrivileges, SQLTablePrivilegesW)(h, Text(w, "other"), SQL_NTS, nullptr, 0,
                                                                         Text(w, "log"), SQL_NTS);
             }),
         R"(SQLTablePrivileges("other", NULL, "log"))"},
        {"SQLColumnPrivileges",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLColumnPrivileges, SQLColumnPrivilegesW)(
                     h, nullptr, 0, Text(w, "public"), SQL_NTS, Text(w, "customers"), SQL_NTS, Text(w, "e%"), SQL_NTS);
             }),
         R"(SQLColumnPrivileges("main", "public", "customers", "e%"))"},
    };
    for (const Case& c : cases)
    {
        for (const bool wide : c.widths)
        {
            SCOPED_TRACE(std::string(c.what) + (wide ? " (wide)" : " (ANSI)"));
            const std::size_t before = LogCount(c.logged);
            SQLHSTMT statement = NewStatement();
            const SQLRETURN rc = c.call(statement, wide);
            EXPECT_NE(SQL_INVALID_HANDLE, rc);
            EXPECT_EQ(before + 1, LogCount(c.logged)) << "expected the call " << c.logged;
        }
    }
}

TEST_F(CatalogExports, AnsiNamesAreDecodedWithTheConnectionsEncoding)
{
    SQLHDBC dbc = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env, &dbc));
    Connection* connection = Driver::GetDriverUnchecked()->GetConnectionMap().MapHandle(dbc);
    ASSERT_NE(nullptr, connection);
    // The application's character data is CP1252 on this connection; the process's 8-bit encoding stays UTF-8.
    connection->GetDSIConnection()->SetProperty(
        Ovrin::DSI::DSI_CONN_APP_CHAR_ENCODING,
        Ovrin::Support::AutoPtr<Ovrin::Support::AttributeData>(
            Ovrin::Support::AttributeData::MakeNewInt16AttributeData(Ovrin::Support::ENC_CP1252)));
    ASSERT_TRUE(SQL_SUCCEEDED(
        SQLDriverConnect(dbc, nullptr, Text(Ansi(), "DRIVER=x;Database=main"), SQL_NTS, nullptr, 0, nullptr, 0)));
    ASSERT_EQ(Ovrin::Support::ENC_CP1252, connection->GetSqlCCharEncoding());
    SQLHSTMT statement = NewStatement(dbc);
    EXPECT_NE(SQL_INVALID_HANDLE, SQLColumns(statement, Text(Ansi(), "main"), SQL_NTS, nullptr, 0,
                                             Text(Ansi(), "\xE9t\xE9"), SQL_NTS, nullptr, 0));
    // "été" (E9 74 E9 in CP1252) reaches the call; decoded as UTF-8 the bytes are no text.
    EXPECT_EQ(1u, LogCount("SQLColumns(\"main\", NULL, \"\xC3\xA9t\xC3\xA9\", NULL)"));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, statement));
    m_statements.pop_back();
    SQLDisconnect(dbc);
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, dbc));
}
} // namespace CatalogTaskTests
