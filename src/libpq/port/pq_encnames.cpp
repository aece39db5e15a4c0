// Encoding names: the server's names, the alias table behind name look-ups, and the locale codeset table.
#include "libpq/port/pq_encnames.h"

#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>

// Translates between encoding names and encoding numbers, and derives an encoding from a locale.
// Names given by callers are reduced to lower-case letters and digits and looked up by binary
// search in the sorted alias table, whereas codeset names from the C library are compared one
// after another with the second table. This first array serves the opposite direction and is
// indexed directly by encoding number, so the order of the included definitions must match the
// numeric values.
const char* const PQ_ENCODING_NAMES[] = {
#define PQ_ENCODING(NAME, MAXLEN, RULES) #NAME,
#include "libpq/port/pq_encodings.def"
};

// Cleaned names (letters and digits, lower case) sorted by strcmp for binary search.
const PqEncodingAlias PQ_ENCODING_ALIASES[] = {
    {"abc", PG_WIN1258},           // alias of WIN1258
    {"alt", PG_WIN866},            // alias of WIN866
    {"big5", PG_BIG5},
    {"euccn", PG_EUC_CN},
    {"eucjis2004", PG_EUC_JIS_2004},
    {"eucjp", PG_EUC_JP},
    {"euckr", PG_EUC_KR},
    {"euctw", PG_EUC_TW},
    {"gb18030", PG_GB18030},
    {"gbk", PG_GBK},
    {"iso88591", PG_LATIN1},
    {"iso885910", PG_LATIN6},
    {"iso885913", PG_LATIN7},
    {"iso885914", PG_LATIN8},
    {"iso885915", PG_LATIN9},
    {"iso885916", PG_LATIN10},
    {"iso88592", PG_LATIN2},
    {"iso88593", PG_LATIN3},
    {"iso88594", PG_LATIN4},
    {"iso88595", PG_ISO_8859_5},
    {"iso88596", PG_ISO_8859_6},
    {"iso88597", PG_ISO_8859_7},
    {"iso88598", PG_ISO_8859_8},
    {"iso88599", PG_LATIN5},
    {"johab", PG_JOHAB},
    {"koi8", PG_KOI8R},            // alias of KOI8R
    {"koi8r", PG_KOI8R},
    {"koi8u", PG_KOI8U},
    {"latin1", PG_LATIN1},
    {"latin10", PG_LATIN10},
    {"latin2", PG_LATIN2},
    {"latin3", PG_LATIN3},
    {"latin4", PG_LATIN4},
    {"latin5", PG_LATIN5},
    {"latin6", PG_LATIN6},
    {"latin7", PG_LATIN7},
    {"latin8", PG_LATIN8},
    {"latin9", PG_LATIN9},
    {"mskanji", PG_SJIS},          // alias of SJIS
    {"muleinternal", PG_MULE_INTERNAL},
    {"shiftjis", PG_SJIS},         // alias of SJIS
    {"shiftjis2004", PG_SHIFT_JIS_2004},
    {"sjis", PG_SJIS},
    {"sqlascii", PG_SQL_ASCII},
    {"tcvn", PG_WIN1258},          // alias of WIN1258
    {"tcvn5712", PG_WIN1258},      // alias of WIN1258
    {"uhc", PG_UHC},
    {"unicode", PG_UTF8},          // alias of UTF8
    {"utf8", PG_UTF8},
    {"vscii", PG_WIN1258},         // alias of WIN1258
    {"win", PG_WIN1251},           // alias of WIN1251
    {"win1250", PG_WIN1250},
    {"win1251", PG_WIN1251},
    {"win1252", PG_WIN1252},
    {"win1253", PG_WIN1253},
    {"win1254", PG_WIN1254},
    {"win1255", PG_WIN1255},
    {"win1256", PG_WIN1256},
    {"win1257", PG_WIN1257},
    {"win1258", PG_WIN1258},
    {"win866", PG_WIN866},
    {"win874", PG_WIN874},
    {"win932", PG_SJIS},           // alias of SJIS
    {"win936", PG_GBK},            // alias of GBK
    {"win949", PG_UHC},            // alias of UHC
    {"win950", PG_BIG5},           // alias of BIG5
    {"windows1250", PG_WIN1250},
    {"windows1251", PG_WIN1251},
    {"windows1252", PG_WIN1252},
    {"windows1253", PG_WIN1253},
    {"windows1254", PG_WIN1254},
    {"windows1255", PG_WIN1255},
    {"windows1256", PG_WIN1256},
    {"windows1257", PG_WIN1257},
    {"windows1258", PG_WIN1258},
    {"windows866", PG_WIN866},
    {"windows874", PG_WIN874},
    {"windows932", PG_SJIS},
    {"windows936", PG_GBK},
    {"windows949", PG_UHC},
    {"windows950", PG_BIG5},
};

// Codeset names of the C library's locales, compared without regard to case; the first match wins.
const PqEncodingAlias PQ_LOCALE_CODESETS[] = {
    {"US-ASCII", PG_SQL_ASCII},
    {"EUC-JP", PG_EUC_JP}, {"eucJP", PG_EUC_JP}, {"IBM-eucJP", PG_EUC_JP}, {"sdeckanji", PG_EUC_JP},
    {"CP20932", PG_EUC_JP},
    {"EUC-CN", PG_EUC_CN}, {"eucCN", PG_EUC_CN}, {"IBM-eucCN", PG_EUC_CN}, {"GB2312", PG_EUC_CN},
    {"dechanzi", PG_EUC_CN}, {"CP20936", PG_EUC_CN},
    {"EUC-KR", PG_EUC_KR}, {"eucKR", PG_EUC_KR}, {"IBM-eucKR", PG_EUC_KR}, {"deckorean", PG_EUC_KR},
    {"5601", PG_EUC_KR}, {"CP51949", PG_EUC_KR},
    {"EUC-TW", PG_EUC_TW}, {"eucTW", PG_EUC_TW}, {"IBM-eucTW", PG_EUC_TW}, {"cns11643", PG_EUC_TW},
    {"UTF-8", PG_UTF8}, {"utf8", PG_UTF8}, {"CP65001", PG_UTF8},
    {"ISO-8859-1", PG_LATIN1}, {"ISO8859-1", PG_LATIN1}, {"iso88591", PG_LATIN1}, {"CP28591", PG_LATIN1},
    {"ISO-8859-2", PG_LATIN2}, {"ISO8859-2", PG_LATIN2}, {"iso88592", PG_LATIN2}, {"CP28592", PG_LATIN2},
    {"ISO-8859-3", PG_LATIN3}, {"ISO8859-3", PG_LATIN3}, {"iso88593", PG_LATIN3}, {"CP28593", PG_LATIN3},
    {"ISO-8859-4", PG_LATIN4}, {"ISO8859-4", PG_LATIN4}, {"iso88594", PG_LATIN4}, {"CP28594", PG_LATIN4},
    {"ISO-8859-9", PG_LATIN5}, {"ISO8859-9", PG_LATIN5}, {"iso88599", PG_LATIN5}, {"CP28599", PG_LATIN5},
    {"ISO-8859-10", PG_LATIN6}, {"ISO8859-10", PG_LATIN6}, {"iso885910", PG_LATIN6},
    {"ISO-8859-13", PG_LATIN7}, {"ISO8859-13", PG_LATIN7}, {"iso885913", PG_LATIN7},
    {"ISO-8859-14", PG_LATIN8}, {"ISO8859-14", PG_LATIN8}, {"iso885914", PG_LATIN8},
    {"ISO-8859-15", PG_LATIN9}, {"ISO8859-15", PG_LATIN9}, {"iso885915", PG_LATIN9}, {"CP28605", PG_LATIN9},
    {"ISO-8859-16", PG_LATIN10}, {"ISO8859-16", PG_LATIN10}, {"iso885916", PG_LATIN10},
    {"ISO-8859-5", PG_ISO_8859_5}, {"ISO8859-5", PG_ISO_8859_5}, {"iso88595", PG_ISO_8859_5},
    {"CP28595", PG_ISO_8859_5},
    {"ISO-8859-6", PG_ISO_8859_6}, {"ISO8859-6", PG_ISO_8859_6}, {"iso88596", PG_ISO_8859_6},
    {"CP28596", PG_ISO_8859_6},
    {"ISO-8859-7", PG_ISO_8859_7}, {"ISO8859-7", PG_ISO_8859_7}, {"iso88597", PG_ISO_8859_7},
    {"CP28597", PG_ISO_8859_7},
    {"ISO-8859-8", PG_ISO_8859_8}, {"ISO8859-8", PG_ISO_8859_8}, {"iso88598", PG_ISO_8859_8},
    {"CP28598", PG_ISO_8859_8},
    {"KOI8-R", PG_KOI8R}, {"CP20866", PG_KOI8R},
    {"KOI8-U", PG_KOI8U}, {"CP21866", PG_KOI8U},
    {"CP866", PG_WIN866},
    {"CP874", PG_WIN874},
    {"CP1250", PG_WIN1250},
    {"CP1251", PG_WIN1251}, {"ansi-1251", PG_WIN1251},
    {"CP1252", PG_WIN1252}, {"CP1253", PG_WIN1253}, {"CP1254", PG_WIN1254}, {"CP1255", PG_WIN1255},
    {"CP1256", PG_WIN1256}, {"CP1257", PG_WIN1257}, {"CP1258", PG_WIN1258},
    {"SJIS", PG_SJIS}, {"PCK", PG_SJIS}, {"CP932", PG_SJIS}, {"SHIFT_JIS", PG_SJIS},
    {"BIG5", PG_BIG5}, {"BIG5HKSCS", PG_BIG5}, {"Big5-HKSCS", PG_BIG5}, {"CP950", PG_BIG5},
    {"GBK", PG_GBK}, {"CP936", PG_GBK},
    {"UHC", PG_UHC}, {"CP949", PG_UHC},
    {"GB18030", PG_GB18030}, {"CP54936", PG_GB18030},
    {"JOHAB", PG_JOHAB}, {"CP1361", PG_JOHAB},
    {"SJIS_2004", PG_SHIFT_JIS_2004},
};

// Case and punctuation do not matter: "Shift_JIS" is reduced to "shiftjis" and found as PG_SJIS.
// The result is -1 for a null, empty, overlong or unknown name.
int pg_char_to_encoding(const char* name)
{
    if (name == nullptr || *name == '\0')
        return -1;
    size_t len = strlen(name);
    // The raw length is limited, not the cleaned one. At most 63 characters can follow, which
    // leaves room for the terminator in key[64].
    if (len >= 64)
        return -1;
    char key[64];
    size_t k = 0;
    for (const char* p = name; *p != '\0'; p++)
    {
        char c = *p;
        // Explicit ASCII ranges keep the result independent of the current locale. Any other byte
        // is dropped, so "ISO 8859-1" and "iso88591" give the same key.
        if (c >= 'A' && c <= 'Z')
            key[k++] = static_cast<char>(c + ('a' - 'A'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            key[k++] = c;
    }
    // A name of punctuation alone leaves an empty key, which matches no alias and falls through to
    // -1.
    key[k] = '\0';
    // PQ_ENCODING_ALIAS_COUNT has to equal the number of rows: a larger value would read past the
    // table and a smaller one would hide the last names.
    int lo = 0, hi = PQ_ENCODING_ALIAS_COUNT - 1;
    while (lo <= hi)
    {
        int mid = (lo + hi) / 2;
        // The search order is that of strcmp, so a new alias must be inserted by byte order and
        // not by number: "iso885910" comes before "iso88592".
        int cmp = strcmp(key, PQ_ENCODING_ALIASES[mid].name);
        if (cmp == 0)
            return PQ_ENCODING_ALIASES[mid].encoding;
        if (cmp < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

const char* pg_encoding_to_char(int encoding)
{
    // The range check keeps the index inside the array, so callers may pass the -1 of a failed
    // look-up.
    if (encoding < 0 || encoding >= PG_ENCODING_COUNT)
        return "";
    return PQ_ENCODING_NAMES[encoding];
}

// With a name, LC_CTYPE is switched to that locale for a moment to read its codeset; with null,
// the current locale is read as it stands. Both ways leave a heap copy in `sys`, which is then
// matched against the table. The result is -1 when no encoding can be determined.
int pg_get_encoding_from_locale(const char* ctype, bool write_message)
{
    char* sys = nullptr;
    if (ctype != nullptr)
    {
        // These two names are settled without touching the locale at all.
        if (pg_strcasecmp(ctype, "C") == 0 || pg_strcasecmp(ctype, "POSIX") == 0)
            return PG_SQL_ASCII;
        const char* current = setlocale(LC_CTYPE, nullptr);
        if (current == nullptr)
            return -1;
        // The string from setlocale may be overwritten by the next setlocale call, so a copy is
        // needed to restore the locale later.
        char* saved = strdup(current);
        if (saved == nullptr)
            return -1;
        // A failed setlocale leaves the locale unchanged, so only the copy has to be released.
        if (setlocale(LC_CTYPE, ctype) == nullptr)
        {
            free(saved);
            return -1;
        }
        const char* codeset = nl_langinfo(CODESET);
        // The codeset text has to be copied before the locale is restored, because setlocale may
        // invalidate what nl_langinfo returned.
        sys = codeset != nullptr ? strdup(codeset) : nullptr;
        // The locale belongs to the whole process, so it is put back before anything else can
        // return. A failed strdup above is therefore tested only after this point.
        setlocale(LC_CTYPE, saved);
        free(saved);
    }
    else
    {
        // Storing the name in `ctype` also gives the message at the end something to print when
        // the caller passed null.
        ctype = setlocale(LC_CTYPE, nullptr);
        if (ctype == nullptr)
            return -1;
        if (pg_strcasecmp(ctype, "C") == 0 || pg_strcasecmp(ctype, "POSIX") == 0)
            return PG_SQL_ASCII;
        const char* codeset = nl_langinfo(CODESET);
        // No restore is needed on this path, but the copy is still made so that `sys` is owned,
        // and freed, in the same way on both.
        sys = codeset != nullptr ? strdup(codeset) : nullptr;
    }
    if (sys == nullptr)
        return -1;
    // A linear scan, since this table is grouped by encoding and not sorted. Spellings are
    // compared whole apart from case, so "ISO8859-1" and "ISO-8859-1" each need a row.
    for (const PqEncodingAlias& entry : PQ_LOCALE_CODESETS)
    {
        if (pg_strcasecmp(sys, entry.name) == 0)
        {
            free(sys);
            return entry.encoding;
        }
    }
    // The C library gave no codeset name; this is taken as UTF-8 and is not reported as a failure.
    if (sys[0] == '\0')
    {
        free(sys);
        return PG_UTF8;
    }
    // The flag affects only the text on stderr; the return value is -1 either way. The message
    // uses `sys`, so it has to come before the free.
    if (write_message)
        pg_fprintf(stderr, "could not determine encoding for locale \"%s\": codeset is \"%s\"", ctype, sys);
    if (write_message)
        fputc('\n', stderr);
    free(sys);
    return -1;
}
