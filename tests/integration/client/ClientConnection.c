/* The client's commands for connections (by connection string or by data source, in both widths), information,
   connection and statement attributes, transactions and native SQL. */
#include "Client.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

/* Named integer constants of the data files: information types, attributes and their values. */
struct Constant
{
    /* The ODBC constant's name without its SQL_ or SQL_ATTR_ prefix; find_constant matches it
       exactly, letter case included. */
    const char* name;
    SQLINTEGER value;
    /* In ATTRIBUTES the kind is 's' for text or 0 for an integer; the width of an integer then
       follows from the handle it is read from (see get_attribute). */
    char kind; /* information types: 's' text, 'h' 16-bit, 'i' 32-bit */
};

/* The kind has to agree with what the driver writes for the type: get_info uses it to choose
   between a counted text and a copy of two or four bytes. */
static const struct Constant INFO_TYPES[] = {
    {"DRIVER_NAME", SQL_DRIVER_NAME, 's'},
    {"DRIVER_ODBC_VER", SQL_DRIVER_ODBC_VER, 's'},
    {"DATA_SOURCE_NAME", SQL_DATA_SOURCE_NAME, 's'},
    {"USER_NAME", SQL_USER_NAME, 's'},
    {"DBMS_NAME", SQL_DBMS_NAME, 's'},
    {"TXN_CAPABLE", SQL_TXN_CAPABLE, 'h'},
    {"CURSOR_COMMIT_BEHAVIOR", SQL_CURSOR_COMMIT_BEHAVIOR, 'h'},
    {"CURSOR_ROLLBACK_BEHAVIOR", SQL_CURSOR_ROLLBACK_BEHAVIOR, 'h'},
    {"ASYNC_MODE", SQL_ASYNC_MODE, 'i'},
    {"GETDATA_EXTENSIONS", SQL_GETDATA_EXTENSIONS, 'i'},
    {"MAX_CONCURRENT_ACTIVITIES", SQL_MAX_CONCURRENT_ACTIVITIES, 'h'},
    {"CATALOG_NAME_SEPARATOR", SQL_CATALOG_NAME_SEPARATOR, 's'},
    {"IDENTIFIER_QUOTE_CHAR", SQL_IDENTIFIER_QUOTE_CHAR, 's'},
    {"DBMS_VER", SQL_DBMS_VER, 's'},
    {"SERVER_NAME", SQL_SERVER_NAME, 's'},
    {"DATABASE_NAME", SQL_DATABASE_NAME, 's'},
    {"DATA_SOURCE_READ_ONLY", SQL_DATA_SOURCE_READ_ONLY, 's'},
    {"SPECIAL_CHARACTERS", SQL_SPECIAL_CHARACTERS, 's'},
    {"PROCEDURE_TERM", SQL_PROCEDURE_TERM, 's'},
    {"MAX_ASYNC_CONCURRENT_STATEMENTS", SQL_MAX_ASYNC_CONCURRENT_STATEMENTS, 'i'},
    {"CONVERT_CHAR", SQL_CONVERT_CHAR, 'i'},
    {"CONVERT_VARCHAR", SQL_CONVERT_VARCHAR, 'i'},
    {"CONVERT_LONGVARCHAR", SQL_CONVERT_LONGVARCHAR, 'i'},
    {"CONVERT_WCHAR", SQL_CONVERT_WCHAR, 'i'},
    {"CONVERT_WVARCHAR", SQL_CONVERT_WVARCHAR, 'i'},
    {"CONVERT_WLONGVARCHAR", SQL_CONVERT_WLONGVARCHAR, 'i'},
    {"CONVERT_INTEGER", SQL_CONVERT_INTEGER, 'i'},
};

/* Connection and statement attributes share this table; the command, not the entry, decides which
   handle and which ODBC function are used. */
static const struct Constant ATTRIBUTES[] = {
    {"ASYNC_ENABLE", SQL_ATTR_ASYNC_ENABLE, 0},
    {"ROW_ARRAY_SIZE", SQL_ATTR_ROW_ARRAY_SIZE, 0},
    {"PARAMSET_SIZE", SQL_ATTR_PARAMSET_SIZE, 0},
    {"MAX_ROWS", SQL_ATTR_MAX_ROWS, 0},
    {"QUERY_TIMEOUT", SQL_ATTR_QUERY_TIMEOUT, 0},
    {"CURSOR_TYPE", SQL_ATTR_CURSOR_TYPE, 0},
    {"CURSOR_SCROLLABLE", SQL_ATTR_CURSOR_SCROLLABLE, 0},
    {"CURSOR_SENSITIVITY", SQL_ATTR_CURSOR_SENSITIVITY, 0},
    {"ROW_NUMBER", SQL_ATTR_ROW_NUMBER, 0},
    {"METADATA_ID", SQL_ATTR_METADATA_ID, 0},
    {"AUTOCOMMIT", SQL_ATTR_AUTOCOMMIT, 0},
    {"ACCESS_MODE", SQL_ATTR_ACCESS_MODE, 0},
    {"CONNECTION_TIMEOUT", SQL_ATTR_CONNECTION_TIMEOUT, 0},
    {"LOGIN_TIMEOUT", SQL_ATTR_LOGIN_TIMEOUT, 0},
    {"TXN_ISOLATION", SQL_ATTR_TXN_ISOLATION, 0},
    {"CURRENT_CATALOG", SQL_ATTR_CURRENT_CATALOG, 's'},
    {"CONCURRENCY", SQL_ATTR_CONCURRENCY, 0},
    {"RETRIEVE_DATA", SQL_ATTR_RETRIEVE_DATA, 0},
    {"AUTO_IPD", SQL_ATTR_AUTO_IPD, 0},
    {"ENABLE_AUTO_IPD", SQL_ATTR_ENABLE_AUTO_IPD, 0},
    {"RESET_CONNECTION", SQL_ATTR_RESET_CONNECTION, 0},
};

/* The first entry of that name, or NULL. The result points into the table, so it stays valid as
   long as the table does. */
static const struct Constant* find_constant(const struct Constant* table, size_t count, const char* name)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (strcmp(table[i].name, name) == 0)
        {
            return &table[i];
        }
    }
    return NULL;
}
/* The table must be the array itself: with a pointer, sizeof would give the pointer's size and so
   a wrong count. */
#define FIND(table, name) find_constant(table, sizeof(table) / sizeof(table[0]), name)

/* Makes the connection the handle that the result speaks for. The commands that work on a
   statement don't call this and leave both fields as they were. */
void use_dbc(struct Session* s, struct CommandResult* result)
{
    result->handle_type = SQL_HANDLE_DBC;
    result->handle = s->dbc;
}

/* The length of the connection-string key at pair (up to its '='), and the end of the pair (its ';' or the end of
   the text); a value in braces may hold ';'. */
static size_t pair_end(const char* pair, size_t* key_length)
{
    size_t i = 0;
    /* Stopping at ';' as well keeps a pair without '=' from taking its key out of the next pair;
       its key is then the whole pair. */
    while (pair[i] && pair[i] != '=' && pair[i] != ';')
    {
        ++i;
    }
    *key_length = i;
    /* The scan goes on from the '=', so the returned end counts from the start of the pair:
       "DSN=a;UID=b" gives key length 3 and end 5. */
    int braced = 0;
    for (; pair[i] && (braced || pair[i] != ';'); ++i)
    {
        /* A brace opens a quoted value only directly after '='; elsewhere it is an ordinary
           character. In "UID={a;b};X=1" the ';' at 6 is skipped, the '}' at 8 closes, and the end
           is 9. */
        if (pair[i] == '{' && i > 0 && pair[i - 1] == '=')
        {
            braced = 1;
        }
        else if (pair[i] == '}' && braced)
        {
            /* "}}" inside braces stands for one '}' of the value: the second is stepped over and
               the value stays open. A single '}' closes it. */
            braced = pair[i + 1] == '}' ? (++i, 1) : 0;
        }
    }
    /* The ';' itself is not part of the pair. A brace that is never closed takes the pair to the
       end of the text. */
    return i;
}

/* The command line's connection string with the pairs of keys merged in: a pair whose key the string has already
   (compared without regard to case) replaces that pair, the others are appended in their order. */
static char* connection_string(const char* base, const char* keys)
{
    struct Text text = {0};
    text_append(&text, base, strlen(base));
    /* Each pair is merged into the result so far, so the last one wins when keys repeats a key.
       Base "DSN=a;UID=b" with keys "uid=c;PWD=d" becomes "DSN=a;uid=c" and then
       "DSN=a;uid=c;PWD=d". With keys NULL or empty the base is copied unchanged. */
    for (const char* pair = keys; pair && *pair;)
    {
        size_t key_length = 0;
        size_t end = pair_end(pair, &key_length);
        /* (size_t)-1 marks "not found", because 0 is a real position: that of the first pair. */
        size_t at = 0, found = (size_t)-1, found_end = 0;
        while (at < text.length && found == (size_t)-1)
        {
            size_t base_key = 0;
            size_t base_end = at + pair_end(text.data + at, &base_key);
            /* Requiring a key of at least one character keeps an empty pair from replacing an
               empty pair of the base, such as the one between two semicolons. */
            if (key_length && base_key == key_length && strncasecmp(text.data + at, pair, key_length) == 0)
            {
                found = at;
                found_end = base_end;
            }
            /* Steps over the ';' only if there is one, so that at ends exactly at text.length and
               the loop stops. */
            at = base_end + (base_end < text.length);
        }
        struct Text merged = {0};
        if (found != (size_t)-1)
        {
            /* The new pair takes the old one's place, with the spelling of its key as given in
               keys. Its own ';' is not copied; the separator comes with the tail, which starts at
               found_end. */
            text_append(&merged, text.data, found);
            text_append(&merged, pair, end);
            text_append(&merged, text.data + found_end, text.length - found_end);
        }
        else if (end)
        {
            text_append(&merged, text.data, text.length);
            /* "DSN=a" and "DSN=a;" both get exactly one separator before the appended pair. */
            if (text.length && text.data[text.length - 1] != ';')
            {
                text_append(&merged, ";", 1);
            }
            text_append(&merged, pair, end);
        }
        else
        {
            /* An empty pair changes nothing, but the text is still copied, since the old buffer is
               freed below in every case. */
            text_append(&merged, text.data, text.length);
        }
        free(text.data);
        text = merged;
        /* This moves on even for an empty pair: end is 0 here only when pair starts with ';', and
           that character is then skipped. */
        pair += end + (pair[end] == ';');
    }
    text_append(&text, "", 0); /* allocated and terminated even when empty */
    return text.data;
}

/* connect [<keys>] and connectw: SQLDriverConnect(W) with the command line's connection string and the keys merged
   in (connection_string). */
static void connect_with(struct Session* s, int count, char** tokens, struct CommandResult* result, int wide)
{
    /* Set before the call, so that a failed connect is also reported on the connection. */
    use_dbc(s, result);
    /* Built anew from the command line's string each time, so keys given to an earlier connect
       don't carry over to this one. */
    char* text = connection_string(s->base_connection, count > 1 ? tokens[1] : NULL);
    SQLSMALLINT length = 0;
    if (wide)
    {
        SQLWCHAR* wide_text = utf8_to_wide(text, strlen(text), NULL);
        SQLWCHAR completed[1024];
        /* SQL_DRIVER_NOPROMPT makes the driver connect from the string alone or fail, without a
           dialog. The wide function counts the output buffer in characters, hence 1024 and not
           sizeof. The completed string is not used. */
        result->rc =
            odbc.SQLDriverConnectW(s->dbc, NULL, wide_text, SQL_NTS, completed, 1024, &length, SQL_DRIVER_NOPROMPT);
        free(wide_text);
    }
    else
    {
        SQLCHAR completed[1024];
        result->rc = odbc.SQLDriverConnect(s->dbc, NULL, (SQLCHAR*)text, SQL_NTS, completed, sizeof(completed), &length,
                                           SQL_DRIVER_NOPROMPT);
    }
    /* The session takes over the merged text, whether or not the connect succeeded, and the
       previous one is released. */
    free(s->connection_text);
    s->connection_text = text;
}

static void cmd_connect(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    (void)rest;
    (void)out;
    connect_with(s, count, tokens, result, 0);
}

static void cmd_connectw(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    (void)rest;
    (void)out;
    connect_with(s, count, tokens, result, 1);
}

static void cmd_disconnect(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                           struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    /* SQLDisconnect drops the connection's statements itself, so the session gives up its handles
       first; one kept past that call would dangle. Only the return code of SQLDisconnect is
       reported. */
    if (s->stmt)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_STMT, s->stmt);
        s->stmt = NULL;
    }
    free_parked_statements(s);
    /* The bindings go after the statements, which may still point at the bound buffers until they
       are freed. */
    release_bindings(s);
    s->rowset = 0;
    s->paramset = 0;
    use_dbc(s, result);
    result->rc = odbc.SQLDisconnect(s->dbc);
}

/* getinfo <type> and getinfow <type>: the value, text or number; a type by number answers a 32-bit number. */
static void get_info(struct Session* s, char** tokens, struct Text* out, struct CommandResult* result, int wide)
{
    const struct Constant* info = FIND(INFO_TYPES, tokens[1]);
    /* Stands in for a table entry when the type is given by number. It is local, so info must not
       outlive this function. */
    struct Constant numbered = {tokens[1], 0, 'i'};
    char* end = NULL;
    numbered.value = (SQLINTEGER)strtol(tokens[1], &end, 10);
    /* A table name wins. A number must fill the whole token ("12x" is refused) and fit the 16-bit
       information type that SQLGetInfo takes. */
    if (!info && end != tokens[1] && !*end && numbered.value >= 0 && numbered.value <= 65535)
    {
        info = &numbered;
    }
    if (!info)
    {
        FAIL("information type %s", tokens[1]);
    }
    use_dbc(s, result);
    /* One buffer serves text and numbers. It is zeroed so that, on a little-endian machine, a
       16-bit answer to a type given by number still reads correctly as 32 bits. */
    SQLWCHAR value[512];
    memset(value, 0, sizeof(value));
    SQLSMALLINT length = 0;
    result->rc = wide ? odbc.SQLGetInfoW(s->dbc, (SQLUSMALLINT)info->value, value, sizeof(value), &length)
                      : odbc.SQLGetInfo(s->dbc, (SQLUSMALLINT)info->value, value, sizeof(value), &length);
    if (!succeeded(result->rc))
    {
        return;
    }
    if (info->kind == 's')
    {
        struct Text utf8 = {0};
        if (wide)
        {
            wide_to_utf8(value, (size_t)length / sizeof(SQLWCHAR), &utf8);
        }
        else
        {
            text_append(&utf8, (const char*)value, (size_t)length);
        }
        /* The buffer may never have been allocated for an empty text, so an empty string is passed
           instead of NULL. */
        format_quoted(utf8.data ? utf8.data : "", utf8.length, out);
        /* SQLGetInfoW reports bytes, so the wide length is divided: with two-byte units, "abc" has
           length 6 and prints as "abc"/3. */
        text_printf(out, "/%d\n", wide ? length / WCHAR_SIZE : length);
        free(utf8.data);
    }
    else if (info->kind == 'h')
    {
        SQLUSMALLINT number;
        /* Copied rather than read through a cast pointer, since the buffer is an array of
           SQLWCHAR. */
        memcpy(&number, value, sizeof(number));
        text_printf(out, "%u\n", number);
    }
    else
    {
        SQLUINTEGER number;
        memcpy(&number, value, sizeof(number));
        text_printf(out, "%u\n", (unsigned)number);
    }
}

static void cmd_getinfo(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    (void)count, (void)rest;
    get_info(s, tokens, out, result, 0);
}

static void cmd_getinfow(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    (void)count, (void)rest;
    get_info(s, tokens, out, result, 1);
}

/* An attribute of the data files: a name of ATTRIBUTES, or a number followed by its kind ("text" for a text
   attribute, otherwise an integer one; the kind token is then consumed). */
static int resolve_attribute(char** tokens, int count, int* next, struct Constant* attribute)
{
    /* On success next is the index of the first token after the attribute: 2 for a name or a plain
       number, 3 for a number followed by "text". */
    const struct Constant* named = FIND(ATTRIBUTES, tokens[1]);
    *next = 2;
    if (named)
    {
        *attribute = *named;
        return 0;
    }
    char* end = NULL;
    long number = strtol(tokens[1], &end, 10);
    /* The whole token has to be a decimal number; an unknown name ends here with -1. */
    if (end == tokens[1] || *end)
    {
        return -1;
    }
    attribute->name = tokens[1];
    attribute->value = (SQLINTEGER)number;
    attribute->kind = count > 2 && strcmp(tokens[2], "text") == 0 ? 's' : 0;
    *next += attribute->kind == 's';
    return 0;
}

/* connattr|stmtattr <attribute> <value>: set an integer (or, for text attributes, string) attribute. */
static void set_attribute(struct Session* s, int count, char** tokens, struct Text* out, struct CommandResult* result,
                          int statement)
{
    struct Constant attribute;
    int next = 0;
    /* The command table's minimum of three tokens doesn't guarantee a value: in "connattr 1000
       text" the third token is the kind, next is 3, and the command fails here. */
    if (resolve_attribute(tokens, count, &next, &attribute) != 0 || next >= count)
    {
        FAIL("attribute %s", tokens[1]);
    }
    /* ODBC takes an integer attribute in the pointer argument itself, not through it. Base 0 also
       accepts hexadecimal and octal, so "0x10" sets 16. A text attribute passes the token, ended
       by its terminator (SQL_NTS). */
    SQLPOINTER value =
        attribute.kind == 's' ? (SQLPOINTER)tokens[next] : (SQLPOINTER)(intptr_t)strtoll(tokens[next], NULL, 0);
    SQLINTEGER length = attribute.kind == 's' ? SQL_NTS : 0;
    if (statement)
    {
        result->rc = odbc.SQLSetStmtAttr(s->stmt, attribute.value, value, length);
    }
    else
    {
        use_dbc(s, result);
        result->rc = odbc.SQLSetConnectAttr(s->dbc, attribute.value, value, length);
    }
}

static void cmd_connattr(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    (void)rest;
    set_attribute(s, count, tokens, out, result, 0);
}

static void cmd_stmtattr(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                         struct CommandResult* result)
{
    (void)rest;
    set_attribute(s, count, tokens, out, result, 1);
}

/* Selects the function in get_attribute, and with it the unit of the printed length and the width
   of an integer value. */
enum AttributeHandle
{
    CONNECTION_ATTRIBUTE,
    CONNECTION_ATTRIBUTE_WIDE,
    STATEMENT_ATTRIBUTE
};

/* getconnattr|getconnattrw|getstmtattr <attribute>: an integer attribute's value, or a text attribute's as
   "text"/<length> (bytes, or SQLWCHAR units through the wide function). */
static void get_attribute(struct Session* s, int count, char** tokens, struct Text* out, struct CommandResult* result,
                          enum AttributeHandle handle)
{
    struct Constant attribute;
    int next = 0;
    if (resolve_attribute(tokens, count, &next, &attribute) != 0)
    {
        FAIL("attribute %s", tokens[1]);
    }
    SQLWCHAR value[1024];
    /* An integer is read below at a fixed width; the zeros fill whatever the driver leaves
       unwritten if it stores fewer bytes. */
    memset(value, 0, sizeof(value));
    SQLINTEGER length = 0;
    if (handle == STATEMENT_ATTRIBUTE)
    {
        result->rc = odbc.SQLGetStmtAttr(s->stmt, attribute.value, value, sizeof(value), &length);
    }
    else
    {
        use_dbc(s, result);
        result->rc = handle == CONNECTION_ATTRIBUTE_WIDE
                         ? odbc.SQLGetConnectAttrW(s->dbc, attribute.value, value, sizeof(value), &length)
                         : odbc.SQLGetConnectAttr(s->dbc, attribute.value, value, sizeof(value), &length);
    }
    if (!succeeded(result->rc))
    {
        return;
    }
    if (attribute.kind == 's')
    {
        struct Text utf8 = {0};
        /* The driver reports the full length even when it had to cut the text, so the part read is
           limited to the buffer less one unit. With two-byte units that is 2046 bytes: a length of
           3000 converts 2046 and still prints 3000. A negative length reads nothing. */
        size_t capacity = sizeof(value) - sizeof(SQLWCHAR);
        size_t bytes = length < 0 ? 0 : (size_t)length < capacity ? (size_t)length : capacity;
        if (handle == CONNECTION_ATTRIBUTE_WIDE)
        {
            wide_to_utf8(value, bytes / sizeof(SQLWCHAR), &utf8);
        }
        else
        {
            /* The narrow text also ends at its first zero byte, so a reported length longer than
               the text shows up in the number and not as extra characters. */
            text_append(&utf8, (const char*)value, strnlen((const char*)value, bytes));
        }
        format_quoted(utf8.data ? utf8.data : "", utf8.length, out);
        text_printf(out, "/%d\n", handle == CONNECTION_ATTRIBUTE_WIDE ? (int)length / WCHAR_SIZE : (int)length);
        free(utf8.data);
    }
    else if (handle == STATEMENT_ATTRIBUTE)
    {
        /* ODBC's integer statement attributes are SQLULEN, 64 bits wide on 64-bit platforms, while
           the connection's are read as 32 bits below. */
        SQLULEN number;
        memcpy(&number, value, sizeof(number));
        text_printf(out, "%llu\n", (unsigned long long)number);
    }
    else
    {
        SQLUINTEGER number;
        memcpy(&number, value, sizeof(number));
        text_printf(out, "%u\n", (unsigned)number);
    }
}

static void cmd_getconnattr(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    (void)rest;
    get_attribute(s, count, tokens, out, result, CONNECTION_ATTRIBUTE);
}

static void cmd_getconnattrw(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                             struct CommandResult* result)
{
    (void)rest;
    get_attribute(s, count, tokens, out, result, CONNECTION_ATTRIBUTE_WIDE);
}

static void cmd_getstmtattr(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    (void)rest;
    get_attribute(s, count, tokens, out, result, STATEMENT_ATTRIBUTE);
}

/* functions <id>...: SQLGetFunctions(SQL_API_ODBC3_ALL_FUNCTIONS), printing "<id>=0|1" for each id asked. */
static void cmd_functions(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                          struct CommandResult* result)
{
    (void)rest;
    /* A bitmap with one bit per function id, 16 ids to a word: id 1001 is bit 9 of word 62. One
       call therefore answers for all the ids asked. */
    SQLUSMALLINT bits[SQL_API_ODBC3_ALL_FUNCTIONS_SIZE];
    use_dbc(s, result);
    result->rc = odbc.SQLGetFunctions(s->dbc, SQL_API_ODBC3_ALL_FUNCTIONS, bits);
    if (!succeeded(result->rc))
    {
        return;
    }
    for (int i = 1; i < count; ++i)
    {
        int id = atoi(tokens[i]);
        text_printf(out, "%s%d=%d", i > 1 ? " " : "", id, SQL_FUNC_EXISTS(bits, id) ? 1 : 0);
    }
    text_append(out, "\n", 1);
}

/* endtran COMMIT|ROLLBACK [env]: SQLEndTran on the connection, or on the session's environment (its records are the
   environment's). */
static void cmd_endtran(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    /* Only the exact word COMMIT commits; any other word rolls back. */
    const SQLSMALLINT type = strcmp(tokens[1], "COMMIT") == 0 ? SQL_COMMIT : SQL_ROLLBACK;
    /* On the environment, SQLEndTran applies to all of its open connections, not just this
       session's handle. */
    if (count > 2 && strcmp(tokens[2], "env") == 0)
    {
        result->handle_type = SQL_HANDLE_ENV;
        result->handle = s->env;
        result->rc = odbc.SQLEndTran(SQL_HANDLE_ENV, s->env, type);
        return;
    }
    use_dbc(s, result);
    result->rc = odbc.SQLEndTran(SQL_HANDLE_DBC, s->dbc, type);
}

/* connectdsn <data source> <user> <password> and connectdsnw: SQLConnect(W) (NULL for a null pointer). */
static void connect_dsn(struct Session* s, char** tokens, struct CommandResult* result, int wide)
{
    use_dbc(s, result);
    const char* arguments[3];
    for (int i = 0; i < 3; ++i)
    {
        /* The word NULL gives a null pointer, which lets the data files tell a missing argument
           from an empty one. */
        arguments[i] = strcmp(tokens[i + 1], "NULL") == 0 ? NULL : tokens[i + 1];
    }
    if (!wide)
    {
        result->rc = odbc.SQLConnect(s->dbc, (SQLCHAR*)arguments[0], SQL_NTS, (SQLCHAR*)arguments[1], SQL_NTS,
                                     (SQLCHAR*)arguments[2], SQL_NTS);
        return;
    }
    SQLWCHAR* wide_arguments[3];
    for (int i = 0; i < 3; ++i)
    {
        wide_arguments[i] = arguments[i] ? utf8_to_wide(arguments[i], strlen(arguments[i]), NULL) : NULL;
    }
    result->rc =
        odbc.SQLConnectW(s->dbc, wide_arguments[0], SQL_NTS, wide_arguments[1], SQL_NTS, wide_arguments[2], SQL_NTS);
    /* free accepts NULL, so the arguments given as NULL need no check. */
    for (int i = 0; i < 3; ++i)
    {
        free(wide_arguments[i]);
    }
}

static void cmd_connectdsn(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                           struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    connect_dsn(s, tokens, result, 0);
}

static void cmd_connectdsnw(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                            struct CommandResult* result)
{
    UNUSED_ARGUMENTS;
    connect_dsn(s, tokens, result, 1);
}

/* nativesql|nativesqlw <text to the end of the line>: SQLNativeSql(W), printing "text"/<length> (bytes, or SQLWCHAR
   units). */
void native_sql(struct Session* s, const char* text, size_t bytes, int sized, struct Text* out,
                struct CommandResult* result, int wide)
{
    /* With sized set, the exact length is passed (units when wide, bytes otherwise); without it,
       the driver looks for the terminator. Both commands below pass 0. */
    use_dbc(s, result);
    SQLINTEGER length = 0;
    struct Text utf8 = {0};
    if (wide)
    {
        SQLWCHAR native[4096];
        size_t units = 0;
        SQLWCHAR* wide_text = utf8_to_wide(text, bytes, &units);
        result->rc = odbc.SQLNativeSqlW(s->dbc, wide_text, sized ? (SQLINTEGER)units : SQL_NTS, native, 4096, &length);
        free(wide_text);
        if (succeeded(result->rc))
        {
            /* SQLNativeSqlW counts characters, not bytes, so nothing is divided here. The length
               may exceed the buffer when the text was cut: 5000 converts the 4095 units before the
               terminator. */
            wide_to_utf8(native, length < 0 ? 0 : length < 4095 ? (size_t)length : 4095, &utf8);
        }
    }
    else
    {
        SQLCHAR native[4096];
        result->rc = odbc.SQLNativeSql(s->dbc, (SQLCHAR*)text, sized ? (SQLINTEGER)bytes : SQL_NTS, native,
                                       sizeof(native), &length);
        if (succeeded(result->rc))
        {
            text_append(&utf8, (const char*)native, strnlen((const char*)native, sizeof(native)));
        }
    }
    if (succeeded(result->rc))
    {
        format_quoted(utf8.data ? utf8.data : "", utf8.length, out);
        /* The driver's own length, which can be larger than the quoted text when that was cut. */
        text_printf(out, "/%d\n", (int)length);
    }
    free(utf8.data);
}

static void cmd_nativesql(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                          struct CommandResult* result)
{
    (void)count, (void)tokens;
    /* Takes the rest of the line instead of the tokens, so the statement keeps its spacing as
       written. */
    native_sql(s, rest, strlen(rest), 0, out, result, 0);
}

static void cmd_nativesqlw(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                           struct CommandResult* result)
{
    (void)count, (void)tokens;
    native_sql(s, rest, strlen(rest), 0, out, result, 1);
}

/* The number is the least count of tokens, the command's name included: connectdsn needs its name
   and three arguments, hence 4. The handlers index tokens up to that count without checking, so it
   must rise with each required argument. */
static const struct Command CONNECTION_COMMANDS[] = {
    {"connect", cmd_connect, 1},         {"connectw", cmd_connectw, 1},         {"connectdsn", cmd_connectdsn, 4},
    {"connectdsnw", cmd_connectdsnw, 4}, {"disconnect", cmd_disconnect, 1},     {"getinfo", cmd_getinfo, 2},
    {"getinfow", cmd_getinfow, 2},       {"connattr", cmd_connattr, 3},         {"stmtattr", cmd_stmtattr, 3},
    {"getconnattr", cmd_getconnattr, 2}, {"getconnattrw", cmd_getconnattrw, 2}, {"getstmtattr", cmd_getstmtattr, 2},
    {"functions", cmd_functions, 2},     {"endtran", cmd_endtran, 2},           {"nativesql", cmd_nativesql, 1},
    {"nativesqlw", cmd_nativesqlw, 1},
};

/* Hands out the handler together with its least token count; the caller has to check that count
   before calling the handler. */
CommandFunction* find_connection_command(const char* name, int* min_tokens)
{
    return find_in_commands(CONNECTION_COMMANDS, sizeof(CONNECTION_COMMANDS) / sizeof(CONNECTION_COMMANDS[0]), name,
                            min_tokens);
}
