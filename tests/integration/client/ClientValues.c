/* Values of the C types in the data files: names, parsing of tokens into buffers, printing of buffers. */
#include "Client.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Grows the buffer by doubling from 256 and keeps a zero byte after the text, which length leaves
   out. A zeroed struct Text is a valid empty one, since realloc of NULL allocates. The data must
   not point into the same text's buffer, because realloc may move it. Whoever owns the text frees
   text->data. */
void text_append(struct Text* text, const char* data, size_t length)
{
    /* The extra 1 is room for the terminator: with 250 bytes held and 10 to add, 261 exceeds a
       capacity of 256, so the buffer goes to 512. */
    if (text->length + length + 1 > text->capacity)
    {
        size_t capacity = text->capacity ? text->capacity : 256;
        while (text->length + length + 1 > capacity)
        {
            capacity *= 2;
        }
        text->data = realloc(text->data, capacity);
        if (!text->data)
        {
            /* Running out of memory ends the client here, so callers have no error to check. */
            abort();
        }
        text->capacity = capacity;
    }
    memcpy(text->data + text->length, data, length);
    text->length += length;
    text->data[text->length] = '\0';
}

/* Formats into a fixed line first, so one call adds at most 1023 bytes and longer output is cut.
   Text of unbounded length has to go through text_append. */
void text_printf(struct Text* text, const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    /* vsnprintf returns the length the whole output would have had, not what it stored, hence the
       comparison with the line's size. */
    text_append(text, line, n < (int)sizeof(line) ? (size_t)n : sizeof(line) - 1);
}

/* Empties the text but keeps its buffer and capacity for the next use; a text that has no buffer
   yet stays without one. */
void text_clear(struct Text* text)
{
    text->length = 0;
    if (text->data)
    {
        text->data[0] = '\0';
    }
}

/* Decodes UTF-8 into a new zero-terminated array that the caller must free. The count stored in
   units leaves out the terminator, and units may be NULL. Malformed input is not reported: stray
   continuation bytes are taken as characters of their own. */
SQLWCHAR* utf8_to_wide(const char* text, size_t length, size_t* units)
{
    /* Two units per input byte is more than can be needed, as each character uses at least one
       byte and gives at most two units; the 1 is for the terminator. */
    SQLWCHAR* out = malloc((length * 2 + 1) * sizeof(SQLWCHAR));
    size_t n = 0;
    const unsigned char* p = (const unsigned char*)text;
    const unsigned char* end = p + length;
    while (p < end)
    {
        uint32_t c = *p++;
        /* The lead byte tells how many continuation bytes follow: 0xE2 gives 2, an ASCII byte
           gives 0. */
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (more)
        {
            /* Strips the length marker from the lead byte: the mask is 0x1F, 0x0F or 0x07 for one,
               two or three bytes to follow. For E2 82 AC this leaves 2, and the loop below builds
               0x20AC from it. */
            c &= 0x3F >> more;
        }
        /* The test against end keeps a sequence cut off at the end of the input from reading past
           it. */
        while (more-- > 0 && p < end)
        {
            c = (c << 6) | (*p++ & 0x3F);
        }
        /* With two-byte units a character above 0xFFFF becomes a surrogate pair: 0x1F600 less
           0x10000 is 0xF600, which gives 0xD83D and 0xDE00. With wider units it is stored whole. */
        if (WCHAR_SIZE == 2 && c > 0xFFFF)
        {
            c -= 0x10000;
            out[n++] = (SQLWCHAR)(0xD800 + (c >> 10));
            out[n++] = (SQLWCHAR)(0xDC00 + (c & 0x3FF));
        }
        else
        {
            out[n++] = (SQLWCHAR)c;
        }
    }
    out[n] = 0;
    if (units)
    {
        *units = n;
    }
    return out;
}

/* Appends to out without clearing it. It converts exactly the given number of units and does not
   stop at a zero unit, so callers find the end of the text first. Zero units leave out untouched,
   and its data may then still be NULL. */
void wide_to_utf8(const SQLWCHAR* text, size_t units, struct Text* out)
{
    for (size_t i = 0; i < units; ++i)
    {
        uint32_t c = (uint32_t)text[i];
        /* A high surrogate is joined with the next unit when that is a low one; an unpaired
           surrogate falls through and is encoded as three bytes like any other unit. */
        if (WCHAR_SIZE == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < units && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
        {
            /* The ++i consumes the low half, so the loop does not convert it again. 0xD83D and
               0xDE00 give 0x1F600. */
            c = 0x10000 + ((c - 0xD800) << 10) + ((uint32_t)text[++i] - 0xDC00);
        }
        char b[4];
        size_t n;
        if (c < 0x80)
        {
            b[0] = (char)c;
            n = 1;
        }
        else if (c < 0x800)
        {
            b[0] = (char)(0xC0 | (c >> 6));
            b[1] = (char)(0x80 | (c & 0x3F));
            n = 2;
        }
        else if (c < 0x10000)
        {
            b[0] = (char)(0xE0 | (c >> 12));
            b[1] = (char)(0x80 | ((c >> 6) & 0x3F));
            b[2] = (char)(0x80 | (c & 0x3F));
            n = 3;
        }
        else
        {
            b[0] = (char)(0xF0 | (c >> 18));
            b[1] = (char)(0x80 | ((c >> 12) & 0x3F));
            b[2] = (char)(0x80 | ((c >> 6) & 0x3F));
            b[3] = (char)(0x80 | (c & 0x3F));
            n = 4;
        }
        text_append(out, b, n);
    }
}

/* One row of the name tables below. */
struct Named
{
    const char* name;
    SQLSMALLINT value;
};

/* Names for the C type codes. Several names, such as CHAR or DATE, also stand in SQL_TYPES with a
   code of the other kind, so a name has to be looked up in the table that fits its use. */
static const struct Named C_TYPES[] = {
    {"CHAR", SQL_C_CHAR},
    {"WCHAR", SQL_C_WCHAR},
    {"BINARY", SQL_C_BINARY},
    {"BIT", SQL_C_BIT},
    {"STINYINT", SQL_C_STINYINT},
    {"UTINYINT", SQL_C_UTINYINT},
    {"SSHORT", SQL_C_SSHORT},
    {"USHORT", SQL_C_USHORT},
    {"SLONG", SQL_C_SLONG},
    {"ULONG", SQL_C_ULONG},
    {"SBIGINT", SQL_C_SBIGINT},
    {"UBIGINT", SQL_C_UBIGINT},
    {"FLOAT", SQL_C_FLOAT},
    {"DOUBLE", SQL_C_DOUBLE},
    {"NUMERIC", SQL_C_NUMERIC},
    {"DATE", SQL_C_TYPE_DATE},
    {"TIME", SQL_C_TYPE_TIME},
    {"TIMESTAMP", SQL_C_TYPE_TIMESTAMP},
    {"GUID", SQL_C_GUID},
    {"TINYINT", SQL_C_TINYINT},
    {"SHORT", SQL_C_SHORT},
    {"LONG", SQL_C_LONG},
    {"DEFAULT", SQL_C_DEFAULT},
    {"INTERVAL_YEAR", SQL_C_INTERVAL_YEAR},
    {"INTERVAL_MONTH", SQL_C_INTERVAL_MONTH},
    {"INTERVAL_DAY", SQL_C_INTERVAL_DAY},
    {"INTERVAL_HOUR", SQL_C_INTERVAL_HOUR},
    {"INTERVAL_MINUTE", SQL_C_INTERVAL_MINUTE},
    {"INTERVAL_SECOND", SQL_C_INTERVAL_SECOND},
    {"INTERVAL_YEAR_TO_MONTH", SQL_C_INTERVAL_YEAR_TO_MONTH},
    {"INTERVAL_DAY_TO_HOUR", SQL_C_INTERVAL_DAY_TO_HOUR},
    {"INTERVAL_DAY_TO_MINUTE", SQL_C_INTERVAL_DAY_TO_MINUTE},
    {"INTERVAL_DAY_TO_SECOND", SQL_C_INTERVAL_DAY_TO_SECOND},
    {"INTERVAL_HOUR_TO_MINUTE", SQL_C_INTERVAL_HOUR_TO_MINUTE},
    {"INTERVAL_HOUR_TO_SECOND", SQL_C_INTERVAL_HOUR_TO_SECOND},
    {"INTERVAL_MINUTE_TO_SECOND", SQL_C_INTERVAL_MINUTE_TO_SECOND},
};

static const struct Named SQL_TYPES[] = {
    {"CHAR", SQL_CHAR},
    {"VARCHAR", SQL_VARCHAR},
    {"LONGVARCHAR", SQL_LONGVARCHAR},
    {"WCHAR", SQL_WCHAR},
    {"WVARCHAR", SQL_WVARCHAR},
    {"WLONGVARCHAR", SQL_WLONGVARCHAR},
    {"BIT", SQL_BIT},
    {"TINYINT", SQL_TINYINT},
    {"SMALLINT", SQL_SMALLINT},
    {"INTEGER", SQL_INTEGER},
    {"BIGINT", SQL_BIGINT},
    {"REAL", SQL_REAL},
    {"FLOAT", SQL_FLOAT},
    {"DOUBLE", SQL_DOUBLE},
    {"NUMERIC", SQL_NUMERIC},
    {"DECIMAL", SQL_DECIMAL},
    {"BINARY", SQL_BINARY},
    {"VARBINARY", SQL_VARBINARY},
    {"LONGVARBINARY", SQL_LONGVARBINARY},
    {"DATE", SQL_TYPE_DATE},
    {"TIME", SQL_TYPE_TIME},
    {"TIMESTAMP", SQL_TYPE_TIMESTAMP},
    {"GUID", SQL_GUID},
    {"INTERVAL_YEAR", SQL_INTERVAL_YEAR},
    {"INTERVAL_MONTH", SQL_INTERVAL_MONTH},
    {"INTERVAL_DAY", SQL_INTERVAL_DAY},
    {"INTERVAL_HOUR", SQL_INTERVAL_HOUR},
    {"INTERVAL_MINUTE", SQL_INTERVAL_MINUTE},
    {"INTERVAL_SECOND", SQL_INTERVAL_SECOND},
    {"INTERVAL_YEAR_TO_MONTH", SQL_INTERVAL_YEAR_TO_MONTH},
    {"INTERVAL_DAY_TO_HOUR", SQL_INTERVAL_DAY_TO_HOUR},
    {"INTERVAL_DAY_TO_MINUTE", SQL_INTERVAL_DAY_TO_MINUTE},
    {"INTERVAL_DAY_TO_SECOND", SQL_INTERVAL_DAY_TO_SECOND},
    {"INTERVAL_HOUR_TO_MINUTE", SQL_INTERVAL_HOUR_TO_MINUTE},
    {"INTERVAL_HOUR_TO_SECOND", SQL_INTERVAL_HOUR_TO_SECOND},
    {"INTERVAL_MINUTE_TO_SECOND", SQL_INTERVAL_MINUTE_TO_SECOND},
};

/* Linear, case-sensitive search. Returns 0 with the code stored, or -1 with *value left as it was. */
static int find_named(const struct Named* table, size_t count, const char* name, SQLSMALLINT* value)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (strcmp(table[i].name, name) == 0)
        {
            *value = table[i].value;
            return 0;
        }
    }
    return -1;
}

int c_type_from_name(const char* name, SQLSMALLINT* c_type)
{
    return find_named(C_TYPES, sizeof(C_TYPES) / sizeof(C_TYPES[0]), name, c_type);
}

int sql_type_from_name(const char* name, SQLSMALLINT* sql_type)
{
    return find_named(SQL_TYPES, sizeof(SQL_TYPES) / sizeof(SQL_TYPES[0]), name, sql_type);
}

/* Relies on ODBC numbering the interval C types consecutively, from YEAR to MINUTE_TO_SECOND. */
static int is_interval(SQLSMALLINT c_type)
{
    return c_type >= SQL_C_INTERVAL_YEAR && c_type <= SQL_C_INTERVAL_MINUTE_TO_SECOND;
}

/* Size in bytes of a type whose values have one size. 0 stands for the rest: character and binary
   data, SQL_C_DEFAULT and unknown codes. */
static size_t fixed_size(SQLSMALLINT c_type)
{
    switch (c_type)
    {
    case SQL_C_BIT:
    case SQL_C_STINYINT:
    case SQL_C_UTINYINT:
    case SQL_C_TINYINT:
        return 1;
    case SQL_C_SSHORT:
    case SQL_C_USHORT:
    case SQL_C_SHORT:
        return 2;
    case SQL_C_SLONG:
    case SQL_C_ULONG:
    case SQL_C_LONG:
    case SQL_C_FLOAT:
        return 4;
    case SQL_C_SBIGINT:
    case SQL_C_UBIGINT:
    case SQL_C_DOUBLE:
        return 8;
    case SQL_C_NUMERIC:
        return sizeof(SQL_NUMERIC_STRUCT);
    case SQL_C_TYPE_DATE:
        return sizeof(SQL_DATE_STRUCT);
    case SQL_C_TYPE_TIME:
        return sizeof(SQL_TIME_STRUCT);
    case SQL_C_TYPE_TIMESTAMP:
        return sizeof(SQL_TIMESTAMP_STRUCT);
    case SQL_C_GUID:
        return sizeof(SQLGUID);
    default:
        return is_interval(c_type) ? sizeof(SQL_INTERVAL_STRUCT) : 0;
    }
}

/* Value of a hex digit in either case, or -1 for another character. */
static int hex_digit(char c)
{
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

/* Buffer size that parse_value demands for the token. It may be more than the value fills, but it
   covers the terminator of character data. For a type that cannot be parsed it is 0, and
   parse_value then refuses the type itself. */
size_t value_size(SQLSMALLINT c_type, const char* token)
{
    size_t length = token_bytes(token);
    switch (c_type)
    {
    case SQL_C_CHAR:
        return length + 1;
    case SQL_C_WCHAR:
        /* Counts one unit per UTF-8 byte, an upper bound, since no character has more units than
           bytes: a two-byte character gets room for three units and needs two with its terminator. */
        return (length + 1) * sizeof(SQLWCHAR);
    case SQL_C_BINARY:
        /* Two hex digits make a byte; the 1 keeps the size above zero for an empty value. */
        return length / 2 + 1;
    default:
        return fixed_size(c_type);
    }
}

/* Intervals print as "t<type> <sign><fields>": year-month kinds "+Y-M", the others "+D H:M:S.F" (fraction as the
   raw number). */
static int parse_interval(const char* token, SQL_INTERVAL_STRUCT* value)
{
    memset(value, 0, sizeof(*value));
    int type = 0;
    char sign = '+';
    unsigned a = 0, b = 0, c = 0, d = 0, e = 0;
    /* The kinds are tried from the strictest form on. Year to month needs both numbers, so "t7
       +1-6" is one year and six months. */
    if (sscanf(token, "t%d %c%u-%u", &type, &sign, &a, &b) == 4 && type == SQL_IS_YEAR_TO_MONTH)
    {
        value->intval.year_month.year = a;
        value->intval.year_month.month = b;
    }
    else if (sscanf(token, "t%d %c%u-%u", &type, &sign, &a, &b) >= 3 && (type == SQL_IS_YEAR || type == SQL_IS_MONTH))
    {
        value->intval.year_month.year = a;
        value->intval.year_month.month = b;
    }
    else if (sscanf(token, "t%d %c%u %u:%u:%u.%u", &type, &sign, &a, &b, &c, &d, &e) == 7)
    {
        value->intval.day_second.day = a;
        value->intval.day_second.hour = b;
        value->intval.day_second.minute = c;
        value->intval.day_second.second = d;
        value->intval.day_second.fraction = e;
    }
    else
    {
        return -1;
    }
    /* The kind comes from the token's own t number; the C type that led here is not passed in. */
    value->interval_type = (SQLINTERVAL)type;
    value->interval_sign = sign == '-' ? SQL_TRUE : SQL_FALSE;
    return 0;
}

/* Turns a token into a value of the C type, with its byte length or SQL_NULL_DATA in *length.
   Returns 0, or -1 for a token that does not fit the type or the capacity; after -1 neither buffer
   nor *length should be used, as both may be partly set. The buffer must be aligned for the type,
   since it is written through typed pointers. Text, binary and struct types return from their own
   case, while the numbers break to the shared check at the end. */
int parse_value(SQLSMALLINT c_type, const char* token, char* buffer, size_t capacity, SQLLEN* length)
{
    /* Comes before the size check, so a null needs no room and leaves the buffer as it was. */
    if (strcmp(token, "NULL") == 0)
    {
        *length = SQL_NULL_DATA;
        return 0;
    }
    size_t n = token_bytes(token);
    char* end = NULL;
    /* The capacity is checked here once, before the first write; the cases below write without
       checking again. */
    if (value_size(c_type, token) > capacity)
    {
        return -1;
    }
    *length = (SQLLEN)fixed_size(c_type);
    /* *length already holds the size of a fixed-size type; the character and binary cases replace
       its 0 with their own count. */
    switch (c_type)
    {
    case SQL_C_CHAR:
        /* The extra byte copied is the terminator, which value_size has counted and the length
           leaves out. */
        memcpy(buffer, token, n + 1);
        *length = (SQLLEN)n;
        return 0;
    case SQL_C_WCHAR:
    {
        size_t units = 0;
        SQLWCHAR* wide = utf8_to_wide(token, n, &units);
        /* Copies the terminator as well; the length that follows is in bytes, not units, and
           excludes it. */
        memcpy(buffer, wide, (units + 1) * sizeof(SQLWCHAR));
        free(wide);
        *length = (SQLLEN)(units * sizeof(SQLWCHAR));
        return 0;
    }
    case SQL_C_BINARY:
        if (n % 2)
        {
            return -1;
        }
        /* Two digits make one byte, the high one first: "4a0F" becomes 4A 0F with length 2. */
        for (size_t i = 0; i < n / 2; ++i)
        {
            int high = hex_digit(token[2 * i]), low = hex_digit(token[2 * i + 1]);
            if (high < 0 || low < 0)
            {
                return -1;
            }
            buffer[i] = (char)(high * 16 + low);
        }
        *length = (SQLLEN)(n / 2);
        return 0;
    case SQL_C_BIT:
    case SQL_C_UTINYINT:
        *(unsigned char*)buffer = (unsigned char)strtoul(token, &end, 10);
        break;
    case SQL_C_STINYINT:
    case SQL_C_TINYINT:
        *(signed char*)buffer = (signed char)strtol(token, &end, 10);
        break;
    case SQL_C_SSHORT:
    case SQL_C_SHORT:
        *(SQLSMALLINT*)buffer = (SQLSMALLINT)strtol(token, &end, 10);
        break;
    case SQL_C_USHORT:
        *(SQLUSMALLINT*)buffer = (SQLUSMALLINT)strtoul(token, &end, 10);
        break;
    case SQL_C_SLONG:
    case SQL_C_LONG:
        *(SQLINTEGER*)buffer = (SQLINTEGER)strtol(token, &end, 10);
        break;
    case SQL_C_ULONG:
        *(SQLUINTEGER*)buffer = (SQLUINTEGER)strtoul(token, &end, 10);
        break;
    case SQL_C_SBIGINT:
        *(SQLBIGINT*)buffer = strtoll(token, &end, 10);
        break;
    case SQL_C_UBIGINT:
        *(SQLUBIGINT*)buffer = strtoull(token, &end, 10);
        break;
    case SQL_C_FLOAT:
        *(SQLREAL*)buffer = strtof(token, &end);
        break;
    case SQL_C_DOUBLE:
        *(SQLDOUBLE*)buffer = strtod(token, &end);
        break;
    case SQL_C_NUMERIC:
    {
        /* precision/scale/<sign><unscaled digits> */
        SQL_NUMERIC_STRUCT* value = (SQL_NUMERIC_STRUCT*)buffer;
        int precision = 0, scale = 0, used = 0;
        char sign = '+';
        /* %n stores how many characters were read and is not counted in the result, hence 3. For
           "10/2/-12345" used is 6, the position of the first digit. */
        if (sscanf(token, "%d/%d/%c%n", &precision, &scale, &sign, &used) != 3)
        {
            return -1;
        }
        memset(value, 0, sizeof(*value));
        value->precision = (SQLCHAR)precision;
        value->scale = (SQLSCHAR)scale;
        /* ODBC's sign field is 1 for positive and 0 for negative, the reverse of a usual minus
           flag. */
        value->sign = sign == '-' ? 0 : 1;
        unsigned __int128 digits = 0;
        /* end stops at the first character that is no digit, so the check after the switch refuses
           trailing text here just as it does after strtol. */
        for (end = (char*)token + used; *end >= '0' && *end <= '9'; ++end)
        {
            digits = digits * 10 + (unsigned)(*end - '0');
        }
        /* The unscaled number is stored with its lowest byte first: 12345 is 0x3039, so val starts
           with 39 30. The 128-bit integer matches the 16 bytes of val. */
        for (int i = 0; i < SQL_MAX_NUMERIC_LEN; ++i)
        {
            value->val[i] = (SQLCHAR)(digits >> (8 * i));
        }
        break;
    }
    case SQL_C_TYPE_DATE:
    {
        SQL_DATE_STRUCT* value = (SQL_DATE_STRUCT*)buffer;
        int y, m, d;
        /* The year is read as signed, so "-44-03-15" gives year -44. */
        if (sscanf(token, "%d-%d-%d", &y, &m, &d) != 3)
        {
            return -1;
        }
        value->year = (SQLSMALLINT)y, value->month = (SQLUSMALLINT)m, value->day = (SQLUSMALLINT)d;
        return 0;
    }
    case SQL_C_TYPE_TIME:
    {
        SQL_TIME_STRUCT* value = (SQL_TIME_STRUCT*)buffer;
        unsigned h, m, s;
        if (sscanf(token, "%u:%u:%u", &h, &m, &s) != 3)
        {
            return -1;
        }
        value->hour = (SQLUSMALLINT)h, value->minute = (SQLUSMALLINT)m, value->second = (SQLUSMALLINT)s;
        return 0;
    }
    case SQL_C_TYPE_TIMESTAMP:
    {
        SQL_TIMESTAMP_STRUCT* value = (SQL_TIMESTAMP_STRUCT*)buffer;
        int y, mo, d;
        unsigned h, mi, s, f = 0;
        /* Six conversions are enough: without a fraction f keeps its 0. The fraction is taken as a
           plain count of billionths, so half a second has to be written .500000000, while .5 means
           5 billionths. */
        if (sscanf(token, "%d-%d-%d %u:%u:%u.%u", &y, &mo, &d, &h, &mi, &s, &f) < 6)
        {
            return -1;
        }
        value->year = (SQLSMALLINT)y, value->month = (SQLUSMALLINT)mo, value->day = (SQLUSMALLINT)d;
        value->hour = (SQLUSMALLINT)h, value->minute = (SQLUSMALLINT)mi, value->second = (SQLUSMALLINT)s;
        value->fraction = f;
        return 0;
    }
    case SQL_C_GUID:
    {
        SQLGUID* value = (SQLGUID*)buffer;
        unsigned d1, d2, d3, b[8];
        /* The widths split the digits without separators, and the last eight pairs go to the bytes
           of Data4. They are read as unsigned because %x needs that type, then narrowed. */
        if (sscanf(token, "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &d1, &d2, &d3, &b[0], &b[1], &b[2], &b[3], &b[4],
                   &b[5], &b[6], &b[7]) != 11)
        {
            return -1;
        }
        value->Data1 = d1, value->Data2 = (unsigned short)d2, value->Data3 = (unsigned short)d3;
        for (int i = 0; i < 8; ++i)
        {
            value->Data4[i] = (unsigned char)b[i];
        }
        return 0;
    }
    default:
        if (is_interval(c_type))
        {
            return parse_interval(token, (SQL_INTERVAL_STRUCT*)buffer);
        }
        /* SQL_C_DEFAULT ends here too: it can be printed by format_value but not parsed. */
        return -1;
    }
    /* A number must use at least one character and reach the token's end, so an empty token and
       "12x" are both refused. */
    return end && *end == '\0' && end != token ? 0 : -1;
}

/* Appends the bytes in double quotes, with quote and backslash escaped and control bytes as \x and
   two hex digits: a line feed prints as \x0A. Bytes from 0x80 up pass unchanged, so UTF-8 stays
   readable. The length rules, so a zero byte inside it prints as \x00. */
void format_quoted(const char* data, size_t length, struct Text* out)
{
    text_append(out, "\"", 1);
    for (size_t i = 0; i < length; ++i)
    {
        unsigned char c = (unsigned char)data[i];
        if (c == '"' || c == '\\')
        {
            text_printf(out, "\\%c", c);
        }
        else if (c < 0x20 || c == 0x7F)
        {
            text_printf(out, "\\x%02X", c);
        }
        else
        {
            text_append(out, (const char*)&c, 1);
        }
    }
    text_append(out, "\"", 1);
}

/* Prints the indicator after a value, converted from bytes to units: 10 bytes of two-byte
   characters print as /5. */
static void format_length(SQLLEN indicator, int unit, struct Text* out)
{
    /* SQL_NO_TOTAL is a negative marker and not a length, so it is tested before the division. */
    if (indicator == SQL_NO_TOTAL)
    {
        text_printf(out, "/NO_TOTAL");
    }
    else
    {
        text_printf(out, "/%lld", (long long)(indicator / unit));
    }
}

/* Text and binary values: what the buffer holds (up to the terminator within the buffer), then the indicator. */
static void format_variable(SQLSMALLINT c_type, const char* buffer, SQLLEN buffer_length, SQLLEN indicator,
                            struct Text* out)
{
    /* For a truncated value the indicator gives the full length, beyond the buffer: with 25 in a
       10-byte buffer held is 10, and the text stops at the terminator after 9 characters, followed
       by /25. */
    size_t held = indicator == SQL_NO_TOTAL || indicator > buffer_length ? (size_t)buffer_length : (size_t)indicator;
    if (c_type == SQL_C_CHAR)
    {
        held = strnlen(buffer, held);
        format_quoted(buffer, held, out);
        format_length(indicator, 1, out);
    }
    else if (c_type == SQL_C_WCHAR)
    {
        const SQLWCHAR* wide = (const SQLWCHAR*)buffer;
        size_t units = 0;
        /* Stops at the terminator or at the end of what is held, whichever comes first, so a
           buffer without a terminator is not overrun. */
        while (units < held / sizeof(SQLWCHAR) && wide[units])
        {
            ++units;
        }
        struct Text utf8 = {0};
        wide_to_utf8(wide, units, &utf8);
        /* An empty value leaves utf8 without a buffer, so an empty literal takes its place. */
        format_quoted(utf8.data ? utf8.data : "", utf8.length, out);
        free(utf8.data);
        format_length(indicator, WCHAR_SIZE, out);
    }
    else
    {
        text_append(out, "x'", 2);
        /* Binary data has no terminator, so every held byte is printed, zeros included. */
        for (size_t i = 0; i < held; ++i)
        {
            text_printf(out, "%02X", (unsigned char)buffer[i]);
        }
        text_append(out, "'", 1);
        format_length(indicator, 1, out);
    }
}

/* The counterpart of parse_value: numbers, dates, times and GUIDs print in a form it reads back,
   timestamps and intervals do so inside quotes, and character and binary values also carry their
   length. For fixed-size types the indicator matters only as the null marker. The buffer must be
   aligned for the type. */
void format_value(SQLSMALLINT c_type, const char* buffer, SQLLEN buffer_length, SQLLEN indicator, struct Text* out)
{
    if (indicator == SQL_NULL_DATA)
    {
        text_printf(out, "NULL");
        return;
    }
    switch (c_type)
    {
    case SQL_C_CHAR:
    case SQL_C_WCHAR:
    case SQL_C_BINARY:
        format_variable(c_type, buffer, buffer_length, indicator, out);
        return;
    case SQL_C_DEFAULT: /* read only from columns whose default C type is SQL_C_CHAR */
        format_variable(SQL_C_CHAR, buffer, buffer_length, indicator, out);
        return;
    case SQL_C_BIT:
    case SQL_C_UTINYINT:
        text_printf(out, "%u", *(const unsigned char*)buffer);
        return;
    case SQL_C_STINYINT:
    case SQL_C_TINYINT:
        text_printf(out, "%d", *(const signed char*)buffer);
        return;
    case SQL_C_SSHORT:
    case SQL_C_SHORT:
        text_printf(out, "%d", *(const SQLSMALLINT*)buffer);
        return;
    case SQL_C_USHORT:
        text_printf(out, "%u", *(const SQLUSMALLINT*)buffer);
        return;
    case SQL_C_SLONG:
    case SQL_C_LONG:
        text_printf(out, "%d", (int)*(const SQLINTEGER*)buffer);
        return;
    case SQL_C_ULONG:
        text_printf(out, "%u", (unsigned)*(const SQLUINTEGER*)buffer);
        return;
    case SQL_C_SBIGINT:
        text_printf(out, "%lld", (long long)*(const SQLBIGINT*)buffer);
        return;
    case SQL_C_UBIGINT:
        text_printf(out, "%llu", (unsigned long long)*(const SQLUBIGINT*)buffer);
        return;
    case SQL_C_FLOAT:
        /* Nine significant digits identify a float exactly and 17 a double, so different values
           print differently; 0.1 as a float shows as 0.100000001. */
        text_printf(out, "%.9g", (double)*(const SQLREAL*)buffer);
        return;
    case SQL_C_DOUBLE:
        text_printf(out, "%.17g", *(const SQLDOUBLE*)buffer);
        return;
    case SQL_C_NUMERIC:
    {
        const SQL_NUMERIC_STRUCT* value = (const SQL_NUMERIC_STRUCT*)buffer;
        unsigned __int128 digits = 0;
        /* Goes from the highest byte down, since val holds the lowest first: 39 30 followed by
           zeros gives 12345. */
        for (int i = SQL_MAX_NUMERIC_LEN - 1; i >= 0; --i)
        {
            digits = (digits << 8) | value->val[i];
        }
        /* Large enough for the 39 digits a 128-bit number can have. They are written backwards
           from the end, and do-while makes zero print as one 0. */
        char text[48];
        int n = (int)sizeof(text) - 1;
        text[n] = '\0';
        do
        {
            text[--n] = (char)('0' + (int)(digits % 10));
            digits /= 10;
        } while (digits);
        /* The digits are unscaled: -123.45 with precision 10 and scale 2 prints as 10/2/-12345. */
        text_printf(out, "%d/%d/%c%s", value->precision, value->scale, value->sign ? '+' : '-', text + n);
        return;
    }
    case SQL_C_TYPE_DATE:
    {
        const SQL_DATE_STRUCT* v = (const SQL_DATE_STRUCT*)buffer;
        text_printf(out, "%04d-%02u-%02u", v->year, v->month, v->day);
        return;
    }
    case SQL_C_TYPE_TIME:
    {
        const SQL_TIME_STRUCT* v = (const SQL_TIME_STRUCT*)buffer;
        text_printf(out, "%02u:%02u:%02u", v->hour, v->minute, v->second);
        return;
    }
    case SQL_C_TYPE_TIMESTAMP:
    {
        const SQL_TIMESTAMP_STRUCT* v = (const SQL_TIMESTAMP_STRUCT*)buffer;
        /* The fraction is padded to nine digits, so 5 billionths print as .000000005 and not as
           half a second. */
        text_printf(out, "\"%04d-%02u-%02u %02u:%02u:%02u.%09u\"", v->year, v->month, v->day, v->hour, v->minute,
                    v->second, (unsigned)v->fraction);
        return;
    }
    case SQL_C_GUID:
    {
        const SQLGUID* v = (const SQLGUID*)buffer;
        text_printf(out, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", (unsigned)v->Data1, v->Data2, v->Data3,
                    v->Data4[0], v->Data4[1], v->Data4[2], v->Data4[3], v->Data4[4], v->Data4[5], v->Data4[6],
                    v->Data4[7]);
        return;
    }
    default:
        if (is_interval(c_type))
        {
            const SQL_INTERVAL_STRUCT* v = (const SQL_INTERVAL_STRUCT*)buffer;
            char sign = v->interval_sign == SQL_TRUE ? '-' : '+';
            /* The kind stored in the value, not the C type asked for, selects the union member, as
               it tells which one was filled. */
            if (v->interval_type == SQL_IS_YEAR || v->interval_type == SQL_IS_MONTH ||
                v->interval_type == SQL_IS_YEAR_TO_MONTH)
            {
                text_printf(out, "\"t%d %c%u-%u\"", (int)v->interval_type, sign, (unsigned)v->intval.year_month.year,
                            (unsigned)v->intval.year_month.month);
            }
            else
            {
                /* Every day-time kind prints all its fields, including those outside the kind,
                   which is the full form parse_interval requires. */
                text_printf(out, "\"t%d %c%u %u:%u:%u.%u\"", (int)v->interval_type, sign,
                            (unsigned)v->intval.day_second.day, (unsigned)v->intval.day_second.hour,
                            (unsigned)v->intval.day_second.minute, (unsigned)v->intval.day_second.second,
                            (unsigned)v->intval.day_second.fraction);
            }
            return;
        }
        text_printf(out, "<C type %d>", c_type);
    }
}

static const char* return_code_name(SQLRETURN rc)
{
    switch (rc)
    {
    case SQL_SUCCESS:
        return "SUCCESS";
    case SQL_SUCCESS_WITH_INFO:
        return "SUCCESS_WITH_INFO";
    case SQL_NO_DATA:
        return "NO_DATA";
    case SQL_ERROR:
        return "ERROR";
    case SQL_INVALID_HANDLE:
        return "INVALID_HANDLE";
    case SQL_STILL_EXECUTING:
        return "STILL_EXECUTING";
    case SQL_NEED_DATA:
        return "NEED_DATA";
    default:
        return "UNKNOWN";
    }
}

/* Prints the return code's name and then the SQLSTATE of each diagnostic record in order, as in
   "ERROR 42601". It has to run before another call on the handle replaces the records. */
void format_result(SQLRETURN rc, SQLSMALLINT handle_type, SQLHANDLE handle, struct Text* out)
{
    text_printf(out, "%s", return_code_name(rc));
    /* For these two codes, or without a handle, the name stands alone and no records are read. */
    if (rc == SQL_INVALID_HANDLE || rc == SQL_STILL_EXECUTING || !handle)
    {
        return;
    }
    for (SQLSMALLINT record = 1;; ++record)
    {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLCHAR message[1024];
        SQLSMALLINT length = 0;
        SQLRETURN diag = odbc.SQLGetDiagRec(handle_type, handle, record, state, &native, message,
                                            (SQLSMALLINT)sizeof(message), &length);
        /* SQL_SUCCESS_WITH_INFO means the message was cut to the buffer; the state is still
           complete, and the message is not printed. Another code, such as SQL_NO_DATA after the
           last record, ends the list. */
        if (diag != SQL_SUCCESS && diag != SQL_SUCCESS_WITH_INFO)
        {
            break;
        }
        text_printf(out, " %s", (const char*)state);
    }
}

/* Compares the handle's first record alone; a handle without records gives 0. Reading does not
   remove the record, so the load commands can check it here and then read it again to describe a
   failure. */
int first_state_is(SQLSMALLINT handle_type, SQLHANDLE handle, const char* state)
{
    SQLCHAR found[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[512];
    SQLSMALLINT length = 0;
    return succeeded(odbc.SQLGetDiagRec(handle_type, handle, 1, found, &native, message, (SQLSMALLINT)sizeof(message),
                                        &length)) &&
           strcmp((const char*)found, state) == 0;
}
