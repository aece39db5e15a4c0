// The catalog exports' calls at their edges: refused lengths that leave no task, failures of the catalog call on
// both paths, posted calls that work on copies of the names, and the null catalog of SQLTables for ODBC 2 and ODBC 3
// applications.
#include "ODBC/Entry/CatalogExportSupport.h"

#include "Support/PlatformAbstraction/CriticalSectionLock.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace CatalogTaskTests
{
// Each case runs four ways, ANSI and wide, synchronous and posted, on a new statement. The refusal
// must come from the first call itself even in posted mode, so the error branch never polls.
TEST_F(CatalogExports, NegativeLengthsAreRefusedBeforeAnyWorkAndLeaveNoTask)
{
    struct Case
    {
        const char* what;
        // Called as call(statement, wide); the flag chooses between the ANSI and the W function.
        CatalogCall call;
        const char* state; // the one record, or null: the call succeeds
    };
    // One generic lambda serves both widths: the tag w lets Pick choose the function and Text
    // build the name in the matching character type, so the two calls of a case cannot drift
    // apart.
    const Case cases[] = {
        {"SQLColumns, schema length -1",
         BothWidths(
             [&](SQLHSTMT h, auto w)
             {
                 // SQL_NTS is -3, so -1 is not a request to measure the text. A name that is
                 // present with any other negative length gets HY090.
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
                 // The bad length sits on the last of the six names, so the five before it have
                 // nothing to object to. This shows that a late refusal leaves no task behind
                 // either.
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
                 // Both the schema and the column name are null with length -1. The length is not
                 // judged when there is no text, hence no state is expected here.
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
                Object(statement).SetExecutionModeAtomic(posted);
                // The log accumulates over the loops, so the checks compare with this count and
                // not with zero.
                const std::size_t calls = LogCount("ExecuteCatalogFunction: SQL");
                SQLRETURN rc = c.call(statement, wide);
                if (!c.state)
                {
                    // A posted call is finished by repeating the same function on the same
                    // statement until it returns something other than SQL_STILL_EXECUTING.
                    while (SQL_STILL_EXECUTING == rc)
                        rc = c.call(statement, wide);
                    EXPECT_EQ(SQL_SUCCESS, rc);
                    // The rest of the body checks a refusal, which does not apply to a call that
                    // succeeded and was logged.
                    continue;
                }
                // In posted mode SQL_STILL_EXECUTING here would mean that the bad length had been
                // handed to a task instead of being refused at once.
                EXPECT_EQ(SQL_ERROR, rc);
                const auto records = Records(SQL_HANDLE_STMT, statement);
                // An assertion that stops the test, because the next line reads the first record.
                ASSERT_EQ(1u, records.size());
                EXPECT_EQ(c.state, records[0].first);
                // No catalog call was made and no task is left: the next call of another function runs.
                EXPECT_EQ(calls, LogCount("ExecuteCatalogFunction: SQL"));
                EXPECT_EQ(nullptr, Object(statement).GetTask());
                // A different function is used on purpose: while a task of another function is
                // pending on the statement, ODBC answers with a sequence error, so success shows
                // that the statement is free.
                rc = SQLGetTypeInfo(statement, SQL_ALL_TYPES);
                while (SQL_STILL_EXECUTING == rc)
                    rc = SQLGetTypeInfo(statement, SQL_ALL_TYPES);
                EXPECT_EQ(SQL_SUCCESS, rc);
                // SQLGetTypeInfo is logged with the same prefix. The rise by exactly one also
                // proves that the searched text does match log lines, so the equality above is not
                // true merely because nothing ever matches.
                EXPECT_EQ(calls + 1, LogCount("ExecuteCatalogFunction: SQL")) << "the catalog call's log line";
            }
        }
    }
}

// These errors arise in the work itself, unlike a refused length: a posted call first answers
// SQL_STILL_EXECUTING, and the error with its one record arrives through a later poll.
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
                 // The table name is null with length 0, which passes the length check;
                 // SQLPrimaryKeys cannot do without a table, so the failure is HY009.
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
                    // Runs before the execution mode is set, so that one call completes it. Its
                    // rows are neither fetched nor closed, which leaves the open cursor that the
                    // 24000 case needs.
                    ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, Text(Ansi(), c.before), SQL_NTS));
                }
                Object(statement).SetExecutionModeAtomic(posted);
                SQLRETURN rc = c.call(statement, wide);
                if (posted)
                {
                    // Proves that the call was really posted. Without this check an error returned
                    // at once would pass the test and the posted path would go untested.
                    EXPECT_EQ(SQL_STILL_EXECUTING, rc);
                    while (SQL_STILL_EXECUTING == rc)
                        rc = c.call(statement, wide);
                }
                EXPECT_EQ(SQL_ERROR, rc);
                const auto records = Records(SQL_HANDLE_STMT, statement);
                ASSERT_EQ(1u, records.size());
                EXPECT_EQ(c.state, records[0].first) << records[0].second;
                // The task must be gone after a failure too, or the statement would stay tied to
                // the finished call.
                EXPECT_EQ(nullptr, Object(statement).GetTask());
            }
        }
    }
}

// A name that is not well formed in its encoding (the connection's 8-bit encoding, UTF-8 here; the driver manager's
// wide one) is refused with the state its text gets as a parameter, naming the argument and where the text stops
// being text; it once became a replacement character in the catalog's filter. No catalog call is made, and the
// statement is left as a failed call leaves it: the statement prepared before is gone.
TEST_F(CatalogExports, NamesThatAreNotWellFormedAreRefusedBeforeTheCall)
{
    // Bytes in one wide code unit. It depends on the driver manager's encoding, so offsets into
    // wide text are computed with it and not with a fixed size.
    const unsigned unit = CInterfaceUtilities::CodeUnitSize(Ovrin::Support::ovrin_wstring::s_driverManagerEncoding);
    // Wide ASCII text with one code unit in place of its "#".
    const auto units = [&](const std::string& in_text, std::uint32_t in_unit)
    {
        SQLWCHAR* text = Text(Wide(), in_text);
        // The text must contain a "#". ASCII takes one code unit per character, so the index
        // scales directly: in "TAB#" it is 3, which is byte 6 with two-byte units and byte 12 with
        // four-byte units.
        unsigned char* bytes = reinterpret_cast<unsigned char*>(text) + in_text.find('#') * unit;
        // Writes the unit with its low byte first: 0xD800 becomes 00 D8, followed by 00 00 when
        // units have four bytes.
        for (unsigned b = 0; b < unit; ++b)
            bytes[b] = static_cast<unsigned char>(in_unit >> (8 * b));
        return text;
    };
    struct Case
    {
        const char* what;
        // Takes no width flag, because what is malformed depends on the encoding: each case is
        // written for one width.
        std::function<SQLRETURN(SQLHSTMT)> call;
        const char* state;
        const char* message; // a part of the record's text
    };
    const Case cases[] = {
        {"SQLColumns, a Latin-1 byte in the table name",
         [&](SQLHSTMT h) {
             // 0xE4 opens a three-byte UTF-8 sequence, but "m" is not a continuation byte. The
             // text has 4 + 1 + 4 = 9 bytes and the bad one is the fifth, which gives the numbers
             // in the message.
             return SQLColumns(h, Text(Ansi(), "main"), SQL_NTS, nullptr, 0, Text(Ansi(), "cust\xE4mers"), SQL_NTS,
                               nullptr, 0);
         },
         "22021",
         "argument TableName is not well formed in UTF-8, the character encoding the driver reads it in: "
         "the byte sequence that begins with the byte 0xE4 at position 5 of its 9 bytes"},
        {"SQLForeignKeys, an encoded surrogate in the foreign key's table, its length given",
         [&](SQLHSTMT h)
         {
             // ED A0 80 would decode to the surrogate U+D800, which UTF-8 does not allow. The
             // length 4 counts bytes: "o" and these three.
             return SQLForeignKeys(h, nullptr, 0, nullptr, 0, Text(Ansi(), "customers"), SQL_NTS, nullptr, 0, nullptr,
                                   0, Text(Ansi(), "o\xED\xA0\x80"), 4);
         },
         "22021", "argument FKTableName is not well formed in UTF-8"},
        {"SQLTablesW, a lone lead surrogate in the table types",
         [&](SQLHSTMT h) { return SQLTablesW(h, nullptr, 0, nullptr, 0, nullptr, 0, units("TAB#", 0xD800), SQL_NTS); },
         "22018", "argument TableType is not well-formed UTF-"},
        {"SQLColumnsW, a reversed pair in the column name",
         [&](SQLHSTMT h)
         {
             // The helper replaces the first "#" only, at index 2, which the message counts from
             // one as position 3. The second "#" is overwritten below.
             SQLWCHAR* column = units("id##", 0xDC00);
             // Index 3 in code units. Setting the two low bytes is enough even for four-byte
             // units, since the upper bytes of an ASCII character are already zero.
             unsigned char* fourth = reinterpret_cast<unsigned char*>(column) + 3 * unit;
             fourth[0] = 0x00; // then 0xD800
             fourth[1] = 0xD8;
             return SQLColumnsW(h, nullptr, 0, nullptr, 0, Text(Wide(), "customers"), SQL_NTS, column, 4);
         },
         "22018", "code unit 0xDC00 at position 3 of 4"},
    };
    for (const Case& c : cases)
    {
        for (const bool posted : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (posted ? " (posted)" : ""));
            SQLHSTMT statement = NewStatement();
            // Gives the statement something to lose: the SQLExecute at the end shows whether the
            // failed catalog call discarded it.
            ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, Text(Ansi(), "ROWCOUNT 1"), SQL_NTS));
            Object(statement).SetExecutionModeAtomic(posted);
            const std::size_t calls = LogCount("ExecuteCatalogFunction: SQL");
            SQLRETURN rc = c.call(statement);
            // Accepts a refusal on the first call as well as one that arrives by polling; what
            // counts is the final result.
            while (SQL_STILL_EXECUTING == rc)
                rc = c.call(statement);
            // Back to synchronous, so that the SQLExecute below gives its final answer in one
            // call.
            Object(statement).SetExecutionModeAtomic(false);
            EXPECT_EQ(SQL_ERROR, rc);
            // Read before SQLExecute runs, because the next call on the statement replaces its
            // diagnostic records.
            const auto records = Records(SQL_HANDLE_STMT, statement);
            ASSERT_EQ(1u, records.size());
            EXPECT_EQ(c.state, records[0].first);
            EXPECT_NE(std::string::npos, records[0].second.find(c.message)) << records[0].second;
            EXPECT_EQ(calls, LogCount("ExecuteCatalogFunction: SQL")) << "no catalog call";
            // With nothing prepared, executing is a function sequence error, HY010.
            EXPECT_EQ(SQL_ERROR, SQLExecute(statement)) << "the prepared statement is gone";
            const auto executed = Records(SQL_HANDLE_STMT, statement);
            EXPECT_TRUE(1 == executed.size() && "HY010" == executed[0].first) << executed.size() << " records";
        }
    }
}

TEST_F(CatalogExports, PostedCallsRunWithTheNamesPassedNotTheBuffersOverwrittenAfterwards)
{
    for (const bool wide : {false, true})
    {
        SCOPED_TRACE(wide ? "SQLColumnsW" : "SQLColumns");
        SQLHSTMT statement = NewStatement();
        Object(statement).SetExecutionModeAtomic(true);
        const std::size_t unit =
            wide ? CInterfaceUtilities::CodeUnitSize(Ovrin::Support::ovrin_wstring::s_driverManagerEncoding) : 1;
        // The buffers come as void pointers so that the first call and the polls can share one
        // lambda for both widths.
        const auto call = [&](void* in_catalog, void* in_schema, void* in_table)
        {
            return wide ? SQLColumnsW(statement, static_cast<SQLWCHAR*>(in_catalog), SQL_NTS,
                                      static_cast<SQLWCHAR*>(in_schema), SQL_NTS, static_cast<SQLWCHAR*>(in_table),
                                      SQL_NTS, nullptr, 0)
                        : SQLColumns(statement, static_cast<SQLCHAR*>(in_catalog), SQL_NTS,
                                     static_cast<SQLCHAR*>(in_schema), SQL_NTS, static_cast<SQLCHAR*>(in_table),
                                     SQL_NTS, nullptr, 0);
        };
        // The cast gives the conditional a common type: SQLWCHAR* and SQLCHAR* have none, but
        // either converts to void*.
        void* catalog = wide ? static_cast<void*>(Text(Wide(), "main")) : Text(Ansi(), "main");
        void* schema = wide ? static_cast<void*>(Text(Wide(), "public")) : Text(Ansi(), "public");
        void* table = wide ? static_cast<void*>(Text(Wide(), "customers")) : Text(Ansi(), "customers");
        {
            // The posted call waits for the connection until the buffers hold other names.
            Ovrin::Support::CriticalSectionLock hold(m_connection->GetCriticalSection());
            ASSERT_EQ(SQL_STILL_EXECUTING, call(catalog, schema, table));
            for (auto [buffer, name] :
                 {std::pair{catalog, "zz"}, std::pair{schema, "archive"}, std::pair{table, "old_ord"}})
            {
                // Changes the low byte of each code unit only; the other bytes are already zero
                // for ASCII. Writing "zz" over "main" leaves "zzin", which is enough to tell a
                // copy from the buffer.
                for (std::size_t i = 0; '\0' != name[i]; ++i)
                    static_cast<unsigned char*>(buffer)[i * unit] = static_cast<unsigned char>(name[i]);
            }
            // A poll that now passes other names must still find the pending task and not start a
            // new call. The lock has to be released after this, at the end of the block, or the
            // loop below would never finish.
            EXPECT_EQ(SQL_STILL_EXECUTING, call(catalog, schema, table));
        }
        SQLRETURN rc;
        while (SQL_STILL_EXECUTING == (rc = call(catalog, schema, table)))
            std::this_thread::yield();
        EXPECT_EQ(SQL_SUCCESS, rc);
        EXPECT_EQ(nullptr, Object(statement).GetTask());
        // Column 4 of the SQLColumns result is COLUMN_NAME. These are the columns of "customers",
        // so the overwritten table name was not used.
        EXPECT_EQ((std::vector<std::string>{"id", "name", "email", "created", "balance"}), ColumnOf(statement, 4));
    }
    // One line per width with the original names: the polls added no further calls.
    EXPECT_EQ(2u, LogCount(R"(SQLColumns("main", "public", "customers", NULL))"));
}

// The result is judged by the logged catalog call, which shows the catalog argument after the null
// has been replaced or kept.
TEST_F(CatalogExports, NullCatalogOfSQLTablesIsAPatternForOdbc3ApplicationsOnly)
{
    struct Case
    {
        const char* what;
        SQLINTEGER version;     // the application's ODBC version
        const char* connection; // the connection string
        bool metadataId;        // SQL_ATTR_METADATA_ID on
        // Compared as text below to choose the call, so a new value needs its own branch there;
        // anything that is not "SQLColumns" or "SQLTables" passes the catalog x_y.
        const char* function;   // "SQLTables" with a null catalog, "SQLTables x_y", or "SQLColumns"
        const char* logged;     // the catalog call's log line
    };
    // The filter holds both pattern characters. Where the catalog argument is a pattern they must
    // be escaped to match literally: a_b% becomes a\_b\%.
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
            // The ODBC version belongs to the environment, so every run gets an environment and a
            // connection of its own, torn down at the end of the loop body.
            SQLHDBC dbc = SecondConnection(c.version, c.connection);
            SQLHSTMT statement = NewStatement(dbc);
            if (c.metadataId)
            {
                // The attribute's value is an integer that travels in the pointer argument itself.
                // It is set before the call, since it decides how the null catalog is treated.
                ASSERT_EQ(SQL_SUCCESS, Object(statement).SQLSetStmtAttrW(
                                           SQL_ATTR_METADATA_ID, reinterpret_cast<void*>(SQLULEN{SQL_TRUE}), 0));
            }
            // Several cases and both widths expect the same line, so only the increase tells
            // whether this run logged it.
            const std::size_t before = LogCount(c.logged);
            // As a std::string the comparisons below look at the characters; two const char
            // pointers would be compared by address.
            const std::string function = c.function;
            const auto call = [&](auto w)
            {
                SQLRETURN rc = SQL_ERROR;
                if ("SQLColumns" == function)
                    rc = Pick(w, SQLColumns, SQLColumnsW)(statement, nullptr, 0, nullptr, 0, Text(w, "%"), SQL_NTS,
                                                          nullptr, 0);
                else
                    rc = Pick(w, SQLTables, SQLTablesW)(statement, "SQLTables" == function ? nullptr : Text(w, "x_y"),
                                                        SQL_NTS, nullptr, 0, Text(w, "%"), SQL_NTS, nullptr, 0);
                return rc;
            };
            // Only an invalid handle is ruled out here, the log line being the real check.
            EXPECT_NE(SQL_INVALID_HANDLE, wide ? call(Wide()) : call(Ansi()));
            EXPECT_EQ(before + 1, LogCount(c.logged)) << "expected the call " << c.logged;
            // Handles go from the inside out: statement, connection, environment. The connection
            // must be disconnected first, because a connected handle cannot be freed.
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, statement));
            // Takes the last handle off the list, which is expected to be the one just freed.
            m_statements.pop_back();
            SQLDisconnect(m_dbc2);
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, m_dbc2));
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_ENV, m_env2));
            m_dbc2 = SQL_NULL_HANDLE;
        }
    }
}
} // namespace CatalogTaskTests
