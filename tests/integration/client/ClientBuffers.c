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
    GET_DIAG_FIELD,
    GET_CURSOR_NAME,
    NATIVE_SQL,
    GET_CONNECT_ATTR,
    GET_DESC_FIELD,
    GET_DESC_REC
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
    {"diagfield", GET_DIAG_FIELD, 0, 1, 0, 0},
    {"diagfieldw", GET_DIAG_FIELD, 1, 1, 0, 0},
    {"cursorname", GET_CURSOR_NAME, 0, 1, 0, 0},
    {"cursornamew", GET_CURSOR_NAME, 1, 0, 0, 0},
    {"nativesql", NATIVE_SQL, 0, 1, 1, 0},
    {"nativesqlw", NATIVE_SQL, 1, 0, 1, 0},
    {"connattr", GET_CONNECT_ATTR, 0, 1, 1, 1},
    {"connattrw", GET_CONNECT_ATTR, 1, 1, 1, 1},
    {"descfield", GET_DESC_FIELD, 0, 1, 1, 2},
    {"descfieldw", GET_DESC_FIELD, 1, 1, 1, 2},
    {"descrec", GET_DESC_REC, 0, 1, 0, 1},
    {"descrecw", GET_DESC_REC, 1, 0, 0, 1},
};

/* One text output of a buffer function: its arguments, and what the call gave besides the text. */
struct BufferCall
{
    size_t f;              /* the row of BUFFER_FUNCTIONS */
    const char* argument;  /* the first token after the length ("" without one) */
    const char* argument2; /* the second ("" without one) */
    const char* text;      /* nativesql(w): the statement text */
    SQLINTEGER reported;   /* the length the function reported (-1: none) */
    SQLCHAR state[6];      /* diagrec: the record's SQLSTATE */
    SQLWCHAR wide_state[6];
    SQLINTEGER native;
};

/* The text field a colattr(w) or descfield(w) argument names: SQL_DESC_LABEL without one. */
static int text_field(const char* name, SQLUSMALLINT* field)
{
    char kind = 's';
    *field = SQL_DESC_LABEL;
    return !*name || (column_field_from_name(name, field, &kind) == 0 && kind == 's') ? 0 : -1;
}

/* Makes the call into buffer (null or of length units of the function); the result's handle is the one whose
   records the call added to. */
static void buffer_call(struct Session* s, struct BufferCall* c, unsigned char* buffer, long long length,
                        struct CommandResult* result)
{
    const int wide = BUFFER_FUNCTIONS[c->f].wide;
    SQLSMALLINT small = (SQLSMALLINT)length, small_length = -1;
    SQLUSMALLINT field = SQL_DESC_LABEL;
    c->reported = -1;
    switch (BUFFER_FUNCTIONS[c->f].function)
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
        result->rc = wide ? odbc.SQLDescribeColW(s->stmt, (SQLUSMALLINT)atoi(c->argument), (SQLWCHAR*)buffer, small,
                                                 &small_length, &type, &size, &digits, &nullable)
                          : odbc.SQLDescribeCol(s->stmt, (SQLUSMALLINT)atoi(c->argument), buffer, small, &small_length,
                                                &type, &size, &digits, &nullable);
        break;
    }
    case COL_ATTRIBUTE:
        text_field(c->argument2, &field);
        result->rc = wide ? odbc.SQLColAttributeW(s->stmt, (SQLUSMALLINT)atoi(c->argument), field, buffer, small,
                                                  &small_length, NULL)
                          : odbc.SQLColAttribute(s->stmt, (SQLUSMALLINT)atoi(c->argument), field, buffer, small,
                                                 &small_length, NULL);
        break;
    case GET_INFO:
        use_dbc(s, result);
        result->rc = wide ? odbc.SQLGetInfoW(s->dbc, (SQLUSMALLINT)atoi(c->argument), buffer, small, &small_length)
                          : odbc.SQLGetInfo(s->dbc, (SQLUSMALLINT)atoi(c->argument), buffer, small, &small_length);
        break;
    case GET_DIAG_REC:
    case GET_DIAG_FIELD:
        if (strcmp(c->argument, "dbc") == 0)
        {
            use_dbc(s, result);
        }
        if (BUFFER_FUNCTIONS[c->f].function == GET_DIAG_FIELD)
        {
            result->rc = wide ? odbc.SQLGetDiagFieldW(result->handle_type, result->handle, 1, SQL_DIAG_MESSAGE_TEXT,
                                                      buffer, small, &small_length)
                              : odbc.SQLGetDiagField(result->handle_type, result->handle, 1, SQL_DIAG_MESSAGE_TEXT,
                                                     buffer, small, &small_length);
        }
        else
        {
            result->rc = wide ? odbc.SQLGetDiagRecW(result->handle_type, result->handle, 1, c->wide_state, &c->native,
                                                    (SQLWCHAR*)buffer, small, &small_length)
                              : odbc.SQLGetDiagRec(result->handle_type, result->handle, 1, c->state, &c->native, buffer,
                                                   small, &small_length);
        }
        break;
    case GET_CURSOR_NAME:
        result->rc = wide ? odbc.SQLGetCursorNameW(s->stmt, (SQLWCHAR*)buffer, small, &small_length)
                          : odbc.SQLGetCursorName(s->stmt, buffer, small, &small_length);
        break;
    case NATIVE_SQL:
        use_dbc(s, result);
        if (wide)
        {
            SQLWCHAR* wide_text = utf8_to_wide(c->text, strlen(c->text), NULL);
            result->rc =
                odbc.SQLNativeSqlW(s->dbc, wide_text, SQL_NTS, (SQLWCHAR*)buffer, (SQLINTEGER)length, &c->reported);
            free(wide_text);
        }
        else
        {
            result->rc =
                odbc.SQLNativeSql(s->dbc, (SQLCHAR*)c->text, SQL_NTS, buffer, (SQLINTEGER)length, &c->reported);
        }
        break;
    case GET_CONNECT_ATTR:
        use_dbc(s, result);
        result->rc = wide ? odbc.SQLGetConnectAttrW(s->dbc, atoi(c->argument), buffer, (SQLINTEGER)length, &c->reported)
                          : odbc.SQLGetConnectAttr(s->dbc, atoi(c->argument), buffer, (SQLINTEGER)length, &c->reported);
        break;
    case GET_DESC_FIELD:
    case GET_DESC_REC:
    {
        SQLHDESC ird = NULL;
        odbc.SQLGetStmtAttr(s->stmt, SQL_ATTR_IMP_ROW_DESC, &ird, 0, NULL);
        result->handle_type = SQL_HANDLE_DESC;
        result->handle = ird;
        if (BUFFER_FUNCTIONS[c->f].function == GET_DESC_FIELD)
        {
            text_field(c->argument2, &field);
            result->rc = wide ? odbc.SQLGetDescFieldW(ird, (SQLSMALLINT)atoi(c->argument), (SQLSMALLINT)field, buffer,
                                                      (SQLINTEGER)length, &c->reported)
                              : odbc.SQLGetDescField(ird, (SQLSMALLINT)atoi(c->argument), (SQLSMALLINT)field, buffer,
                                                     (SQLINTEGER)length, &c->reported);
        }
        else
        {
            SQLSMALLINT type = 0, subtype = 0, precision = 0, scale = 0, nullable = 0;
            SQLLEN octets = 0;
            result->rc =
                wide ? odbc.SQLGetDescRecW(ird, (SQLSMALLINT)atoi(c->argument), (SQLWCHAR*)buffer, small, &small_length,
                                           &type, &subtype, &octets, &precision, &scale, &nullable)
                     : odbc.SQLGetDescRec(ird, (SQLSMALLINT)atoi(c->argument), buffer, small, &small_length, &type,
                                          &subtype, &octets, &precision, &scale, &nullable);
        }
        break;
    }
    }
    if (!BUFFER_FUNCTIONS[c->f].wide_32)
    {
        c->reported = small_length;
    }
}

/* The row of the named function and its arguments, or -1 when the tokens after the length do not fit it. */
static long buffer_function(const char* name, int arguments, char** tokens, struct BufferCall* c)
{
    size_t f = 0;
    while (f < sizeof(BUFFER_FUNCTIONS) / sizeof(BUFFER_FUNCTIONS[0]) && strcmp(BUFFER_FUNCTIONS[f].name, name))
    {
        ++f;
    }
    SQLUSMALLINT field = 0;
    if (f == sizeof(BUFFER_FUNCTIONS) / sizeof(BUFFER_FUNCTIONS[0]) || arguments < BUFFER_FUNCTIONS[f].arguments)
    {
        return -1;
    }
    memset(c, 0, sizeof(*c));
    c->f = f;
    c->argument = arguments > 0 ? tokens[0] : "";
    c->argument2 = arguments > 1 ? tokens[1] : "";
    const enum BufferFunction function = BUFFER_FUNCTIONS[f].function;
    if ((function == COL_ATTRIBUTE || function == GET_DESC_FIELD) && text_field(c->argument2, &field) != 0)
    {
        return -1;
    }
    return (long)f;
}

/* The text the buffer holds up to its terminator, in whole units of the buffer, as UTF-8; the units held. */
static size_t held_text(const unsigned char* buffer, size_t bytes, int wide, struct Text* utf8)
{
    const size_t unit = wide ? sizeof(SQLWCHAR) : 1;
    const size_t units = bytes / unit;
    size_t held = 0;
    while (held < units && memcmp(buffer + held * unit, "\0\0\0\0", unit) != 0)
    {
        ++held;
    }
    if (wide)
    {
        wide_to_utf8((const SQLWCHAR*)buffer, held, utf8);
    }
    else
    {
        text_append(utf8, (const char*)buffer, held);
    }
    return held;
}

static int overrun(const unsigned char* buffer, size_t bytes)
{
    for (size_t i = bytes; i < bytes + GUARD_BYTES; ++i)
    {
        if (buffer[i] != GUARD_BYTE)
        {
            return 1;
        }
    }
    return 0;
}

/* buffer <function> <length> [<argument>...]: the function's text output into a buffer of that length (bytes, or
   SQLWCHAR units where the wide function counts characters), with guard bytes behind it. Arguments: describe(w)
   and colattr(w) a column number (colattr(w) reads SQL_DESC_LABEL, or the text field a second argument names as
   the colattr command does), getinfo(w) an information type number, connattr(w) the number of a text connection
   attribute (SQLGetConnectAttr(W), 32-bit lengths in bytes), descfield(w) a record number of the statement's
   implementation row descriptor and a text field as colattr's (32-bit lengths in bytes), descrec(w) a record
   number of it (the name); diagrec(w) reads record 1 of the statement, or of the connection with "dbc", and
   diagfield(w) its SQL_DIAG_MESSAGE_TEXT (lengths in bytes); nativesql(w) translates the rest of the line;
   driverconnect(w) connects the session with the command line's connection string (its completed string is
   printed: give the password in the data source, not on the command line). Prints "text"/<length> (the text the
   buffer holds up to its terminator, the length as the function reported it), for diagrec(w) after the record's
   SQLSTATE and native code; then "unterminated" when a delivering call left no terminator in the buffer and
   "overrun" when a call wrote past it. A negative length is passed as it is, with a buffer of no bytes: anything
   written into it is an overrun. */
static void cmd_buffer(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                       struct CommandResult* result)
{
    struct BufferCall c;
    const long f = buffer_function(tokens[1], count - 3, tokens + 3, &c);
    char* end = NULL;
    const long long length = strtoll(tokens[2], &end, 10);
    if (f < 0 || end == tokens[2] || *end || length < (BUFFER_FUNCTIONS[f].wide_32 ? -2147483647LL - 1 : -32768LL) ||
        length > (BUFFER_FUNCTIONS[f].wide_32 ? 2147483647LL : 32767LL))
    {
        FAIL("buffer %s %s", tokens[1], tokens[2]);
    }
    /* The statement text: the rest of the line after the function and the length. */
    c.text = rest + strcspn(rest, " \t");
    c.text += strspn(c.text, " \t");
    c.text += strcspn(c.text, " \t");
    c.text += strspn(c.text, " \t");
    const int wide = BUFFER_FUNCTIONS[f].wide;
    const size_t unit = wide ? sizeof(SQLWCHAR) : 1;
    const size_t bytes = length < 0 ? 0 : BUFFER_FUNCTIONS[f].in_bytes ? (size_t)length : (size_t)length * unit;
    unsigned char* buffer = malloc(bytes + GUARD_BYTES);
    memset(buffer, GUARD_BYTE, bytes + GUARD_BYTES);
    buffer_call(s, &c, buffer, length, result);
    if (succeeded(result->rc))
    {
        if (BUFFER_FUNCTIONS[f].function == GET_DIAG_REC)
        {
            struct Text state_text = {0};
            if (wide)
            {
                wide_to_utf8(c.wide_state, 5, &state_text);
            }
            text_printf(out, "%.5s %d ", wide ? (state_text.data ? state_text.data : "") : (const char*)c.state,
                        (int)c.native);
            free(state_text.data);
        }
        struct Text utf8 = {0};
        const size_t held = held_text(buffer, bytes, wide, &utf8);
        format_quoted(utf8.data ? utf8.data : "", utf8.length, out);
        text_printf(out, "/%d\n", (int)c.reported);
        free(utf8.data);
        if (bytes / unit > 0 && held == bytes / unit)
        {
            text_printf(out, "unterminated\n");
        }
    }
    if (overrun(buffer, bytes))
    {
        text_printf(out, "overrun\n");
    }
    free(buffer);
}

/* What one call of a sweep held and reported. */
struct SweepStep
{
    long long length;
    SQLRETURN rc;
    SQLINTEGER reported;
    int overrun;
    struct Text held; /* as UTF-8 */
    size_t units;     /* the units held */
};

static int is_low_surrogate(SQLWCHAR unit)
{
    return sizeof(SQLWCHAR) == 2 && unit >= 0xDC00 && unit <= 0xDFFF;
}

/* lengths <function> [<argument>...]: the text output of a buffer function (as buffer's, but not driverconnect(w))
   read into buffers of every length from none up to the one the whole text takes with its terminator (bytes, or
   SQLWCHAR units where the wide function counts characters; a wide function counting bytes steps by whole SQLWCHAR
   units), and once with a null buffer (nativesql(w) translates the rest of the line). Every call must report the
   same total, every call whose buffer is too short must give SUCCESS_WITH_INFO with as much of the text as fits (one
   unit for the terminator; a wide text is not cut inside a surrogate pair), and the call whose length is the total
   plus the terminator must give SUCCESS with the whole text. Prints the whole text as "text"/<total>, then a line
   for each of the first five calls that did otherwise, "null: <rc> /<reported>" or
   "<length>: <rc> "<held>"/<reported>" (" overrun" after it when it wrote past its buffer), and "<n> more lengths
   differ" for the others. The result is that of the last call. */
static void cmd_lengths(struct Session* s, int count, char** tokens, const char* rest, struct Text* out,
                        struct CommandResult* result)
{
    struct BufferCall c;
    const long f = buffer_function(tokens[1], count - 2, tokens + 2, &c);
    if (f < 0 || BUFFER_FUNCTIONS[f].function == DRIVER_CONNECT)
    {
        FAIL("lengths %s", tokens[1]);
    }
    /* The statement text: the rest of the line after the function. */
    c.text = rest + strspn(rest, " \t");
    c.text += strcspn(c.text, " \t");
    c.text += strspn(c.text, " \t");
    const int wide = BUFFER_FUNCTIONS[f].wide;
    const size_t unit = wide ? sizeof(SQLWCHAR) : 1;
    /* The buffer length of one more step, and the bytes of a buffer of n steps. */
    const long long step = wide && BUFFER_FUNCTIONS[f].in_bytes ? (long long)unit : 1;
    const size_t step_bytes = BUFFER_FUNCTIONS[f].in_bytes ? (size_t)step : unit;
    enum
    {
        MAX_STEPS = 2048, /* a function that never stops cutting */
        MAX_SHOWN = 5     /* the calls that differ printed one a line */
    };
    struct SweepStep* steps = calloc(MAX_STEPS, sizeof(*steps));
    size_t taken = 0;
    for (; taken < MAX_STEPS; ++taken)
    {
        struct SweepStep* st = &steps[taken];
        const size_t bytes = taken * step_bytes;
        unsigned char* buffer = malloc(bytes + GUARD_BYTES);
        memset(buffer, GUARD_BYTE, bytes + GUARD_BYTES);
        st->length = (long long)taken * step;
        buffer_call(s, &c, buffer, st->length, result);
        st->rc = result->rc;
        st->reported = c.reported;
        st->overrun = overrun(buffer, bytes);
        if (succeeded(st->rc))
        {
            st->units = held_text(buffer, bytes, wide, &st->held);
        }
        free(buffer);
        if (st->rc != SQL_SUCCESS_WITH_INFO)
        {
            ++taken;
            break;
        }
    }
    const struct SweepStep* last = &steps[taken - 1];
    if (!succeeded(steps[0].rc))
    {
        free(steps);
        return;
    }
    const SQLINTEGER total = steps[0].reported;
    /* The units of the whole text, and the length whose buffer holds it with its terminator. */
    const long long whole_units = BUFFER_FUNCTIONS[f].in_bytes ? total / (long long)unit : total;
    const long long fitting = (whole_units + 1) * step;
    format_quoted(last->held.data ? last->held.data : "", last->held.length, out);
    text_printf(out, "/%d\n", (int)total);
    size_t wide_units = 0;
    SQLWCHAR* whole_wide = utf8_to_wide(last->held.data ? last->held.data : "", last->held.length, &wide_units);
    buffer_call(s, &c, NULL, 0, result);
    const SQLINTEGER null_reported = c.reported;
    if (!succeeded(result->rc) || null_reported != total)
    {
        text_printf(out, "null: ");
        format_result(result->rc, 0, NULL, out);
        text_printf(out, " /%d\n", (int)null_reported);
    }
    size_t differing = 0;
    for (size_t i = 0; i < taken; ++i)
    {
        const struct SweepStep* st = &steps[i];
        /* Held: as many units as fit before the terminator, the whole text's first ones; a wide text is not cut
           between the two units of a surrogate pair. */
        const size_t fits = st->length > 0 ? (size_t)(st->length / step) - 1 : 0;
        size_t expected = fits < (size_t)whole_units ? fits : (size_t)whole_units;
        if (wide && expected < (size_t)whole_units && expected < wide_units && is_low_surrogate(whole_wide[expected]))
        {
            --expected;
        }
        const int whole = st->length >= fitting;
        const int right =
            st->rc == (whole ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO) && st->reported == total && !st->overrun &&
            st->units == expected && st->held.length <= last->held.length &&
            memcmp(st->held.data ? st->held.data : "", last->held.data ? last->held.data : "", st->held.length) == 0;
        if ((!right || (whole && st->length != fitting)) && ++differing <= MAX_SHOWN)
        {
            text_printf(out, "%lld: ", st->length);
            format_result(st->rc, 0, NULL, out);
            text_printf(out, " ");
            format_quoted(st->held.data ? st->held.data : "", st->held.length, out);
            text_printf(out, "/%d%s\n", (int)st->reported, st->overrun ? " overrun" : "");
        }
        free(st->held.data);
    }
    if (differing > MAX_SHOWN)
    {
        text_printf(out, "%zu more lengths differ\n", differing - MAX_SHOWN);
    }
    free(whole_wide);
    free(steps);
}

CommandFunction* find_buffer_command(const char* name, int* min_tokens)
{
    if (strcmp(name, "buffer") == 0)
    {
        *min_tokens = 3;
        return cmd_buffer;
    }
    if (strcmp(name, "lengths") == 0)
    {
        *min_tokens = 2;
        return cmd_lengths;
    }
    return NULL;
}
