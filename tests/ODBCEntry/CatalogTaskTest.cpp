// The catalog exports over the test driver: their results in both widths, the arguments as the catalog call receives
// them (read from the connection's log line of the call), refused lengths, posted calls that work on copies of the
// names, and the null catalog of SQLTables for ODBC 2 and ODBC 3 applications.
#include "ODBCEntry/EntryTestSupport.h"

#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/CInterface/CatalogTasks.h"
#include "ODBC/CInterface/ExportTable.h"
#include "ODBC/Catalog/CatalogFunctionInfo.h"
#include "ODBC/Statement/Statement.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/ovrin_wstring.h"

#include <sqlucode.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <type_traits>
#include <utility>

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
    // The tag is a value whose type carries the width, so in_call is instantiated twice and its
    // body has to compile for both. The callable is copied into the result; whatever it captured
    // by reference, such as the running test, must outlive the CatalogCall.
    return [in_call](SQLHSTMT in_statement, bool in_wide)
    { return in_wide ? in_call(in_statement, Wide()) : in_call(in_statement, Ansi()); };
}

/// The ANSI or the wide export.
template <typename A, typename W> constexpr auto Pick(Ansi, A in_ansi, W)
{
    // Overload resolution on the tag chooses the export. A conditional expression could not,
    // because the two exports usually take different pointer types (SQLCHAR* and SQLWCHAR*) and so
    // share no common type. Passing the same tag to Text gives arguments that fit the export
    // chosen here.
    return in_ansi;
}
template <typename A, typename W> constexpr auto Pick(Wide, A, W in_wide)
{
    return in_wide;
}

/// The names of the task classes at their configuration positions.
constexpr const char* TASK_CLASS_NAMES[] = {
#define TASK_CLASS(NAME, ALLOWS_ASYNC) #NAME,
#include "ODBC/CInterface/TaskClasses.def"
};

/// A catalog task class against the export table, the task-class table and the catalog functions' names.
template <typename TaskT> void CheckCatalogTask(const std::string& in_export)
{
    // The same checks run for many exports from the same source lines, so the trace is what tells
    // in a failure which export was meant.
    SCOPED_TRACE(in_export);
    // One index serves both tables, TASK_CLASS_NAMES and DEFAULT_CONFIG. It is right only while
    // the entries of TaskClasses.def stand in the order ASYNC_INDEX counts in; an entry inserted
    // in one place alone shows up as another class's name at this position.
    const std::size_t index = static_cast<std::size_t>(TaskT::ASYNC_INDEX);
    EXPECT_STREQ(TASK_CLASS_NAMES[index], TaskT::CLASS_NAME);
    EXPECT_EQ(AsyncConfig::ALLOW_ASYNC, AsyncConfig::DEFAULT_CONFIG[index]) << "every catalog task may be posted";
    const auto row = std::find_if(EXPORT_TABLE.begin(), EXPORT_TABLE.end(),
                                  [&](const ExportRow& in_row) { return in_export == in_row.name; });
    // The row is dereferenced below, so a missing export must stop here. The assertion leaves only
    // this helper; the calling test goes on with the next export.
    ASSERT_NE(EXPORT_TABLE.end(), row);
    EXPECT_EQ(row->apiId, TaskT::FUNCTION_ID);
    EXPECT_TRUE(row->defined);
    // The catalog function carries the export's name, without W.
    const std::string function = ExportRow::WIDE == row->width ? in_export.substr(0, in_export.size() - 1) : in_export;
    // Both widths share one catalog function: "SQLColumnsW" loses its last character and is
    // compared as "SQLColumns", while "SQLColumns" is compared unchanged. The width comes from the
    // table row and not from the name's last letter.
    EXPECT_EQ(function, CatalogFunctionInfo::GetInstance().GetString(TaskT::CATALOG_ID));
}

/// The test driver's catalog through the exports; the connection logs each catalog call with its arguments.
class CatalogExports : public WithExportedConnection
{
protected:
    // LogCount finds the catalog calls by their log lines, so the counts in these tests depend on
    // a log level at which those lines are written.
    std::map<std::string, std::string> ExtraSettings() const override { return {{"LogLevel", "6"}}; }

    // Handles go in the order ODBC asks for: statements, then their connection, then its
    // environment, and the base fixture's own handles last. A test that frees a statement itself
    // must take it off m_statements, or it would be freed a second time here.
    void TearDown() override
    {
        for (SQLHSTMT statement : m_statements)
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, statement));
        // A set m_dbc2 stands for the whole second pair. A test that has already freed both
        // handles resets only this one to skip the block.
        if (m_dbc2)
        {
            // A connection has to be disconnected before its handle can be freed.
            SQLDisconnect(m_dbc2);
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, m_dbc2));
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_ENV, m_env2));
        }
        WithExportedConnection::TearDown();
    }

    /// A new statement on the connection (freed by the fixture).
    SQLHSTMT NewStatement(SQLHDBC in_dbc = SQL_NULL_HANDLE)
    {
        // Without an argument the statement belongs to the fixture's own connection; with one, to
        // that connection, which must still be there when the statement is freed.
        SQLHSTMT statement = SQL_NULL_HANDLE;
        // This is an EXPECT because the fatal ASSERT forms can be used only in functions that
        // return void.
        EXPECT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, in_dbc ? in_dbc : m_dbc, &statement));
        // The newest statement is at the back, which is why tests that free their latest statement
        // themselves follow up with pop_back.
        m_statements.push_back(statement);
        return statement;
    }

    static Statement& Object(SQLHSTMT in_statement)
    {
        // Tests go behind the handle to the driver's own object to switch posted execution on and
        // to see whether a task is left. The handle must be a live one, since the pointer is
        // dereferenced without a test, and the reference is of no use once the handle is freed.
        return *Driver::GetDriverUnchecked()->GetStatement(in_statement);
    }

    /// 8-bit bytes (embedded NULs kept) in a buffer that lives as long as the test, terminated.
    SQLCHAR* Text(Ansi, const std::string& in_bytes)
    {
        // Adding to the end of a deque leaves the earlier vectors where they are, so one call can
        // take several Text results as arguments and each pointer stays good. The vector is built
        // from iterators, so a NUL inside the bytes does not end it.
        std::vector<unsigned char>& buffer = m_buffers.emplace_back(in_bytes.begin(), in_bytes.end());
        // The terminator serves callers that pass SQL_NTS and is not part of any explicit length:
        // the five bytes of "cu\0st" take six here and are passed with length 5.
        buffer.push_back(0);
        // The pointer is taken after push_back, which may have moved the bytes to new storage.
        return buffer.data();
    }
    /// The same bytes as SQLWCHAR units of the driver manager's encoding (ASCII only), terminated.
    SQLWCHAR* Text(Wide, const std::string& in_bytes)
    {
        // SQLWCHAR may be 2 or 4 bytes wide depending on the driver manager, so the buffer is laid
        // out in bytes by the encoding's unit size and not by sizeof a character type.
        const unsigned unit = CInterfaceUtilities::CodeUnitSize(Ovrin::Support::ovrin_wstring::s_driverManagerEncoding);
        // All bytes start as zero, which supplies both the unused bytes of each unit and the
        // terminating unit. "main" takes (4 + 1) * 2 = 10 bytes with 2-byte units and 20 with
        // 4-byte units.
        std::vector<unsigned char>& buffer = m_buffers.emplace_back((in_bytes.size() + 1) * unit, 0);
        // Each character fills only the first byte of its unit, which is the low byte when units
        // are little-endian. A byte above 0x7F would come out as the code point of the same
        // number, hence the limit to ASCII.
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
            // A synchronous statement gives its answer on the first pass, so the same reader
            // serves statements in either mode.
            SQLRETURN rc;
            // ODBC collects an asynchronous result through a repeat of the same function on the
            // same statement. Yielding between polls lets the thread that does the work get on.
            while (SQL_STILL_EXECUTING == (rc = in_call()))
                std::this_thread::yield();
            return rc;
        };
        // The loop ends at SQL_NO_DATA and also at an error. A failed fetch therefore shows up as
        // missing values when the caller compares the list.
        while (SQL_SUCCEEDED(polled([&] { return SQLFetch(in_statement); })))
        {
            // Both variables live outside the polled lambda, so each poll of one SQLGetData passes
            // the same addresses. The buffer holds 255 characters and a terminator, enough for the
            // short names read here.
            char value[256] = {};
            SQLLEN indicator = 0;
            EXPECT_TRUE(SQL_SUCCEEDED(polled(
                [&] { return SQLGetData(in_statement, in_column, SQL_C_CHAR, value, sizeof(value), &indicator); })));
            // SQLGetData reports a null value only through the indicator and supplies no text for
            // it. The word NULL stands in, so a row with a null still takes its place in the list.
            values.emplace_back(SQL_NULL_DATA == indicator ? "NULL" : value);
        }
        return values;
    }

    /// How often the logs hold the text.
    std::size_t LogCount(const std::string& in_text) const
    {
        std::size_t count = 0;
        // The files are read afresh on each call and hold everything logged so far in the test.
        // Callers therefore take a count before the call under test and look for a rise of one.
        // This needs a line to be in its file by the time the export returns.
        for (const auto& entry : std::filesystem::directory_iterator(m_logs.Path()))
        {
            std::ifstream file(entry.path());
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            // The search goes on one character after the start of a match, so overlapping matches
            // count as well: "aa" is found twice in "aaa". The log texts the tests look for do not
            // overlap themselves.
            for (std::size_t at = text.find(in_text); std::string::npos != at; at = text.find(in_text, at + 1))
                ++count;
        }
        return count;
    }

    /// A second environment of the ODBC version and a connection of the connection string.
    SQLHDBC SecondConnection(SQLINTEGER in_version, const char* in_connectionString)
    {
        // The fixture has room for one second pair only. The handles are overwritten here, so a
        // test that calls this repeatedly must free the previous pair first.
        EXPECT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env2));
        // The version is set before the connection is allocated, as ODBC requires of an
        // environment. The number itself travels in the pointer argument, so it is first widened
        // to SQLLEN, the size of a pointer, and the length argument is 0.
        EXPECT_EQ(SQL_SUCCESS,
                  SQLSetEnvAttr(m_env2, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQLLEN{in_version}), 0));
        EXPECT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env2, &m_dbc2));
        // SQL_SUCCESS_WITH_INFO is accepted too, since connecting may leave a warning.
        EXPECT_TRUE(SQL_SUCCEEDED(SQLDriverConnect(m_dbc2, nullptr, Text(Ansi(), in_connectionString), SQL_NTS, nullptr,
                                                   0, nullptr, SQL_DRIVER_NOPROMPT)));
        // The handle is returned even after a failed step, because the checks above only record
        // failures. The statement allocated on it would then fail in its turn.
        return m_dbc2;
    }

    // Nothing is removed before the fixture goes, so names passed to a posted call keep valid
    // storage for as long as the call may run.
    std::deque<std::vector<unsigned char>> m_buffers;
    // These are the statements TearDown still has to free, on whichever connection they were made.
    std::vector<SQLHSTMT> m_statements;
    // TearDown looks at this handle only while m_dbc2 is set, so a stale value does no harm after
    // a test has freed the pair.
    SQLHENV m_env2 = SQL_NULL_HANDLE;
    SQLHDBC m_dbc2 = SQL_NULL_HANDLE;
};

// The eleven catalog functions in both widths: ids, class names and configuration positions agree with the tables.
TEST(CatalogTaskTable, EveryCatalogTaskAgreesWithTheExportAndTaskClassTables)
{
    // The template argument is the width: false is paired with the plain export name and true with
    // the name ending in W. Both are instantiated separately, so each brings its own ids and class
    // name to the check.
    CheckCatalogTask<SQLColumnPrivilegesTask<false>>("SQLColumnPrivileges");
    CheckCatalogTask<SQLColumnPrivilegesTask<true>>("SQLColumnPrivilegesW");
    CheckCatalogTask<SQLColumnsTask<false>>("SQLColumns");
    CheckCatalogTask<SQLColumnsTask<true>>("SQLColumnsW");
    CheckCatalogTask<SQLForeignKeysTask<false>>("SQLForeignKeys");
    CheckCatalogTask<SQLForeignKeysTask<true>>("SQLForeignKeysW");
    // SQLGetTypeInfo takes no text, so a single task class serves both widths. It is checked under
    // both names, which also demands that the two export rows carry the same API id.
    CheckCatalogTask<SQLGetTypeInfoTask>("SQLGetTypeInfo");
    CheckCatalogTask<SQLGetTypeInfoTask>("SQLGetTypeInfoW");
    CheckCatalogTask<SQLPrimaryKeysTask<false>>("SQLPrimaryKeys");
    CheckCatalogTask<SQLPrimaryKeysTask<true>>("SQLPrimaryKeysW");
    CheckCatalogTask<SQLProcedureColumnsTask<false>>("SQLProcedureColumns");
    CheckCatalogTask<SQLProcedureColumnsTask<true>>("SQLProcedureColumnsW");
    CheckCatalogTask<SQLProceduresTask<false>>("SQLProcedures");
    CheckCatalogTask<SQLProceduresTask<true>>("SQLProceduresW");
    CheckCatalogTask<SQLSpecialColumnsTask<false>>("SQLSpecialColumns");
    CheckCatalogTask<SQLSpecialColumnsTask<true>>("SQLSpecialColumnsW");
    CheckCatalogTask<SQLStatisticsTask<false>>("SQLStatistics");
    CheckCatalogTask<SQLStatisticsTask<true>>("SQLStatisticsW");
    CheckCatalogTask<SQLTablePrivilegesTask<false>>("SQLTablePrivileges");
    CheckCatalogTask<SQLTablePrivilegesTask<true>>("SQLTablePrivilegesW");
    CheckCatalogTask<SQLTablesTask<false>>("SQLTables");
    CheckCatalogTask<SQLTablesTask<true>>("SQLTablesW");
}

// Eleven functions in two widths give 22 calls, each on a statement of its own. A call has to
// write its entry record, succeed, and return the expected values in one telling column.
TEST_F(CatalogExports, EveryFunctionAnswersFromTheTestDriverInBothWidths)
{
    struct Case
    {
        const char* function;
        CatalogCall call;
        // Columns count from 1, as SQLGetData takes them. The column chosen holds a name that
        // tells the rows apart, for instance 3 for the table name of SQLTables and 4 for the
        // column name of SQLColumns.
        unsigned short column;             // the column read
        std::vector<std::string> expected; // its values, row by row
    };
    // The lambdas refer to the running test through their captures, since Text is a member. The
    // array is therefore local to the test and is not a static table.
    const Case cases[] = {
        {"SQLTables",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The pattern "t%" has to pick out both t_1 and tx1, in that order, and leave the
                 // other tables aside.
                 return Pick(w, SQLTables, SQLTablesW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                       Text(w, "t%"), SQL_NTS, Text(w, "TABLE"), SQL_NTS);
             }),
         3,
         {"t_1", "tx1"}},
        {"SQLColumns",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The null column name sets no restriction, so the five columns of customers come
                 // back in the order of the table.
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
                 // The fourth to sixth arguments after the handle describe the primary key's
                 // catalog, schema and table with their lengths interleaved; the second group does
                 // so for the foreign key. Column 8 is the column on the foreign key side, here
                 // the one in orders that points to customers.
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
                 // The column pattern "%" takes in the row for the return value, which comes ahead
                 // of customer.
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
                 // Scalars stand on both sides of the names here: the identifier type before them,
                 // scope and nullability after them. An argument shifted by one place would reach
                 // the wrong parameter.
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
                 // The first row describes the table itself and no index, so its column name is
                 // null and reads as "NULL". The second row is the index on id.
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
            // The result of the previous call is still open on its statement, and a catalog call
            // on a statement with an open cursor is refused, so each call gets a new one.
            SQLHSTMT statement = NewStatement();
            // Each export writes its entry record under its own name.
            const std::string entry = std::string("CInterface::") + c.function + (wide ? "W" : "") + ": +++++ enter";
            // The colon straight after the name keeps the widths apart: the text for SQLTables
            // does not match the record of SQLTablesW.
            const std::size_t entries = LogCount(entry);
            const SQLRETURN rc = c.call(statement, wide);
            EXPECT_EQ(entries + 1, LogCount(entry)) << entry;
            // The streamed message is evaluated only when the comparison fails. It shows the text
            // of the first diagnostic record, after making sure there is one.
            EXPECT_EQ(SQL_SUCCESS, rc) << (Records(SQL_HANDLE_STMT, statement).empty()
                                               ? std::string()
                                               : Records(SQL_HANDLE_STMT, statement)[0].second);
            // The values are compared as a whole, so a missing, extra or reordered row fails as
            // well as a wrong name.
            EXPECT_EQ(c.expected, ColumnOf(statement, c.column));
        }
    }
}
// The evidence is the line the connection logs for the catalog call, after lengths, NULs and null
// catalogs have been dealt with. The result set is not read, so odd arguments can be tried without
// the test driver having to know them.
TEST_F(CatalogExports, ArgumentsReachTheCatalogCallAsPassed)
{
    struct Case
    {
        const char* what;
        // Most rules are the same in both widths. Those for a NUL inside the length differ, so
        // such cases name one width and have a twin for the other.
        std::vector<bool> widths; // the exports called: false ANSI, true wide
        CatalogCall call;
        // A null argument is logged as NULL without quotes, which tells it apart from the empty
        // name "". The raw strings keep quotes and backslashes as the log has them.
        const char* logged; // the catalog call's log line
    };
    const Case cases[] = {
        {"a null catalog stands for the current one, whatever its length",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // With a null pointer the length plays no part: 5 is ignored for the catalog and
                 // SQL_NTS for the column name. Only the catalog is filled in, with main; the null
                 // column name stays NULL.
                 return Pick(w, SQLColumns, SQLColumnsW)(h, nullptr, 5, Text(w, "public"), SQL_NTS,
                                                         Text(w, "customers"), SQL_NTS, nullptr, SQL_NTS);
             }),
         R"(SQLColumns("main", "public", "customers", NULL))"},
        {"length 0 is an empty name, not a null one",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The pointer decides between null and empty. It points to "main" here, but with
                 // length 0 none of its characters are taken, and the current catalog is not put
                 // in its place.
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), 0, Text(w, "public"), SQL_NTS,
                                                         Text(w, "customers"), SQL_NTS, nullptr, 0);
             }),
         R"(SQLColumns("", "public", "customers", NULL))"},
        {"a positive length takes that many characters",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The length counts characters and not bytes, so 3 gives "cus" in both widths,
                 // although the wide name takes 6 or 12 bytes for it.
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                         Text(w, "customers"), 3, nullptr, 0);
             }),
         R"(SQLColumns("main", "public", "cus", NULL))"},
        {"a wide name ends at its first NUL within the length",
         {true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The string is built with an explicit size because the constructor from a plain
                 // literal would stop at the NUL. Of the five units passed, the wide export uses
                 // the two before it.
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                         Text(w, std::string("cu\0st", 5)), 5, nullptr, 0);
             }),
         R"(SQLColumns("main", "public", "cu", NULL))"},
        {"an 8-bit name keeps every byte of its length, NUL included",
         {false},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The log writes the embedded NUL as a backslash and a zero, which is what the
                 // raw string expects. All five bytes have therefore reached the call.
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                         Text(w, std::string("cu\0st", 5)), 5, nullptr, 0);
             }),
         R"(SQLColumns("main", "public", "cu\0st", NULL))"},
        {"SQLTablesW of TABLE, NUL, VIEW asks for tables",
         {true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The ten characters are TABLE, the NUL and VIEW (5 + 1 + 4). The cut at the NUL
                 // leaves a list with one table type.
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
                 // This function is the exception to the rule for null catalogs: both stay NULL
                 // and main is not filled in. The lengths SQL_NTS and 3 beside the null pointers
                 // are there to show that they are ignored.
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
                 // The values 77, 5 and 9 differ from one another, so the log line proves both
                 // that they pass unchecked and that none has changed places.
                 return Pick(w, SQLSpecialColumns, SQLSpecialColumnsW)(h, 77, nullptr, 0, Text(w, "public"), SQL_NTS,
                                                                       Text(w, "customers"), SQL_NTS, 5, 9);
             }),
         R"(SQLSpecialColumns(77, "main", "public", "customers", 5, 9))"},
        {"scalars of SQLStatistics unchecked, after the names",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // 65535 is the largest value of the unsigned 16-bit parameter. Treated as signed
                 // on the way it would be logged as -1.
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
                 // A catalog that is passed goes through as given, even though it is not the
                 // connection's current one.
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
            // The log still holds the lines of earlier calls. For a case run in both widths the
            // ANSI call has already written the same line, so the wide call starts from a count of
            // at least 1.
            const std::size_t before = LogCount(c.logged);
            SQLHSTMT statement = NewStatement();
            const SQLRETURN rc = c.call(statement, wide);
            // Success is not required, since some arguments make no sense to the test driver. The
            // logged line below is the real check.
            EXPECT_NE(SQL_INVALID_HANDLE, rc);
            EXPECT_EQ(before + 1, LogCount(c.logged)) << "expected the call " << c.logged;
        }
    }
}

// The name is passed as bytes that mean different text in different encodings, so the log line
// shows which encoding decoded them.
TEST_F(CatalogExports, AnsiNamesAreDecodedWithTheConnectionsEncoding)
{
    SQLHDBC dbc = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env, &dbc));
    // The property is set on the driver's connection object, found through its handle, because it
    // has to be in place before the connection is opened.
    Connection* connection = Driver::GetDriverUnchecked()->GetConnectionMap().MapHandle(dbc);
    ASSERT_NE(nullptr, connection);
    // The application's character data is CP1252 on this connection; the process's 8-bit encoding stays UTF-8.
    connection->GetDSIConnection()->SetProperty(
        Ovrin::DSI::DSI_CONN_APP_CHAR_ENCODING,
        Ovrin::Support::AutoPtr<Ovrin::Support::AttributeData>(
            Ovrin::Support::AttributeData::MakeNewInt16AttributeData(Ovrin::Support::ENC_CP1252)));
    ASSERT_TRUE(SQL_SUCCEEDED(
        SQLDriverConnect(dbc, nullptr, Text(Ansi(), "DRIVER=x;Database=main"), SQL_NTS, nullptr, 0, nullptr, 0)));
    // Connecting must not have put another encoding in place of the one set above; otherwise the
    // name below would test something else.
    ASSERT_EQ(Ovrin::Support::ENC_CP1252, connection->GetSqlCCharEncoding());
    SQLHSTMT statement = NewStatement(dbc);
    // The name is three bytes long in CP1252 and five in UTF-8 (C3 A9 74 C3 A9), the form the log
    // line is searched for. The letter t is no hexadecimal digit, so it ends the escape before it.
    EXPECT_NE(SQL_INVALID_HANDLE, SQLColumns(statement, Text(Ansi(), "main"), SQL_NTS, nullptr, 0,
                                             Text(Ansi(), "\xE9t\xE9"), SQL_NTS, nullptr, 0));
    // "été" (E9 74 E9 in CP1252) reaches the call; decoded as UTF-8 the bytes are no text.
    EXPECT_EQ(1u, LogCount("SQLColumns(\"main\", NULL, \"\xC3\xA9t\xC3\xA9\", NULL)"));
    // The statement goes before its connection, and pop_back takes it off the fixture's list so
    // that TearDown does not free it again.
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, statement));
    m_statements.pop_back();
    SQLDisconnect(dbc);
    // This connection is a local of the test and unknown to TearDown, so it is released here,
    // before the fixture frees the environment it belongs to.
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, dbc));
}
// Five cases run synchronously and posted, in both widths, which makes 20 calls. The refusal must
// come at once in either mode, without a catalog call and without anything left on the statement.
TEST_F(CatalogExports, NegativeLengthsAreRefusedBeforeAnyWorkAndLeaveNoTask)
{
    struct Case
    {
        const char* what;
        CatalogCall call;
        const char* state; // the one record, or null: the call succeeds
    };
    const Case cases[] = {
        {"SQLColumns, schema length -1",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The negative value with a meaning is SQL_NTS, which is -3. Any other negative
                 // length, such as -1 here, is an error when the name itself is not null.
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), -1,
                                                         Text(w, "customers"), SQL_NTS, nullptr, 0);
             }),
         "HY090"},
        {"SQLTables, table type length -5",
         BothWidths(
             [&](SQLHSTMT h, auto w) {
                 return Pick(w, SQLTables, SQLTablesW)(h, nullptr, 0, nullptr, 0, Text(w, "%"), SQL_NTS,
                                                       Text(w, "TABLE"), -5);
             }),
         "HY090"},
        {"SQLForeignKeys, last length -1",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The bad length belongs to the last of six names, so the check must go through
                 // all of them before any work starts.
                 return Pick(w, SQLForeignKeys, SQLForeignKeysW)(h, nullptr, 0, nullptr, 0, Text(w, "customers"),
                                                                 SQL_NTS, nullptr, 0, nullptr, 0, Text(w, "orders"),
                                                                 -1);
             }),
         "HY090"},
        {"SQLSpecialColumns, table length -100",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 return Pick(w, SQLSpecialColumns, SQLSpecialColumnsW)(h, SQL_BEST_ROWID, nullptr, 0, nullptr, 0,
                                                                       Text(w, "customers"), -100, SQL_SCOPE_SESSION,
                                                                       SQL_NULLABLE);
             }),
         "HY090"},
        {"a null name with length -1 is a null name, not an error",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The pointer is looked at before the length, so -1 beside a null pointer counts
                 // for nothing. This is the one case here expected to succeed.
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), SQL_NTS, nullptr, -1, Text(w, "customers"),
                                                         SQL_NTS, nullptr, -1);
             }),
         nullptr},
    };
    for (const Case& c : cases)
    {
        for (const bool posted : {false, true})
        {
            for (const bool wide : {false, true})
            {
                SCOPED_TRACE(std::string(c.what) + (wide ? " (wide" : " (ANSI") + (posted ? ", posted)" : ")"));
                SQLHSTMT statement = NewStatement();
                // With true the exports post their work and answer SQL_STILL_EXECUTING until the
                // result is collected; with false they finish within the call.
                Object(statement).SetExecutionModeAtomic(posted);
                // The text stops after the prefix common to the functions' names, so the count
                // covers catalog calls of any function and not only the one under test.
                const std::size_t calls = LogCount("ExecuteCatalogFunction: SQL");
                SQLRETURN rc = c.call(statement, wide);
                // The successful case is only polled to its end and skips the checks for a
                // refusal. A synchronous call never enters the polling loop.
                if (!c.state)
                {
                    while (SQL_STILL_EXECUTING == rc)
                        rc = c.call(statement, wide);
                    EXPECT_EQ(SQL_SUCCESS, rc);
                    continue;
                }
                // This holds for the posted mode too: the lengths are checked before posting, so
                // the first answer is the error and not SQL_STILL_EXECUTING.
                EXPECT_EQ(SQL_ERROR, rc);
                // The records are fetched before the next call on the statement, because that call
                // starts with cleared diagnostics.
                const auto records = Records(SQL_HANDLE_STMT, statement);
                ASSERT_EQ(1u, records.size());
                EXPECT_EQ(c.state, records[0].first);
                // No catalog call was made and no task is left: the next call of another function runs.
                EXPECT_EQ(calls, LogCount("ExecuteCatalogFunction: SQL"));
                // A task left behind would tie the statement to the refused function, and the call
                // of SQLGetTypeInfo that follows would be out of sequence.
                EXPECT_EQ(nullptr, Object(statement).GetTask());
                rc = SQLGetTypeInfo(statement, SQL_ALL_TYPES);
                while (SQL_STILL_EXECUTING == rc)
                    rc = SQLGetTypeInfo(statement, SQL_ALL_TYPES);
                EXPECT_EQ(SQL_SUCCESS, rc);
                // Polling repeats the export but not the catalog call, so the count rises by
                // exactly one however often the loop ran.
                EXPECT_EQ(calls + 1, LogCount("ExecuteCatalogFunction: SQL")) << "the catalog call's log line";
            }
        }
    }
}

// Unlike a bad length, these errors arise in the work itself. A posted call must therefore be
// accepted first and deliver its error when it is collected, with the same single record as the
// synchronous call.
TEST_F(CatalogExports, FailuresOfTheCatalogCallReachTheApplicationOnBothPaths)
{
    struct Case
    {
        const char* what;
        const char* before; // executed on the statement first, or null
        CatalogCall call;
        const char* state; // the one record
    };
    const Case cases[] = {
        {"a table name SQLPrimaryKeys needs", nullptr,
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // Null is an allowed pointer with an allowed length as far as the length check
                 // goes. That the table name is required comes out only in the catalog call.
                 return Pick(w, SQLPrimaryKeys, SQLPrimaryKeysW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"),
                                                                 SQL_NTS, nullptr, 0);
             }),
         "HY009"},
        {"a cursor still open", "ROWS 2",
         BothWidths([&](SQLHSTMT h, auto w)
                    { return Pick(w, SQLTables, SQLTablesW)(h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); }),
         "24000"},
    };
    for (const Case& c : cases)
    {
        for (const bool posted : {false, true})
        {
            for (const bool wide : {false, true})
            {
                SCOPED_TRACE(std::string(c.what) + (wide ? " (wide" : " (ANSI") + (posted ? ", posted)" : ")"));
                SQLHSTMT statement = NewStatement();
                if (c.before)
                {
                    // This runs before posted mode is switched on, so it is complete when it
                    // returns. Its rows are not fetched, which leaves the cursor open for the call
                    // under test.
                    ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, Text(Ansi(), c.before), SQL_NTS));
                }
                Object(statement).SetExecutionModeAtomic(posted);
                SQLRETURN rc = c.call(statement, wide);
                if (posted)
                {
                    // The first answer must not be the error yet; it shows that the call really
                    // was posted.
                    EXPECT_EQ(SQL_STILL_EXECUTING, rc);
                    while (SQL_STILL_EXECUTING == rc)
                        rc = c.call(statement, wide);
                }
                EXPECT_EQ(SQL_ERROR, rc);
                const auto records = Records(SQL_HANDLE_STMT, statement);
                // The record is indexed next, so anything but one record has to end the test here.
                ASSERT_EQ(1u, records.size());
                EXPECT_EQ(c.state, records[0].first) << records[0].second;
                // Collecting a failed result must clear the task just as collecting a success
                // does, or the statement could not be used for another function.
                EXPECT_EQ(nullptr, Object(statement).GetTask());
            }
        }
    }
}

// The connection's lock holds the posted work back while the application's buffers are changed.
// Both the log line and the columns returned must then belong to the names of the first call.
TEST_F(CatalogExports, PostedCallsRunWithTheNamesPassedNotTheBuffersOverwrittenAfterwards)
{
    for (const bool wide : {false, true})
    {
        SCOPED_TRACE(wide ? "SQLColumnsW" : "SQLColumns");
        SQLHSTMT statement = NewStatement();
        Object(statement).SetExecutionModeAtomic(true);
        // This is the distance in bytes from one character to the next in the buffers made by
        // Text: 1 for SQLColumns, the driver manager's unit size for SQLColumnsW.
        const std::size_t unit =
            wide ? CInterfaceUtilities::CodeUnitSize(Ovrin::Support::ovrin_wstring::s_driverManagerEncoding) : 1;
        // Polling means repeating the same export with the same pointers, so one lambda serves for
        // posting and for collecting. The pointers are untyped because the two exports take
        // different character types.
        const auto call = [&](void* in_catalog, void* in_schema, void* in_table)
        {
            return wide ? SQLColumnsW(statement, static_cast<SQLWCHAR*>(in_catalog), SQL_NTS,
                                      static_cast<SQLWCHAR*>(in_schema), SQL_NTS, static_cast<SQLWCHAR*>(in_table),
                                      SQL_NTS, nullptr, 0)
                        : SQLColumns(statement, static_cast<SQLCHAR*>(in_catalog), SQL_NTS,
                                     static_cast<SQLCHAR*>(in_schema), SQL_NTS, static_cast<SQLCHAR*>(in_table),
                                     SQL_NTS, nullptr, 0);
        };
        // One branch is cast to void* because SQLWCHAR* and SQLCHAR* have no common type; the
        // other branch then converts by itself.
        void* catalog = wide ? static_cast<void*>(Text(Wide(), "main")) : Text(Ansi(), "main");
        void* schema = wide ? static_cast<void*>(Text(Wide(), "public")) : Text(Ansi(), "public");
        void* table = wide ? static_cast<void*>(Text(Wide(), "customers")) : Text(Ansi(), "customers");
        {
            // The posted call waits for the connection until the buffers hold other names.
            Ovrin::Support::CriticalSectionLock hold(m_connection->GetCriticalSection());
            // Overwriting the buffers proves something only while the call is pending, so any
            // other answer ends the test here.
            ASSERT_EQ(SQL_STILL_EXECUTING, call(catalog, schema, table));
            for (auto [buffer, name] :
                 {std::pair{catalog, "zz"}, std::pair{schema, "archive"}, std::pair{table, "old_ord"}})
            {
                for (std::size_t i = 0; '\0' != name[i]; ++i)
                    static_cast<unsigned char*>(buffer)[i * unit] = static_cast<unsigned char>(name[i]);
            }
            // The lock is still held, so the work cannot have finished. This poll already passes
            // the changed buffers and must not start a call with them.
            EXPECT_EQ(SQL_STILL_EXECUTING, call(catalog, schema, table));
        }
        SQLRETURN rc;
        // The lock was released at the end of the block above; polling while holding it would wait
        // for work that cannot proceed.
        while (SQL_STILL_EXECUTING == (rc = call(catalog, schema, table)))
            std::this_thread::yield();
        EXPECT_EQ(SQL_SUCCESS, rc);
        EXPECT_EQ(nullptr, Object(statement).GetTask());
        // These are the columns of customers, so the result came from the original table name. The
        // statement is still in posted mode here, which ColumnOf copes with by polling.
        EXPECT_EQ((std::vector<std::string>{"id", "name", "email", "created", "balance"}), ColumnOf(statement, 4));
    }
    // There is one line for each width. The polls with the changed buffers have added no call with
    // the original names, and main, public and customers were used both times.
    EXPECT_EQ(2u, LogCount(R"(SQLColumns("main", "public", "customers", NULL))"));
}

// A null catalog of SQLTables is replaced by the connection's filter, and for ODBC 3 applications
// the wildcards in it are escaped so that they match literally. The cases change one condition at
// a time: version, function, catalog passed, identifier mode and catalog support.
TEST_F(CatalogExports, NullCatalogOfSQLTablesIsAPatternForOdbc3ApplicationsOnly)
{
    struct Case
    {
        const char* what;
        SQLINTEGER version;     // the application's ODBC version
        const char* connection; // the connection string
        bool metadataId;        // SQL_ATTR_METADATA_ID on
        // The entry is a selector for the lambda below and not always an export's name: "SQLTables
        // x_y" means SQLTables with that catalog passed.
        const char* function;   // "SQLTables" with a null catalog, "SQLTables x_y", or "SQLColumns"
        const char* logged;     // the catalog call's log line
    };
    // The filter holds both wildcards. Escaped, the four characters a_b% become the six of a\_b\%,
    // so the log line shows at once which form was used.
    const char* filter = "DRIVER=x;Database=main;NullCatalogFilter=a_b%";
    const Case cases[] = {
        {"ODBC 3: the filter escaped", SQL_OV_ODBC3, filter, false, "SQLTables",
         R"(SQLTables("a\_b\%", NULL, "%", NULL))"},
        {"ODBC 3.80 likewise", SQL_OV_ODBC3_80, filter, false, "SQLTables", R"(SQLTables("a\_b\%", NULL, "%", NULL))"},
        {"ODBC 2: the filter as it is", SQL_OV_ODBC2, filter, false, "SQLTables",
         R"(SQLTables("a_b%", NULL, "%", NULL))"},
        {"a catalog passed is never escaped", SQL_OV_ODBC3, filter, false, "SQLTables x_y",
         R"(SQLTables("x_y", NULL, "%", NULL))"},
        {"other functions take the filter as it is", SQL_OV_ODBC3, filter, false, "SQLColumns",
         R"(SQLColumns("a_b%", NULL, "%", NULL))"},
        {"catalog arguments as identifiers: null stays null", SQL_OV_ODBC3, filter, true, "SQLTables",
         R"(SQLTables(NULL, NULL, "%", NULL))"},
        {"no catalogs: null stays null", SQL_OV_ODBC3, "DRIVER=x;Database=main;CatalogSupport=0", false, "SQLTables",
         R"(SQLTables(NULL, NULL, "%", NULL))"},
    };
    for (const Case& c : cases)
    {
        for (const bool wide : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (wide ? " (wide)" : " (ANSI)"));
            // The version belongs to the environment and the filter to the connection string, so
            // each run needs a fresh pair of handles.
            SQLHDBC dbc = SecondConnection(c.version, c.connection);
            SQLHSTMT statement = NewStatement(dbc);
            if (c.metadataId)
            {
                // The attribute has to be on before the catalog call, which then takes its
                // arguments as identifiers. Its value travels in the pointer argument itself.
                ASSERT_EQ(SQL_SUCCESS, Object(statement).SQLSetStmtAttrW(
                                           SQL_ATTR_METADATA_ID, reinterpret_cast<void*>(SQLULEN{SQL_TRUE}), 0));
            }
            // Cases share log lines: ODBC 3 and ODBC 3.80 expect the same text. When the ODBC 3.80
            // case begins, both widths of the case before it have logged the line, so it starts at
            // 2 and must reach 3.
            const std::size_t before = LogCount(c.logged);
            const std::string function = c.function;
            const auto call = [&](auto w)
            {
                SQLRETURN rc = SQL_ERROR;
                // The comparison is between strings and not pointers, because function is a
                // std::string. Anything other than "SQLColumns" goes to SQLTables, where the exact
                // name selects the null catalog.
                if ("SQLColumns" == function)
                    rc = Pick(w, SQLColumns, SQLColumnsW)(statement, nullptr, 0, nullptr, 0, Text(w, "%"), SQL_NTS,
                                                          nullptr, 0);
                else
                    rc = Pick(w, SQLTables, SQLTablesW)(statement, "SQLTables" == function ? nullptr : Text(w, "x_y"),
                                                        SQL_NTS, nullptr, 0, Text(w, "%"), SQL_NTS, nullptr, 0);
                return rc;
            };
            EXPECT_NE(SQL_INVALID_HANDLE, wide ? call(Wide()) : call(Ansi()));
            EXPECT_EQ(before + 1, LogCount(c.logged)) << "expected the call " << c.logged;
            // Everything of this run is freed here, statement first, so that the next run can fill
            // the same members. The pop_back keeps TearDown from freeing the statement again.
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, statement));
            m_statements.pop_back();
            SQLDisconnect(m_dbc2);
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, m_dbc2));
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_ENV, m_env2));
            // With the connection reset, TearDown leaves the second pair alone. The environment
            // handle keeps its old value until SecondConnection writes over it.
            m_dbc2 = SQL_NULL_HANDLE;
        }
    }
}
} // namespace CatalogTaskTests
