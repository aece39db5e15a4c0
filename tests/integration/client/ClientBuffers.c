/* The client's text-output calls with a buffer of a length the data file chooses: the same call at every legal
   length must succeed, holding the whole text when it fits and a cut, terminated one (01004) when it does not. */
#include "Client.h"

#include <stdlib.h>
#include <string.h>

/* Bytes past the application's buffer that no call may write. */
enum
{
    GUARD_BYTES = 16,
    GUARD_BYTE = 0xA5
};

/* The calls buffer can make; the buffer length counts bytes or characters as the ODBC function's does. */
enum BufferFunction
{
    DRIVER_CONNECT,
    DESCRIBE_COL,
    COL_ATTRIBUTE,
    GET_INFO,
    GET_DIAG_REC,
    GET_CURSOR_NAME,
    NATIVE_SQL,
    GET_CONNECT_ATTR
};

static const struct
{
    const char* name;
    enum BufferFunction function;
    int wide;
    int in_bytes;  /* the buffer length counts bytes (else characters: SQLWCHAR units in the wide function) */
    int wide_32;   /* the buffer length is 32-bit */
    int arguments; /* tokens after the length */
} BUFFER_FUNCTIONS[] = {
    {"driverconnect", DRIVER_CONNECT, 0, 1, 0, 0},
    {"driverconnectw", DRIVER_CONNECT, 1, 0, 0, 0},
    {"describe", DESCRIBE_COL, 0, 1, 0, 1},
    {"describew", DESCRIBE_COL, 1, 0, 0, 1},
    {"colattr", COL_ATTRIBUTE, 0, 1, 0, 1},
    {"colattrw", COL_ATTRIBUTE, 1, 1, 0, 1},
    {"getinfo", GET_INFO, 0, 1, 0, 1},
    {"getinfow", GET_INFO, 1, 1, 0, 1},
    {"diagrec", GET_DIAG_REC, 0, 1, 0, 0},
    {"diagrecw", GET_DIAG_REC, 1, 0, 0, 0},
    {"cursorname", GET_CURSOR_NAME, 0, 1, 0, 0},
    {"cursornamew", GET_CURSOR_NAME, 1, 0, 0, 0},
    {"nativesql", NATIVE_SQL, 0, 1, 1, 0},
    {"nativesqlw", NATIVE_SQL, 1, 0, 1, 0},
    {"connattr", GET_CONNECT_ATTR, 0, 1, 1, 1},
    {"connattrw", GET_CONNECT_ATTR, 1, 1, 1, 1},
};

/* buffer <function> <length> [<argument>] [dbc]: the function's text output into a buffer of that length (bytes, or
   SQLWCHAR units where the wide function counts characters), with guard bytes behind it. Arguments: describe(w)
   and colattr(w) a column number (colattr reads SQL_DESC_LABEL), getinfo(w) an information type number, connattr(w)
   the number of a text connection attribute (SQLGetConnectAttr(W), 32-bit lengths in bytes); diagrec(w)
   reads record 1 of the statement, or of the connection with "dbc"; nativesql(w) translates the rest of the line;
   driverconnect(w) connects the session with the command line's connection string (its completed string is
   printed: give the password in the data source, not on the command line). Prints "text"/<length> (the text the
   buffer holds up to its terminator, the length as the function reported it), for diagrec(w) after the record's
   SQLSTATE and native code; then "unterminated" when a delivering call left no terminator in the buffer and
   "overrun" when a call wrote past it. A negative length is passed as it is, with a buffer of no bytes: anything
   written into it is an overrun. */
static void cmd_buffer(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                       struct CommandResult* result)
{
    size_t f = 0;
    while (f < sizeof(BUFFER_FUNCTIONS) / sizeof(BUFFER_FUNCTIONS[0]) && strcmp(BUFFER_FUNCTIONS[f].name, tokens[1]))
    {
        ++f;
    }
    char* end = NULL;
    const long long length = strtoll(tokens[2], &end, 10);
    if (f == sizeof(BUFFER_FUNCTIONS) / sizeof(BUFFER_FUNCTIONS[0]) || end == tokens[2] || *end ||
        length < (BUFFER_FUNCTIONS[f].wide_32 ? -2147483647LL - 1 : -32768LL) ||
        length > (BUFFER_FUNCTIONS[f].wide_32 ? 2147483647LL : 32767LL) || count < 3 + BUFFER_FUNCTIONS[f].arguments)
    {
        FAIL("buffer %s %s", tokens[1], tokens[2]);
    }
    const int wide = BUFFER_FUNCTIONS[f].wide;
    const size_t unit = wide ? sizeof(SQLWCHAR) : 1;
    const size_t bytes = length < 0 ? 0 : BUFFER_FUNCTIONS[f].in_bytes ? (size_t)length : (size_t)length * unit;
    unsigned char* buffer = malloc(bytes + GUARD_BYTES);
    memset(buffer, GUARD_BYTE, bytes + GUARD_BYTES);
    SQLSMALLINT small = (SQLSMALLINT)length, small_length = -1;
    SQLINTEGER reported = -1;
    SQLCHAR state[6] = {0};
    SQLWCHAR wide_state[6] = {0};
    SQLINTEGER native = 0;
    const char* argument = count > 3 ? tokens[3] : "";
    switch (BUFFER_FUNCTIONS[f].function)
    {
    case DRIVER_CONNECT:
        use_dbc(s, result);
        if (wide)
        {
            SQLWCHAR* text = utf8_to_wide(s->base_connection, strlen(s->base_connection), NULL);
            result->rc = odbc.SQLDriverConnectW(s->dbc, NULL, text, SQL_NTS, (SQLWCHAR*)buffer, small, &small_length,
                                                SQL_DRIVER_NOPROMPT);
            free(text);
        }
        else
        {
            result->rc = odbc.SQLDriverConnect(s->dbc, NULL, (SQLCHAR*)s->base_connection, SQL_NTS, buffer, small,
                                               &small_length, SQL_DRIVER_NOPROMPT);
        }
        break;
    case DESCRIBE_COL:
    {
        SQLSMALLINT type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        result->rc = wide ? odbc.SQLDescribeColW(s->stmt, (SQLUSMALLINT)atoi(argument), (SQLWCHAR*)buffer, small,
                                                 &small_length, &type, &size, &digits, &nullable)
                          : odbc.SQLDescribeCol(s->stmt, (SQLUSMALLINT)atoi(argument), buffer, small, &small_length,
                                                &type, &size, &digits, &nullable);
        break;
    }
    case COL_ATTRIBUTE:
        result->rc = wide ? odbc.SQLColAttributeW(s->stmt, (SQLUSMALLINT)atoi(argument), SQL_DESC_LABEL, buffer, small,
                                                  &small_length, NULL)
                          : odbc.SQLColAttribute(s->stmt, (SQLUSMALLINT)atoi(argument), SQL_DESC_LABEL, buffer, small,
                                                 &small_length, NULL);
        break;
    case GET_INFO:
        use_dbc(s, result);
        result->rc = wide ? odbc.SQLGetInfoW(s->dbc, (SQLUSMALLINT)atoi(argument), buffer, small, &small_length)
                          : odbc.SQLGetInfo(s->dbc, (SQLUSMALLINT)atoi(argument), buffer, small, &small_length);
        break;
    case GET_DIAG_REC:
        if (strcmp(argument, "dbc") == 0)
        {
            use_dbc(s, result);
        }
        result->rc = wide ? odbc.SQLGetDiagRecW(result->handle_type, result->handle, 1, wide_state, &native,
                                                (SQLWCHAR*)buffer, small, &small_length)
                          : odbc.SQLGetDiagRec(result->handle_type, result->handle, 1, state, &native, buffer, small,
                                               &small_length);
        break;
    case GET_CURSOR_NAME:
        result->rc = wide ? odbc.SQLGetCursorNameW(s->stmt, (SQLWCHAR*)buffer, small, &small_length)
                          : odbc.SQLGetCursorName(s->stmt, buffer, small, &small_length);
        break;
    case NATIVE_SQL:
    {
        /* The statement text: the rest of the line after the function and the length. */
        const char* text = rest + strcspn(rest, " \t");
        text += strspn(text, " \t");
        text += strcspn(text, " \t");
        text += strspn(text, " \t");
        use_dbc(s, result);
        if (wide)
        {
            SQLWCHAR* wide_text = utf8_to_wide(text, strlen(text), NULL);
            result->rc =
                odbc.SQLNativeSqlW(s->dbc, wide_text, SQL_NTS, (SQLWCHAR*)buffer, (SQLINTEGER)length, &reported);
            free(wide_text);
        }
        else
        {
            result->rc = odbc.SQLNativeSql(s->dbc, (SQLCHAR*)text, SQL_NTS, buffer, (SQLINTEGER)length, &reported);
        }
        break;
    }
    case GET_CONNECT_ATTR:
        use_dbc(s, result);
        result->rc = wide ? odbc.SQLGetConnectAttrW(s->dbc, atoi(argument), buffer, (SQLINTEGER)length, &reported)
                          : odbc.SQLGetConnectAttr(s->dbc, atoi(argument), buffer, (SQLINTEGER)length, &reported);
        break;
    }
    if (!BUFFER_FUNCTIONS[f].wide_32)
    {
        reported = small_length;
    }
    if (succeeded(result->rc))
    {
        /* The text up to its terminator, in whole units of the buffer. */
        size_t held = 0;
        const size_t units = bytes / unit;
        while (held < units && memcmp(buffer + held * unit, "\0\0\0\0", unit) != 0)
        {
            ++held;
        }
        if (BUFFER_FUNCTIONS[f].function == GET_DIAG_REC)
        {
            struct Text state_text = {0};
            if (wide)
            {
                wide_to_utf8(wide_state, 5, &state_text);
            }
            text_printf(out, "%.5s %d ", wide ? (state_text.data ? state_text.data : "") : (const char*)state,
                        (int)native);
            free(state_text.data);
        }
        struct Text utf8 = {0};
        if (wide)
        {
            wide_to_utf8((const SQLWCHAR*)buffer, held, &utf8);
        }
        else
        {
            text_append(&utf8, (const char*)buffer, held);
        }
        format_quoted(utf8.data ? utf8.data : "", utf8.length, out);
        text_printf(out, "/%d\n", (int)reported);
        free(utf8.data);
        if (units > 0 && held == units)
        {
            text_printf(out, "unterminated\n");
        }
    }
    for (size_t i = bytes; i < bytes + GUARD_BYTES; ++i)
    {
        if (buffer[i] != GUARD_BYTE)
        {
            text_printf(out, "overrun\n");
            break;
        }
    }
    free(buffer);
}

CommandFunction* find_buffer_command(const char* name, int* min_tokens)
{
    if (strcmp(name, "buffer") != 0)
    {
        return NULL;
    }
    *min_tokens = 3;
    return cmd_buffer;
}
