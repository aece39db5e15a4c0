// The catalog exports of the test driver's library, called as a driver manager calls them: a wide table-type list
// that ends at its NUL, negative name lengths refused without leaving a task, and an asynchronous SQLColumns that runs
// with the names it was given while the application reuses its buffers.
#include "MemoryDriver/library/DirectLoadSupport.h"

#include <string>
#include <thread>
#include <vector>

namespace DirectLoadCatalogTests
{
using namespace DirectLoadSupport;

/// An export of the library by its name.
template <typename F> F ExportOf(void* in_library, const char* in_name)
{
    F function = reinterpret_cast<F>(dlsym(in_library, in_name));
    if (!function)
        ADD_FAILURE() << "the library does not export " << in_name;
    return function;
}

/// A connected statement over a driver that takes UTF-16 wide strings and logs its catalog calls.
class DirectLoadCatalog : public DirectLoad
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DirectLoad::SetUp());
        m_settings.Write({{"DriverManagerEncoding", "UTF-16"}, {"LogLevel", "6"}});
        m_env = NewEnvironment();
        m_dbc = NewConnection(m_env);
        ASSERT_EQ(SQL_SUCCESS, lib.AllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt));
    }

    void TearDown() override
    {
        if (!lib.handle)
            return; // SetUp failed with the reason
        EXPECT_EQ(SQL_SUCCESS, lib.FreeHandle(SQL_HANDLE_STMT, m_stmt));
        Free(m_env, m_dbc);
    }

    /// Repeats the call while it answers SQL_STILL_EXECUTING.
    template <typename Call> static SQLRETURN Polled(Call&& in_call)
    {
        SQLRETURN rc;
        while (SQL_STILL_EXECUTING == (rc = in_call()))
            std::this_thread::yield();
        return rc;
    }

    /// The text of column in_column of every remaining row (SQLFetch, SQLGetData), then the cursor closed.
    std::vector<std::string> ColumnOf(SQLUSMALLINT in_column)
    {
        std::vector<std::string> values;
        while (SQL_SUCCEEDED(Polled([&] { return lib.Fetch(m_stmt); })))
        {
            char value[256] = {};
            SQLLEN indicator = 0;
            EXPECT_TRUE(SQL_SUCCEEDED(
                Polled([&] { return lib.GetData(m_stmt, in_column, SQL_C_CHAR, value, sizeof(value), &indicator); })));
            values.emplace_back(SQL_NULL_DATA == indicator ? "NULL" : value);
        }
        EXPECT_EQ(SQL_SUCCESS, m_closeCursor(m_stmt));
        return values;
    }

    /// UTF-16 text as the wide exports take it here, terminated.
    static std::vector<SQLWCHAR> WideText(const std::u16string& in_text)
    {
        std::vector<SQLWCHAR> text(in_text.begin(), in_text.end());
        text.push_back(0);
        return text;
    }

    /// 8-bit text, terminated.
    static std::vector<SQLCHAR> AnsiText(const std::string& in_text)
    {
        std::vector<SQLCHAR> text(in_text.begin(), in_text.end());
        text.push_back(0);
        return text;
    }

    /// Other text in place (the buffer keeps its address and size), cut to fit, terminated.
    template <typename Char> static void Overwrite(std::vector<Char>& io_buffer, const std::u16string& in_text)
    {
        for (std::size_t i = 0; i + 1 < io_buffer.size(); ++i)
            io_buffer[i] = static_cast<Char>(i < in_text.size() ? in_text[i] : u'\0');
    }

    /// How often the logs hold the text.
    std::size_t LogCount(const std::string& in_text) const
    {
        const std::string log = m_settings.LogText();
        std::size_t count = 0;
        for (std::size_t at = log.find(in_text); std::string::npos != at; at = log.find(in_text, at + 1))
            ++count;
        return count;
    }

    decltype(&::SQLTables) m_tables = ExportOf<decltype(&::SQLTables)>(lib.handle, "SQLTables");
    decltype(&::SQLTablesW) m_tablesW = ExportOf<decltype(&::SQLTablesW)>(lib.handle, "SQLTablesW");
    decltype(&::SQLColumns) m_columns = ExportOf<decltype(&::SQLColumns)>(lib.handle, "SQLColumns");
    decltype(&::SQLColumnsW) m_columnsW = ExportOf<decltype(&::SQLColumnsW)>(lib.handle, "SQLColumnsW");
    decltype(&::SQLGetTypeInfo) m_typeInfo = ExportOf<decltype(&::SQLGetTypeInfo)>(lib.handle, "SQLGetTypeInfo");
    decltype(&::SQLGetTypeInfoW) m_typeInfoW = ExportOf<decltype(&::SQLGetTypeInfoW)>(lib.handle, "SQLGetTypeInfoW");
    decltype(&::SQLCloseCursor) m_closeCursor = ExportOf<decltype(&::SQLCloseCursor)>(lib.handle, "SQLCloseCursor");

    SQLHENV m_env = SQL_NULL_HANDLE;
    SQLHDBC m_dbc = SQL_NULL_HANDLE;
    SQLHSTMT m_stmt = SQL_NULL_HANDLE;
};

TEST_F(DirectLoadCatalog, WideTableTypesEndAtTheFirstNulWithinTheLength)
{
    std::vector<SQLWCHAR> catalog = WideText(u"main");
    std::vector<SQLWCHAR> any = WideText(u"%");
    const auto tablesW = [&](const std::u16string& in_types, SQLSMALLINT in_length)
    {
        std::vector<SQLWCHAR> types = WideText(in_types);
        EXPECT_EQ(SQL_SUCCESS, m_tablesW(m_stmt, catalog.data(), SQL_NTS, any.data(), SQL_NTS, any.data(), SQL_NTS,
                                         types.data(), in_length));
        return ColumnOf(3);
    };
    const std::vector<std::string> tables = tablesW(u"TABLE", SQL_NTS);
    ASSERT_FALSE(tables.empty());
    const std::vector<std::string> tablesAndViews = tablesW(u"TABLE,VIEW", SQL_NTS);
    ASSERT_EQ(tables.size() + 1, tablesAndViews.size()) << "the view main.sales.revenue";
    // "TABLE", NUL, "VIEW" counted as ten characters asks for tables alone.
    const std::size_t before = LogCount(R"(SQLTables("main", "%", "%", "TABLE"))");
    EXPECT_EQ(tables, tablesW(std::u16string(u"TABLE\0VIEW", 10), 10));
    EXPECT_EQ(before + 1, LogCount(R"(SQLTables("main", "%", "%", "TABLE"))"));
    // The ANSI export keeps the ten bytes: one type name that no table has.
    std::vector<SQLCHAR> types = AnsiText(std::string("TABLE\0VIEW", 10));
    std::vector<SQLCHAR> ansiCatalog = AnsiText("main");
    std::vector<SQLCHAR> ansiAny = AnsiText("%");
    EXPECT_EQ(SQL_SUCCESS, m_tables(m_stmt, ansiCatalog.data(), SQL_NTS, ansiAny.data(), SQL_NTS, ansiAny.data(),
                                    SQL_NTS, types.data(), 10));
    EXPECT_EQ(std::vector<std::string>{}, ColumnOf(3));
    EXPECT_EQ(1u, LogCount(R"(SQLTables("main", "%", "%", "TABLE\0VIEW"))"));
}

TEST_F(DirectLoadCatalog, NegativeNameLengthIsRefusedAndLeavesNoTask)
{
    struct Case
    {
        bool posted; // the statement in asynchronous mode
        bool wide;   // SQLColumnsW, else SQLColumns
    };
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    std::vector<SQLCHAR> ansiTable = AnsiText("customers");
    std::vector<SQLWCHAR> wideTable = WideText(u"customers");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.wide ? "SQLColumnsW" : "SQLColumns") + (c.posted ? ", posted" : ""));
        const SQLULEN mode = c.posted ? SQL_ASYNC_ENABLE_ON : SQL_ASYNC_ENABLE_OFF;
        ASSERT_EQ(SQL_SUCCESS, lib.SetConnectAttr(m_dbc, SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<SQLPOINTER>(mode), 0));
        const SQLRETURN rc = c.wide ? m_columnsW(m_stmt, nullptr, 0, nullptr, 0, wideTable.data(), -1, nullptr, 0)
                                    : m_columns(m_stmt, nullptr, 0, nullptr, 0, ansiTable.data(), -1, nullptr, 0);
        EXPECT_EQ(SQL_ERROR, rc);
        EXPECT_EQ(std::vector<std::string>{"HY090"}, States(SQL_HANDLE_STMT, m_stmt));
        // Nothing is pending: another catalog function runs and its rows arrive.
        EXPECT_EQ(SQL_SUCCESS,
                  Polled([&] { return c.wide ? m_typeInfoW(m_stmt, SQL_INTEGER) : m_typeInfo(m_stmt, SQL_INTEGER); }));
        EXPECT_EQ((std::vector<std::string>{"INTEGER", "UINTEGER"}), ColumnOf(1));
    }
    EXPECT_EQ(0u, LogCount("SQLColumns("));
}

TEST_F(DirectLoadCatalog, AsynchronousColumnsUsesTheNamesPassedNotTheBuffersOverwrittenAfterwards)
{
    ASSERT_EQ(SQL_SUCCESS,
              lib.SetConnectAttr(m_dbc, SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0));
    const std::vector<std::string> columns{"id", "name", "email", "created", "balance"};
    {
        SCOPED_TRACE("SQLColumns");
        std::vector<SQLCHAR> schema = AnsiText("public");
        std::vector<SQLCHAR> table = AnsiText("customers");
        const auto call = [&]
        { return m_columns(m_stmt, nullptr, 0, schema.data(), SQL_NTS, table.data(), 9, nullptr, 0); };
        ASSERT_EQ(SQL_STILL_EXECUTING, call());
        Overwrite(schema, u"archive");
        Overwrite(table, u"old_orders");
        EXPECT_EQ(SQL_SUCCESS, Polled(call));
        EXPECT_EQ(columns, ColumnOf(4));
    }
    {
        SCOPED_TRACE("SQLColumnsW");
        std::vector<SQLWCHAR> schema = WideText(u"public");
        std::vector<SQLWCHAR> table = WideText(u"customers");
        const auto call = [&]
        { return m_columnsW(m_stmt, nullptr, 0, schema.data(), SQL_NTS, table.data(), 9, nullptr, 0); };
        ASSERT_EQ(SQL_STILL_EXECUTING, call());
        Overwrite(schema, u"archive");
        Overwrite(table, u"old_orders");
        EXPECT_EQ(SQL_SUCCESS, Polled(call));
        EXPECT_EQ(columns, ColumnOf(4));
    }
    EXPECT_EQ(2u, LogCount(R"(SQLColumns("main", "public", "customers", NULL))"));
}
} // namespace DirectLoadCatalogTests
