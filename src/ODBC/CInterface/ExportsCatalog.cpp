// The catalog exports: each packs its arguments into its catalog task and hands them to the dispatcher.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "ODBC/CInterface/CatalogTasks.h"
#include "ODBC/CInterface/DoTask.h"
#include "ODBC/CInterface/ExportTable.h"

using namespace Ovrin::ODBC;

namespace
{
/// After the gate: the floating-point guard, the arguments as the task's parameters (lengths as given), and the
/// dispatcher under the export's own name.
template <typename TaskT, typename... Arguments>
SQLRETURN RunCatalogExport(const char* in_function, SQLHSTMT in_statement, Arguments... in_arguments)
{
    // Set up before the parameters are packed and kept until DoTask has returned, so the whole
    // dispatch made from this frame runs under the guard.
    FPExceptionDisabler fpGuard;
    // The arguments fill the parameters by position, so each export must list them in the order
    // TaskParameters expects. Two swapped names of the same pointer type would still compile.
    // Strings are not copied here: the pointers go in as the application passed them, and a length
    // such as SQL_NTS is not resolved. The braces also make a narrowing conversion a compile
    // error.
    typename TaskT::TaskParameters parameters{in_arguments...};
    // The statement handle is passed on raw. No lookup and no failure mapping happens in this
    // function, in contrast to the direct exports, which go through RunDirectExport; the result of
    // DoTask is the export's result.
    return DoTask<TaskT>(in_function, in_statement, parameters);
}
} // namespace

// The exports are the library's interface (the version script keeps everything else local). C linkage makes a
// definition whose prototype differs from the ODBC headers' a compile error.
#pragma GCC visibility push(default)
extern "C"
{

    SQLRETURN SQL_API SQLColumnPrivileges(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1,
                                          SQLCHAR* SchemaName, SQLSMALLINT NameLength2, SQLCHAR* TableName,
                                          SQLSMALLINT NameLength3, SQLCHAR* ColumnName, SQLSMALLINT NameLength4)
    {
        // The gate comes first in every catalog export, ahead of the floating-point guard that
        // RunCatalogExport sets up. The name macro looks its argument up in the export table, so a
        // name without a row there throws.
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLColumnPrivileges));
        // The task's template argument tells the string width: false goes with SQLCHAR arguments,
        // true with SQLWCHAR. The four names travel as pointer and length pairs in the order
        // catalog, schema, table, column.
        return RunCatalogExport<SQLColumnPrivilegesTask<false>>(OVRIN_EXPORT_NAME(SQLColumnPrivileges), StatementHandle,
                                                                CatalogName, NameLength1, SchemaName, NameLength2,
                                                                TableName, NameLength3, ColumnName, NameLength4);
    }

    SQLRETURN SQL_API SQLColumnPrivilegesW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
                                           SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* TableName,
                                           SQLSMALLINT NameLength3, SQLWCHAR* ColumnName, SQLSMALLINT NameLength4)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLColumnPrivilegesW));
        // The same task template with true. Only the character type and the name given to the
        // dispatcher differ from the ANSI export, so a change to the argument list has to be made
        // in both.
        return RunCatalogExport<SQLColumnPrivilegesTask<true>>(OVRIN_EXPORT_NAME(SQLColumnPrivilegesW), StatementHandle,
                                                               CatalogName, NameLength1, SchemaName, NameLength2,
                                                               TableName, NameLength3, ColumnName, NameLength4);
    }

    SQLRETURN SQL_API SQLColumns(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1,
                                 SQLCHAR* SchemaName, SQLSMALLINT NameLength2, SQLCHAR* TableName,
                                 SQLSMALLINT NameLength3, SQLCHAR* ColumnName, SQLSMALLINT NameLength4)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLColumns));
        // Example: a null catalog with length 0, schema "dbo" with 3, table "Orders" with SQL_NTS
        // and column "%" with 1 arrive in the parameters as exactly these eight values. The
        // SQL_NTS is still -3 there, so the length of "Orders" has yet to be found.
        return RunCatalogExport<SQLColumnsTask<false>>(OVRIN_EXPORT_NAME(SQLColumns), StatementHandle, CatalogName,
                                                       NameLength1, SchemaName, NameLength2, TableName, NameLength3,
                                                       ColumnName, NameLength4);
    }

    SQLRETURN SQL_API SQLColumnsW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
                                  SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* TableName,
                                  SQLSMALLINT NameLength3, SQLWCHAR* ColumnName, SQLSMALLINT NameLength4)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLColumnsW));
        // By ODBC's rule the name lengths of a wide catalog function count characters, not bytes:
        // "Orders" has length 6, not 12. The value is forwarded without being scaled.
        return RunCatalogExport<SQLColumnsTask<true>>(OVRIN_EXPORT_NAME(SQLColumnsW), StatementHandle, CatalogName,
                                                      NameLength1, SchemaName, NameLength2, TableName, NameLength3,
                                                      ColumnName, NameLength4);
    }

    SQLRETURN SQL_API SQLForeignKeys(SQLHSTMT StatementHandle, SQLCHAR* PKCatalogName, SQLSMALLINT NameLength1,
                                     SQLCHAR* PKSchemaName, SQLSMALLINT NameLength2, SQLCHAR* PKTableName,
                                     SQLSMALLINT NameLength3, SQLCHAR* FKCatalogName, SQLSMALLINT NameLength4,
                                     SQLCHAR* FKSchemaName, SQLSMALLINT NameLength5, SQLCHAR* FKTableName,
                                     SQLSMALLINT NameLength6)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLForeignKeys));
        // Twelve values in two groups of three names: first the primary key table's catalog,
        // schema and table, then the foreign key table's. Both groups have the same types, so
        // swapping them would compile and reverse the question being asked.
        return RunCatalogExport<SQLForeignKeysTask<false>>(
            OVRIN_EXPORT_NAME(SQLForeignKeys), StatementHandle, PKCatalogName, NameLength1, PKSchemaName, NameLength2,
            PKTableName, NameLength3, FKCatalogName, NameLength4, FKSchemaName, NameLength5, FKTableName, NameLength6);
    }

    SQLRETURN SQL_API SQLForeignKeysW(SQLHSTMT StatementHandle, SQLWCHAR* PKCatalogName, SQLSMALLINT NameLength1,
                                      SQLWCHAR* PKSchemaName, SQLSMALLINT NameLength2, SQLWCHAR* PKTableName,
                                      SQLSMALLINT NameLength3, SQLWCHAR* FKCatalogName, SQLSMALLINT NameLength4,
                                      SQLWCHAR* FKSchemaName, SQLSMALLINT NameLength5, SQLWCHAR* FKTableName,
                                      SQLSMALLINT NameLength6)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLForeignKeysW));
        // Keep the primary key group ahead of the foreign key group, as in the ANSI export.
        // NameLength1 to NameLength3 belong to the first group and NameLength4 to NameLength6 to
        // the second, so a pointer must never be moved without its length.
        return RunCatalogExport<SQLForeignKeysTask<true>>(
            OVRIN_EXPORT_NAME(SQLForeignKeysW), StatementHandle, PKCatalogName, NameLength1, PKSchemaName, NameLength2,
            PKTableName, NameLength3, FKCatalogName, NameLength4, FKSchemaName, NameLength5, FKTableName, NameLength6);
    }

    SQLRETURN SQL_API SQLGetTypeInfo(SQLHSTMT StatementHandle, SQLSMALLINT DataType)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetTypeInfo));
        // The only argument is a number, so the task is not a template on the string width and the
        // parameters hold just the data type.
        return RunCatalogExport<SQLGetTypeInfoTask>(OVRIN_EXPORT_NAME(SQLGetTypeInfo), StatementHandle, DataType);
    }

    SQLRETURN SQL_API SQLGetTypeInfoW(SQLHSTMT StatementHandle, SQLSMALLINT DataType)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetTypeInfoW));
        // Uses the same task as SQLGetTypeInfo, since there is no string to convert on input. The
        // two exports differ here only in the name they hand to the dispatcher, which must stay
        // the export's own.
        return RunCatalogExport<SQLGetTypeInfoTask>(OVRIN_EXPORT_NAME(SQLGetTypeInfoW), StatementHandle, DataType);
    }

    SQLRETURN SQL_API SQLPrimaryKeys(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1,
                                     SQLCHAR* SchemaName, SQLSMALLINT NameLength2, SQLCHAR* TableName,
                                     SQLSMALLINT NameLength3)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLPrimaryKeys));
        // Three names and their lengths, with no column argument. A null pointer is not tested
        // here but packed like any other value, so judging a missing table name is left to the
        // task's side.
        return RunCatalogExport<SQLPrimaryKeysTask<false>>(OVRIN_EXPORT_NAME(SQLPrimaryKeys), StatementHandle,
                                                           CatalogName, NameLength1, SchemaName, NameLength2, TableName,
                                                           NameLength3);
    }

    SQLRETURN SQL_API SQLPrimaryKeysW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
                                      SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* TableName,
                                      SQLSMALLINT NameLength3)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLPrimaryKeysW));
        // Takes the wide task, and the SQLWCHAR pointers go in without conversion. The order is
        // the same as in the ANSI form: catalog, schema, table, each followed by its length.
        return RunCatalogExport<SQLPrimaryKeysTask<true>>(OVRIN_EXPORT_NAME(SQLPrimaryKeysW), StatementHandle,
                                                          CatalogName, NameLength1, SchemaName, NameLength2, TableName,
                                                          NameLength3);
    }

    SQLRETURN SQL_API SQLProcedureColumns(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1,
                                          SQLCHAR* SchemaName, SQLSMALLINT NameLength2, SQLCHAR* ProcName,
                                          SQLSMALLINT NameLength3, SQLCHAR* ColumnName, SQLSMALLINT NameLength4)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLProcedureColumns));
        // The third pair names the procedure where SQLColumns has the table, and the fourth names
        // the column. The types are identical to those of SQLColumns, so the task type is what
        // sets the two requests apart.
        return RunCatalogExport<SQLProcedureColumnsTask<false>>(OVRIN_EXPORT_NAME(SQLProcedureColumns), StatementHandle,
                                                                CatalogName, NameLength1, SchemaName, NameLength2,
                                                                ProcName, NameLength3, ColumnName, NameLength4);
    }

    SQLRETURN SQL_API SQLProcedureColumnsW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
                                           SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* ProcName,
                                           SQLSMALLINT NameLength3, SQLWCHAR* ColumnName, SQLSMALLINT NameLength4)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLProcedureColumnsW));
        // The name for the dispatcher and the task type are written separately, and this call does
        // not check one against the other. When copying an export, change the gate's name, the
        // dispatcher's name and the task together.
        return RunCatalogExport<SQLProcedureColumnsTask<true>>(OVRIN_EXPORT_NAME(SQLProcedureColumnsW), StatementHandle,
                                                               CatalogName, NameLength1, SchemaName, NameLength2,
                                                               ProcName, NameLength3, ColumnName, NameLength4);
    }

    SQLRETURN SQL_API SQLProcedures(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1,
                                    SQLCHAR* SchemaName, SQLSMALLINT NameLength2, SQLCHAR* ProcName,
                                    SQLSMALLINT NameLength3)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLProcedures));
        // Three pairs, ending with the procedure name. An empty string and a null pointer remain
        // distinct in the parameters: the first is a valid pointer with length 0 or SQL_NTS, the
        // second a null pointer.
        return RunCatalogExport<SQLProceduresTask<false>>(OVRIN_EXPORT_NAME(SQLProcedures), StatementHandle,
                                                          CatalogName, NameLength1, SchemaName, NameLength2, ProcName,
                                                          NameLength3);
    }

    SQLRETURN SQL_API SQLProceduresW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
                                     SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* ProcName,
                                     SQLSMALLINT NameLength3)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLProceduresW));
        // Wide twin of SQLProcedures: the width is fixed at compile time by the template argument,
        // so no test of the string type is made when the export is called.
        return RunCatalogExport<SQLProceduresTask<true>>(OVRIN_EXPORT_NAME(SQLProceduresW), StatementHandle,
                                                         CatalogName, NameLength1, SchemaName, NameLength2, ProcName,
                                                         NameLength3);
    }

    SQLRETURN SQL_API SQLSpecialColumns(SQLHSTMT StatementHandle, SQLUSMALLINT IdentifierType, SQLCHAR* CatalogName,
                                        SQLSMALLINT NameLength1, SQLCHAR* SchemaName, SQLSMALLINT NameLength2,
                                        SQLCHAR* TableName, SQLSMALLINT NameLength3, SQLUSMALLINT Scope,
                                        SQLUSMALLINT Nullable)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSpecialColumns));
        // The numeric arguments stand on both sides of the names: IdentifierType comes first,
        // Scope and Nullable last. All three are SQLUSMALLINT, so exchanging two of them would
        // compile without a message and change the request.
        return RunCatalogExport<SQLSpecialColumnsTask<false>>(OVRIN_EXPORT_NAME(SQLSpecialColumns), StatementHandle,
                                                              IdentifierType, CatalogName, NameLength1, SchemaName,
                                                              NameLength2, TableName, NameLength3, Scope, Nullable);
    }

    SQLRETURN SQL_API SQLSpecialColumnsW(SQLHSTMT StatementHandle, SQLUSMALLINT IdentifierType, SQLWCHAR* CatalogName,
                                         SQLSMALLINT NameLength1, SQLWCHAR* SchemaName, SQLSMALLINT NameLength2,
                                         SQLWCHAR* TableName, SQLSMALLINT NameLength3, SQLUSMALLINT Scope,
                                         SQLUSMALLINT Nullable)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSpecialColumnsW));
        // The three numbers are the same type in both widths and keep their places, the identifier
        // type ahead of the names and the other two behind them. Their values are not checked
        // against the ODBC constants before the dispatch.
        return RunCatalogExport<SQLSpecialColumnsTask<true>>(OVRIN_EXPORT_NAME(SQLSpecialColumnsW), StatementHandle,
                                                             IdentifierType, CatalogName, NameLength1, SchemaName,
                                                             NameLength2, TableName, NameLength3, Scope, Nullable);
    }

    SQLRETURN SQL_API SQLStatistics(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1,
                                    SQLCHAR* SchemaName, SQLSMALLINT NameLength2, SQLCHAR* TableName,
                                    SQLSMALLINT NameLength3, SQLUSMALLINT Unique, SQLUSMALLINT Reserved)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLStatistics));
        // Unique and Reserved follow the names and share one type, so their order matters. Neither
        // is range-checked here; a value ODBC does not define is packed and dispatched like a
        // valid one.
        return RunCatalogExport<SQLStatisticsTask<false>>(OVRIN_EXPORT_NAME(SQLStatistics), StatementHandle,
                                                          CatalogName, NameLength1, SchemaName, NameLength2, TableName,
                                                          NameLength3, Unique, Reserved);
    }

    SQLRETURN SQL_API SQLStatisticsW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
                                     SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* TableName,
                                     SQLSMALLINT NameLength3, SQLUSMALLINT Unique, SQLUSMALLINT Reserved)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLStatisticsW));
        // The eight values after the statement handle go in the order of the ODBC prototype: three
        // wide names with their lengths, then the two numbers. C linkage checks that prototype
        // against the headers, but not the order used in this call.
        return RunCatalogExport<SQLStatisticsTask<true>>(OVRIN_EXPORT_NAME(SQLStatisticsW), StatementHandle,
                                                         CatalogName, NameLength1, SchemaName, NameLength2, TableName,
                                                         NameLength3, Unique, Reserved);
    }

    SQLRETURN SQL_API SQLTablePrivileges(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1,
                                         SQLCHAR* SchemaName, SQLSMALLINT NameLength2, SQLCHAR* TableName,
                                         SQLSMALLINT NameLength3)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLTablePrivileges));
        // This list is one pair shorter than that of SQLColumnPrivileges: it ends with the table,
        // as privileges are asked for whole tables. The argument types equal those of
        // SQLPrimaryKeys, so only the task type tells the requests apart.
        return RunCatalogExport<SQLTablePrivilegesTask<false>>(OVRIN_EXPORT_NAME(SQLTablePrivileges), StatementHandle,
                                                               CatalogName, NameLength1, SchemaName, NameLength2,
                                                               TableName, NameLength3);
    }

    SQLRETURN SQL_API SQLTablePrivilegesW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
                                          SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* TableName,
                                          SQLSMALLINT NameLength3)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLTablePrivilegesW));
        // The wide pointers remain the application's memory; this layer neither copies nor frees
        // them, and the parameters object that holds them is a local of RunCatalogExport.
        return RunCatalogExport<SQLTablePrivilegesTask<true>>(OVRIN_EXPORT_NAME(SQLTablePrivilegesW), StatementHandle,
                                                              CatalogName, NameLength1, SchemaName, NameLength2,
                                                              TableName, NameLength3);
    }

    SQLRETURN SQL_API SQLTables(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1,
                                SQLCHAR* SchemaName, SQLSMALLINT NameLength2, SQLCHAR* TableName,
                                SQLSMALLINT NameLength3, SQLCHAR* TableType, SQLSMALLINT NameLength4)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLTables));
        // The fourth pair is the table type, not a column name. It is one string that may list
        // several types, such as "TABLE,VIEW" with length 10; it is passed on whole, with no
        // splitting at the comma here.
        return RunCatalogExport<SQLTablesTask<false>>(OVRIN_EXPORT_NAME(SQLTables), StatementHandle, CatalogName,
                                                      NameLength1, SchemaName, NameLength2, TableName, NameLength3,
                                                      TableType, NameLength4);
    }

    SQLRETURN SQL_API SQLTablesW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
                                 SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* TableName,
                                 SQLSMALLINT NameLength3, SQLWCHAR* TableType, SQLSMALLINT NameLength4)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLTablesW));
        // The type list is wide like the names, and its length counts characters: "TABLE,VIEW" is
        // again 10. As in the other wide exports, the result of the dispatcher is returned to the
        // application unchanged.
        return RunCatalogExport<SQLTablesTask<true>>(OVRIN_EXPORT_NAME(SQLTablesW), StatementHandle, CatalogName,
                                                     NameLength1, SchemaName, NameLength2, TableName, NameLength3,
                                                     TableType, NameLength4);
    }

} // extern "C"
#pragma GCC visibility pop
