/* The data-file client's catalog commands of keys and procedures: SQLPrimaryKeys, SQLForeignKeys, SQLProcedures. */
#include "Client.h"

/* primarykeys <catalog> <schema> <table> */
static void cmd_primarykeys(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    /* Each name is passed as null-terminated; a NULL token becomes a null pointer, which is
       different from an empty name. */
    result->rc = odbc.SQLPrimaryKeys(s->stmt, catalog_token(tokens, 1), SQL_NTS, catalog_token(tokens, 2), SQL_NTS,
                                     catalog_token(tokens, 3), SQL_NTS);
}

/* foreignkeys <primary catalog> <primary schema> <primary table> <foreign catalog> <foreign schema> <foreign table> */
static void cmd_foreignkeys(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    /* Tokens 1 to 3 name the table with the primary key, 4 to 6 the one with the foreign key. With
       only the first table given, the result lists the foreign keys that refer to it; with only
       the second, that table's own foreign keys. */
    result->rc = odbc.SQLForeignKeys(s->stmt, catalog_token(tokens, 1), SQL_NTS, catalog_token(tokens, 2), SQL_NTS,
                                     catalog_token(tokens, 3), SQL_NTS, catalog_token(tokens, 4), SQL_NTS,
                                     catalog_token(tokens, 5), SQL_NTS, catalog_token(tokens, 6), SQL_NTS);
}

/* procedures <catalog> <schema> <procedure> */
static void cmd_procedures(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                           struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    result->rc = odbc.SQLProcedures(s->stmt, catalog_token(tokens, 1), SQL_NTS, catalog_token(tokens, 2), SQL_NTS,
                                    catalog_token(tokens, 3), SQL_NTS);
}

/* Each number is the highest token index its function reads plus one, as the command name is token
   0: foreignkeys reads up to tokens[6], hence 7. Adding an argument means raising it. */
static const struct Command KEY_COMMANDS[] = {
    {"primarykeys", cmd_primarykeys, 4},
    {"foreignkeys", cmd_foreignkeys, 7},
    {"procedures", cmd_procedures, 4},
};

CommandFunction* find_key_command(const char* name, int* min_tokens)
{
    /* The count comes from the array itself, so a new row needs no change here. */
    return find_in_commands(KEY_COMMANDS, sizeof(KEY_COMMANDS) / sizeof(KEY_COMMANDS[0]), name, min_tokens);
}
