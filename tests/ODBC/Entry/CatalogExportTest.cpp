// The catalog exports over the test driver: the task classes against the tables, every function's rows in both
// widths, the arguments as the catalog call receives them (read from the connection's log line of the call) and ANSI
// names in the connection's encoding.
#include "ODBC/Entry/CatalogExportSupport.h"

#include "ODBC/CInterface/CatalogTasks.h"
#include "ODBC/CInterface/ExportTable.h"
#include "ODBC/Catalog/CatalogFunctionInfo.h"

#include <algorithm>

namespace CatalogTaskTests
{
/// The names of the task classes at their configuration positions.
constexpr const char* TASK_CLASS_NAMES[] = {
#define TASK_CLASS(NAME, ALLOWS_ASYNC) #NAME,
#include "ODBC/CInterface/TaskClasses.def"
};

/// A catalog task class against the export table, the task-class table and the catalog functions' names.
template <typename TaskT> void CheckCatalogTask(const std::string& in_export)
{
    SCOPED_TRACE(in_export);
    // One position serves two tables: it picks the name in TASK_CLASS_NAMES, which follows the
    // order of the entries in TaskClasses.def, and the default in DEFAULT_CONFIG. An entry
    // inserted or moved in the .def shifts the names behind it, and the name check below then
    // fails for a task whose ASYNC_INDEX did not move along.
    const std::size_t index = static_cast<std::size_t>(TaskT::ASYNC_INDEX);
    EXPECT_STREQ(TASK_CLASS_NAMES[index], TaskT::CLASS_NAME);
    EXPECT_EQ(AsyncConfig::ALLOW_ASYNC, AsyncConfig::DEFAULT_CONFIG[index]) << "every catalog task may be posted";
    // The search goes by the export's full name, W included, so the two widths of a function must
    // each have a row of their own.
    const auto row = std::find_if(EXPORT_TABLE.begin(), EXPORT_TABLE.end(),
                                  [&](const ExportRow& in_row) { return in_export == in_row.name; });
    // The assertion leaves only this helper, before row is dereferenced; the caller goes on with
    // the next task class.
    ASSERT_NE(EXPORT_TABLE.end(), row);
    EXPECT_EQ(row->apiId, TaskT::FUNCTION_ID);
    EXPECT_TRUE(row->defined);
    // The catalog function carries the export's name, without W.
    const std::string function = ExportRow::WIDE == row->width ? in_export.substr(0, in_export.size() - 1) : in_export;
    // The table's width decides whether a letter is cut, not the spelling of the name: the WIDE
    // row "SQLTablesW" gives "SQLTables", while any other row's name is compared whole.
    EXPECT_EQ(function, CatalogFunctionInfo::GetInstance().GetString(TaskT::CATALOG_ID));
}

// The eleven catalog functions in both widths: ids, class names and configuration positions agree with the tables.
TEST(CatalogTaskTable, EveryCatalogTaskAgreesWithTheExportAndTaskClassTables)
{
    // The template argument and the export name are paired by hand: false goes with the plain
    // name, true with the W name. A swapped pair shows up in the apiId comparison wherever the two
    // rows have different ids.
    CheckCatalogTask<SQLColumnPrivilegesTask<false>>("SQLColumnPrivileges");
    CheckCatalogTask<SQLColumnPrivilegesTask<true>>("SQLColumnPrivilegesW");
    CheckCatalogTask<SQLColumnsTask<false>>("SQLColumns");
    CheckCatalogTask<SQLColumnsTask<true>>("SQLColumnsW");
    CheckCatalogTask<SQLForeignKeysTask<false>>("SQLForeignKeys");
    CheckCatalogTask<SQLForeignKeysTask<true>>("SQLForeignKeysW");
    // This task has no width parameter, as the function takes a type code and no names. The same
    // FUNCTION_ID is therefore compared with both rows, which must carry the same apiId.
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

// Each case runs once per width on a statement of its own and is judged three ways: the export
// logged its entry once, it returned SQL_SUCCESS, and one column of the result holds the expected
// values in the expected order.
TEST_F(CatalogExports, EveryFunctionAnswersFromTheTestDriverInBothWidths)
{
    struct Case
    {
        // Given without W; the loop appends the letter for the wide run, both in the trace and in
        // the log text it searches.
        const char* function;
        CatalogCall call;
        // Counted from 1 as in SQLGetData, so it must follow the layout ODBC gives the result set:
        // 3 is the table name of SQLTables, 4 the column name of SQLColumns.
        unsigned short column;             // the column read
        std::vector<std::string> expected; // its values, row by row
    };
    // The lambdas use the fixture through Text, so names are built anew at each call, in the width
    // of that call.
    const Case cases[] = {
        {"SQLTables",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The type of w settles both the export and the Text overload at compile time, so
                 // the pointer types fit the chosen signature. One argument list calls Text
                 // several times; the earlier pointers stay valid because m_buffers is a deque,
                 // whose elements do not move when one is appended. SQL_NTS works in both widths
                 // because Text terminates its buffers.
                 return Pick(w, SQLTables, SQLTablesW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                       Text(w, "t%"), SQL_NTS, Text(w, "TABLE"), SQL_NTS);
             }),
         3,
         {"t_1", "tx1"}},
        {"SQLColumns",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // A null column name sets no restriction, so every column of the table is
                 // expected, in table order.
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                         Text(w, "customers"), SQL_NTS, nullptr, 0);
             }),
         4,
         {"id", "name", "email", "created", "balance"}},
        {"SQLColumnPrivileges",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The pattern % admits any column name, so the single row comes from the
                 // privileges the test driver holds and not from the filter.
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
                 // The first three names describe the table with the primary key, the last three
                 // the one with the foreign key. With both tables given, the answer is the key in
                 // orders that refers to customers; column 8 is the foreign key's column name.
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
                 // The procedure's return value is listed as a column too, ahead of its parameter,
                 // hence two rows for total_for.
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
                 // Column 1 of this result is the scope, so the column name is found at 2 and not
                 // at 4 as in several other cases.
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
                 // The first row describes the table itself and has no column name, which ColumnOf
                 // turns into the text "NULL". The second is the index on id; SQL_INDEX_ALL asks
                 // for indexes whether unique or not.
                 return Pick(w, SQLStatistics, SQLStatisticsW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                               Text(w, "orders"), SQL_NTS, SQL_INDEX_ALL, SQL_QUICK);
             }),
         9,
         {"NULL", "id"}},
        {"SQLTablePrivileges",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The result has a row per privilege, not per table, so a second privilege on
                 // orders would repeat that name in the expected list.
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
            // A fresh statement is needed for each run: ColumnOf reads to the end but does not
            // close the cursor, and a catalog call on a statement with an open cursor is refused.
            SQLHSTMT statement = NewStatement();
            // Each export writes its entry record under its own name.
            const std::string entry = std::string("CInterface::") + c.function + (wide ? "W" : "") + ": +++++ enter";
            // Taken before the call, since the logs keep growing and only the difference belongs
            // to this run. The colon after the name keeps the widths apart: a search for
            // "SQLTables:" does not find "SQLTablesW:".
            const std::size_t entries = LogCount(entry);
            const SQLRETURN rc = c.call(statement, wide);
            EXPECT_EQ(entries + 1, LogCount(entry)) << entry;
            // The message is built only if the check fails; the test for an empty list protects
            // the access to the first diagnostic record.
            EXPECT_EQ(SQL_SUCCESS, rc) << (Records(SQL_HANDLE_STMT, statement).empty()
                                               ? std::string()
                                               : Records(SQL_HANDLE_STMT, statement)[0].second);
            // ColumnOf ends on an error of SQLFetch just as on the end of the data, so a failed
            // fetch appears here as a list that is too short.
            EXPECT_EQ(c.expected, ColumnOf(statement, c.column));
        }
    }
}
// The yardstick here is the log line of the catalog call, not the rows, so arguments that no table
// matches can be tested as well.
TEST_F(CatalogExports, ArgumentsReachTheCatalogCallAsPassed)
{
    struct Case
    {
        const char* what;
        // Most cases expect the same line from both widths. Those with an embedded NUL name one
        // width only, because the two treat it differently.
        std::vector<bool> widths; // the exports called: false ANSI, true wide
        CatalogCall call;
        // Searched as plain text, so it must match the log's quoting and spacing exactly. In a raw
        // string \0 is a backslash and a zero, the way the log spells a NUL byte.
        const char* logged; // the catalog call's log line
    };
    const Case cases[] = {
        {"a null catalog stands for the current one, whatever its length",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The length 5 beside the null pointer must not be used to read anything. The log
                 // shows "main" for the catalog, while the null column name, passed with SQL_NTS,
                 // stays NULL.
                 return Pick(w, SQLColumns, SQLColumnsW)(h, nullptr, 5, Text(w, "public"), SQL_NTS,
                                                         Text(w, "customers"), SQL_NTS, nullptr, SQL_NTS);
             }),
         R"(SQLColumns("main", "public", "customers", NULL))"},
        {"length 0 is an empty name, not a null one",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The pointer leads to "main", but length 0 takes none of it; only a null pointer
                 // would bring in the current catalog.
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), 0, Text(w, "public"), SQL_NTS,
                                                         Text(w, "customers"), SQL_NTS, nullptr, 0);
             }),
         R"(SQLColumns("", "public", "customers", NULL))"},
        {"a positive length takes that many characters",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The length counts characters in both widths, not bytes: 3 of "customers" gives
                 // "cus" even where a wide unit takes several bytes.
                 return Pick(w, SQLColumns, SQLColumnsW)(h, Text(w, "main"), SQL_NTS, Text(w, "public"), SQL_NTS,
                                                         Text(w, "customers"), 3, nullptr, 0);
             }),
         R"(SQLColumns("main", "public", "cus", NULL))"},
        {"a wide name ends at its first NUL within the length",
         {true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // The explicit size 5 is needed to build the string, as a plain literal would end
                 // at its NUL. Of c, u, NUL, s, t the wide export passes on the two characters
                 // before the NUL.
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
                 // Five letters, the NUL and four letters make the 10 passed as length. The wide
                 // list is cut at the NUL, so VIEW never reaches the call.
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
                 // In contrast to SQLColumns, a null catalog is not replaced by "main" here,
                 // neither with SQL_NTS nor with the length 3.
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
                 // The numbers lie outside the values ODBC defines and differ from each other, so
                 // a check in the export or a swapped pair would change the line. 77 comes before
                 // the names, 5 and 9 after them.
                 return Pick(w, SQLSpecialColumns, SQLSpecialColumnsW)(h, 77, nullptr, 0, Text(w, "public"), SQL_NTS,
                                                                       Text(w, "customers"), SQL_NTS, 5, 9);
             }),
         R"(SQLSpecialColumns(77, "main", "public", "customers", 5, 9))"},
        {"scalars of SQLStatistics unchecked, after the names",
         {false, true},
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // 65535 is the largest value of the unsigned 16-bit parameter; handled as signed
                 // 16-bit it would be logged as -1.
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
                 // A catalog that is given goes through unchanged, even though it is not the
                 // current one.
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
            // The same line may be there already: the ANSI run of a case logs what the wide run
            // then expects, so the second run starts from a count of at least 1.
            const std::size_t before = LogCount(c.logged);
            SQLHSTMT statement = NewStatement();
            const SQLRETURN rc = c.call(statement, wide);
            // Any other result is accepted, because the case is about the arguments and not about
            // whether the driver can answer them.
            EXPECT_NE(SQL_INVALID_HANDLE, rc);
            EXPECT_EQ(before + 1, LogCount(c.logged)) << "expected the call " << c.logged;
        }
    }
}

TEST_F(CatalogExports, AnsiNamesAreDecodedWithTheConnectionsEncoding)
{
    SQLHDBC dbc = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env, &dbc));
    // The handle is mapped to its object because the encoding is set on the connection behind it,
    // not through an ODBC call.
    Connection* connection = Driver::GetDriverUnchecked()->GetConnectionMap().MapHandle(dbc);
    ASSERT_NE(nullptr, connection);
    // The application's character data is CP1252 on this connection; the process's 8-bit encoding stays UTF-8.
    connection->GetDSIConnection()->SetProperty(
        Ovrin::DSI::DSI_CONN_APP_CHAR_ENCODING,
        Ovrin::Support::AutoPtr<Ovrin::Support::AttributeData>(
            Ovrin::Support::AttributeData::MakeNewInt16AttributeData(Ovrin::Support::ENC_CP1252)));
    ASSERT_TRUE(SQL_SUCCEEDED(
        SQLDriverConnect(dbc, nullptr, Text(Ansi(), "DRIVER=x;Database=main"), SQL_NTS, nullptr, 0, nullptr, 0)));
    // The property was set before connecting; this makes sure that it is still in force
    // afterwards, since the log check below would otherwise test another encoding.
    ASSERT_EQ(Ovrin::Support::ENC_CP1252, connection->GetSqlCCharEncoding());
    SQLHSTMT statement = NewStatement(dbc);
    EXPECT_NE(SQL_INVALID_HANDLE, SQLColumns(statement, Text(Ansi(), "main"), SQL_NTS, nullptr, 0,
                                             Text(Ansi(), "\xE9t\xE9"), SQL_NTS, nullptr, 0));
    // "été" (E9 74 E9 in CP1252) reaches the call; decoded as UTF-8 the bytes are no text.
    EXPECT_EQ(1u, LogCount("SQLColumns(\"main\", NULL, \"\xC3\xA9t\xC3\xA9\", NULL)"));
    // The statement has to go before its connection, which this test frees itself, so it cannot
    // wait for TearDown.
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, statement));
    // NewStatement put the handle at the end of the list, and no other statement followed. Left
    // there, it would be freed a second time in TearDown.
    m_statements.pop_back();
    // A connection handle can be freed only once it is disconnected.
    SQLDisconnect(dbc);
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, dbc));
}
} // namespace CatalogTaskTests
