/* The data-file client's catalog commands of keys and procedures: SQLPrimaryKeys, SQLForeignKeys, SQLProcedures. */
#include "Client.h"

#include <string.h>

/* A token as a catalog argument: NULL is a null pointer. */
static SQLCHAR* argument(char** tokens, int i)
{
    return strcmp(tokens[i], "NULL") == 0 ? NULL : (SQLCHAR*)tokens[i];
}

/* primarykeys <catalog> <schema> <table> */
static void cmd_primarykeys(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    result->rc = odbc.SQLPrimaryKeys(s->stmt, argument(tokens, 1), SQL_NTS, argument(tokens, 2), SQL_NTS,
                                     argument(tokens, 3), SQL_NTS);
}

/* foreignkeys <primary catalog> <primary schema> <primary table> <foreign catalog> <foreign schema> <foreign table> */
static void cmd_foreignkeys(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    result->rc = odbc.SQLForeignKeys(s->stmt, argument(tokens, 1), SQL_NTS, argument(tokens, 2), SQL_NTS,
                                     argument(tokens, 3), SQL_NTS, argument(tokens, 4), SQL_NTS, argument(tokens, 5),
                                     SQL_NTS, argument(tokens, 6), SQL_NTS);
}

/* procedures <catalog> <schema> <procedure> */
static void cmd_procedures(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                           struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    result->rc = odbc.SQLProcedures(s->stmt, argument(tokens, 1), SQL_NTS, argument(tokens, 2), SQL_NTS,
                                    argument(tokens, 3), SQL_NTS);
}

static const struct Command KEY_COMMANDS[] = {
    {"primarykeys", cmd_primarykeys, 4},
    {"foreignkeys", cmd_foreignkeys, 7},
    {"procedures", cmd_procedures, 4},
};

CommandFunction* find_key_command(const char* name, int* min_tokens)
{
    return find_in_commands(KEY_COMMANDS, sizeof(KEY_COMMANDS) / sizeof(KEY_COMMANDS[0]), name, min_tokens);
}
