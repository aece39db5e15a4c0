/* The data-file client's catalog commands beyond SQLTables and SQLColumns, and the choice of the ODBC version the
   session's environment declares. */
#include "Client.h"

#include <stdlib.h>
#include <string.h>

/* Runs catalog commands as ODBC calls on the session's handles and leaves each return code in the
   result. The table near the end ties command names to their functions, and find_catalog_command
   searches it. The privilege and type commands work on the session's statement, while odbcversion
   is refused once a statement exists. This helper has external linkage because the key commands
   pass their names through it too. */
SQLCHAR* catalog_token(char** tokens, int i)
{
    /* The match is exact, so `null` stays an ordinary name. Other tokens are returned uncopied and
       live only as long as the token array's strings. */
    return strcmp(tokens[i], "NULL") == 0 ? NULL : (SQLCHAR*)tokens[i];
}

/* tableprivileges <catalog> <schema> <table> */
static void cmd_tableprivileges(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                                struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    result->rc = odbc.SQLTablePrivileges(s->stmt, catalog_token(tokens, 1), SQL_NTS, catalog_token(tokens, 2), SQL_NTS,
                                         catalog_token(tokens, 3), SQL_NTS);
}

/* columnprivileges <catalog> <schema> <table> <column> */
static void cmd_columnprivileges(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                                 struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    result->rc = odbc.SQLColumnPrivileges(s->stmt, catalog_token(tokens, 1), SQL_NTS, catalog_token(tokens, 2), SQL_NTS,
                                          catalog_token(tokens, 3), SQL_NTS, catalog_token(tokens, 4), SQL_NTS);
}

/* typeinfo ALL|<SQL type name>|<number> */
static void cmd_typeinfo(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    SQLSMALLINT type = SQL_ALL_TYPES;
    char* end = NULL;
    /* end tells a whole number from a name: `-5` is read to its end and taken as a number, while
       `5x` stops at the x and goes to the name lookup. */
    long number = strtol(tokens[1], &end, 10);
    if (strcmp(tokens[1], "ALL") == 0)
    {
        type = SQL_ALL_TYPES;
    }
    else if (end != tokens[1] && *end == '\0')
    {
        type = (SQLSMALLINT)number;
    }
    else if (sql_type_from_name(tokens[1], &type) != 0)
    {
        FAIL("no SQL type %s", tokens[1]);
    }
    result->rc = odbc.SQLGetTypeInfo(s->stmt, type);
}

/* odbcversion 2|3: the environment declares that version; only before the connection is made (the connection
   handle is made anew). */
static void cmd_odbcversion(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    SQLULEN version = strcmp(tokens[1], "2") == 0 ? SQL_OV_ODBC2 : strcmp(tokens[1], "3") == 0 ? SQL_OV_ODBC3 : 0;
    if (version == 0)
    {
        FAIL("odbcversion takes 2 or 3");
    }
    if (s->stmt)
    {
        FAIL("odbcversion comes before the connection");
    }
    /* A driver manager refuses to change the version while the environment has a connection
       handle, so the handle goes first. */
    odbc.SQLFreeHandle(SQL_HANDLE_DBC, s->dbc);
    /* Cleared so that the session holds no freed handle if setting the version fails. */
    s->dbc = SQL_NULL_HDBC;
    /* Failures of both calls below leave their records on the environment. */
    result->handle_type = SQL_HANDLE_ENV;
    result->handle = s->env;
    result->rc = odbc.SQLSetEnvAttr(s->env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)version, 0);
    if (succeeded(result->rc))
    {
        result->rc = odbc.SQLAllocHandle(SQL_HANDLE_DBC, s->env, &s->dbc);
    }
}

/* The number counts the command's own name: typeinfo reads tokens[1], hence 2. */
static const struct Command CATALOG_COMMANDS[] = {
    {"tableprivileges", cmd_tableprivileges, 4},
    {"columnprivileges", cmd_columnprivileges, 5},
    {"typeinfo", cmd_typeinfo, 2},
    {"odbcversion", cmd_odbcversion, 2},
};

CommandFunction* find_catalog_command(const char* name, int* min_tokens)
{
    return find_in_commands(CATALOG_COMMANDS, sizeof(CATALOG_COMMANDS) / sizeof(CATALOG_COMMANDS[0]), name, min_tokens);
}
