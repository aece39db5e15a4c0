// Per-encoding character length and display width, UTF-8 helpers and the display width of a code point.
#include "libpq/pq_port.h"

#include <string.h>

namespace
{
// Encodings whose lead bytes follow the same pattern share one value. The length and width
// functions switch on this value and not on the encoding id, so an encoding with an existing
// pattern needs a table entry but no new case.
enum EncodingRules
{
    RULES_SINGLE,
    RULES_EUC_JP,
    RULES_EUC_KR,
    RULES_JOHAB,
    RULES_EUC_CN,
    RULES_EUC_TW,
    RULES_UTF8,
    RULES_MULE,
    RULES_SJIS,
    RULES_BIG5,
    RULES_GB18030
};

// maxLength is the longest byte count of one character, while rules picks the branch that measures
// an actual character.
struct EncodingInfo
{
    int maxLength;
    EncodingRules rules;
};

// The array is indexed by encoding id, so the entries in the included list must stand in id order.
// The macro drops NAME, so a swapped pair would still compile and give both encodings the wrong
// rules.
constexpr EncodingInfo ENCODINGS[] = {
#define PQ_ENCODING(NAME, MAXLEN, RULES) {MAXLEN, RULES_##RULES},
#include "libpq/port/pq_encodings.def"
};
// This catches an added or missing entry, but not a wrong order.
static_assert(sizeof(ENCODINGS) / sizeof(ENCODINGS[0]) == PG_ENCODING_COUNT);

// Both ends belong to the range; a single code point has first equal to last.
struct CodeRange
{
    unsigned int first;
    unsigned int last;
};

constexpr CodeRange COMBINING[] = {
#include "libpq/port/pq_wcwidth_table.inc"
};
static_assert(sizeof(COMBINING) / sizeof(COMBINING[0]) == PQ_WCWIDTH_COMBINING_COUNT);

// An id outside the table, negative ones included, gets the PG_SQL_ASCII entry, so callers may
// pass an unchecked id.
const EncodingInfo& infoFor(int encoding)
{
    if (encoding < 0 || encoding >= PG_ENCODING_COUNT)
        return ENCODINGS[PG_SQL_ASCII];
    return ENCODINGS[encoding];
}

// Zero takes no column, a control character gives -1 and the rest give 1. Bytes from 0x80 up also
// count as 1 here, so multibyte encodings must sort those out before calling.
int asciiWidth(unsigned char c)
{
    if (c == 0)
        return 0;
    if (c < 0x20 || c == 0x7F)
        return -1;
    return 1;
}

// Binary search over COMBINING, which must stay sorted in ascending order without overlaps;
// otherwise the search can discard the half that holds the match.
bool isCombining(unsigned int ucs)
{
    if (ucs < COMBINING[0].first || ucs > COMBINING[PQ_WCWIDTH_COMBINING_COUNT - 1].last)
        return false;
    int lo = 0, hi = PQ_WCWIDTH_COMBINING_COUNT - 1;
    while (lo <= hi)
    {
        int mid = (lo + hi) / 2;
        if (ucs > COMBINING[mid].last)
            lo = mid + 1;
        else if (ucs < COMBINING[mid].first)
            hi = mid - 1;
        else
            return true;
    }
    return false;
}
} // namespace

// Gives 0 for NUL and combining marks, -1 for control characters and values above 0x10FFFF, 2 for
// wide characters and 1 otherwise.
int ucs_wcwidth(unsigned int ucs)
{
    if (ucs == 0)
        return 0;
    if (ucs < 0x20 || (ucs >= 0x7F && ucs < 0xA0) || ucs > 0x0010FFFF)
        return -1;
    // This must come before the wide test, so that a combining mark inside a wide block counts as
    // 0 and not 2.
    if (isCombining(ucs))
        return 0;
    // The first comparison spares lower code points the whole chain. 0x4E00 lies in 0x2E80 to
    // 0xA4CF and gives 2, while 0x300A lies in the same block but is excluded by name and gives 1.
    if (ucs >= 0x1100 &&
        (ucs <= 0x115F ||
         (ucs >= 0x2E80 && ucs <= 0xA4CF && ucs != 0x303F && ucs != 0x300A && ucs != 0x300B && ucs != 0x301A &&
          ucs != 0x301B) ||
         (ucs >= 0xAC00 && ucs <= 0xD7A3) || (ucs >= 0xF900 && ucs <= 0xFAFF) || (ucs >= 0xFE30 && ucs <= 0xFE6F) ||
         (ucs >= 0xFF00 && ucs <= 0xFF5F) || (ucs >= 0xFFE0 && ucs <= 0xFFE6) ||
         (ucs >= 0x20000 && ucs <= 0x2FFFF)))
        return 2;
    return 1;
}

// Looks at the lead byte only and does not check that the following bytes exist. A stray
// continuation byte or an invalid lead counts as 1, so a scanning loop always moves forward.
int pg_utf_mblen(const unsigned char* s)
{
    if ((*s & 0xE0) == 0xC0)
        return 2;
    if ((*s & 0xF0) == 0xE0)
        return 3;
    if ((*s & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// Joins the payload bits of the bytes: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC. Continuation
// bytes are masked but not verified, so validation is the job of pg_utf8_islegal.
int utf8_to_unicode(const unsigned char* c)
{
    if ((*c & 0x80) == 0)
        return c[0];
    // A sequence cut short by the string's terminator is never read past it.
    if ((*c & 0xE0) == 0xC0)
        return c[1] == 0 ? -1 : ((c[0] & 0x1F) << 6) | (c[1] & 0x3F);
    if ((*c & 0xF0) == 0xE0)
        return (c[1] == 0 || c[2] == 0) ? -1 : ((c[0] & 0x0F) << 12) | ((c[1] & 0x3F) << 6) | (c[2] & 0x3F);
    if ((*c & 0xF8) == 0xF0)
        return (c[1] == 0 || c[2] == 0 || c[3] == 0)
                   ? -1
                   : ((c[0] & 0x07) << 18) | ((c[1] & 0x3F) << 12) | ((c[2] & 0x3F) << 6) | (c[3] & 0x3F);
    return -1;
}

// Writes one to four bytes without a terminator, so the buffer needs room for four. 0x20AC becomes
// E2 82 AC. The value is not range-checked.
unsigned char* unicode_to_utf8(unsigned int c, unsigned char* utf8string)
{
    if (c <= 0x7F)
        utf8string[0] = static_cast<unsigned char>(c);
    else if (c <= 0x7FF)
    {
        utf8string[0] = static_cast<unsigned char>(0xC0 | ((c >> 6) & 0x1F));
        utf8string[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    else if (c <= 0xFFFF)
    {
        utf8string[0] = static_cast<unsigned char>(0xE0 | ((c >> 12) & 0x0F));
        utf8string[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        utf8string[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    else
    {
        utf8string[0] = static_cast<unsigned char>(0xF0 | ((c >> 18) & 0x07));
        utf8string[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        utf8string[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        utf8string[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    return utf8string;
}

// Checks from the last byte back to the first by falling through the cases. The length must come
// from pg_utf_mblen for the same bytes, because the lead byte is not compared with it.
bool pg_utf8_islegal(const unsigned char* source, int length)
{
    unsigned char a;
    switch (length)
    {
        default:
            return false;
        case 4:
            a = source[3];
            if (a < 0x80 || a > 0xBF)
                return false;
            [[fallthrough]];
        case 3:
            a = source[2];
            if (a < 0x80 || a > 0xBF)
                return false;
            [[fallthrough]];
        case 2:
            a = source[1];
            // Four lead bytes narrow the second byte. After E0 and F0 the low values would be
            // overlong forms, after ED the high ones would be surrogates, and after F4 they would
            // exceed 0x10FFFF.
            switch (*source)
            {
                case 0xE0:
                    if (a < 0xA0 || a > 0xBF)
                        return false;
                    break;
                case 0xED:
                    if (a < 0x80 || a > 0x9F)
                        return false;
                    break;
                case 0xF0:
                    if (a < 0x90 || a > 0xBF)
                        return false;
                    break;
                case 0xF4:
                    if (a < 0x80 || a > 0x8F)
                        return false;
                    break;
                default:
                    if (a < 0x80 || a > 0xBF)
                        return false;
                    break;
            }
            [[fallthrough]];
        case 1:
            a = *source;
            // Refuses continuation bytes as a lead, and also C0 and C1, which could only spell
            // values below 0x80 in two bytes.
            if (a >= 0x80 && a < 0xC2)
                return false;
            if (a > 0xF4)
                return false;
            break;
    }
    return true;
}

// Counts characters, not bytes; an empty string gives 0 and the first malformed or truncated
// character gives -1.
int pg_utf8_string_len(const char* source)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(source);
    int count = 0;
    while (*p != '\0')
    {
        int len = pg_utf_mblen(p);
        // The terminator is looked for before the legality check, which reads the last byte first
        // and could otherwise read beyond the string.
        for (int i = 1; i < len; i++)
        {
            if (p[i] == '\0')
                return -1;
        }
        if (!pg_utf8_islegal(p, len))
            return -1;
        p += len;
        count++;
    }
    return count;
}

int pg_encoding_max_length(int encoding)
{
    return infoFor(encoding).maxLength;
}

// Decides from the lead byte, plus the second byte for GB18030. The result may exceed the bytes
// that remain, so callers must limit their step themselves.
int pg_encoding_mblen(int encoding, const char* mbstr)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(mbstr);
    unsigned char c = *s;
    switch (infoFor(encoding).rules)
    {
        case RULES_SINGLE:
            return 1;
        case RULES_EUC_JP:
        case RULES_EUC_KR:
        case RULES_JOHAB:
            // The two shift bytes are also above 0x80, so they must be tested before the general
            // two-byte rule.
            if (c == 0x8E)
                return 2;
            if (c == 0x8F)
                return 3;
            return c >= 0x80 ? 2 : 1;
        case RULES_EUC_CN:
        case RULES_BIG5:
            return c >= 0x80 ? 2 : 1;
        case RULES_EUC_TW:
            if (c == 0x8E)
                return 4;
            if (c == 0x8F)
                return 3;
            return c >= 0x80 ? 2 : 1;
        case RULES_UTF8:
            return pg_utf_mblen(s);
        case RULES_MULE:
            if (c >= 0x81 && c <= 0x8D)
                return 2;
            if (c >= 0x90 && c <= 0x9B)
                return 3;
            if (c == 0x9C || c == 0x9D)
                return 4;
            return 1;
        case RULES_SJIS:
            // These are single-byte half-width katakana and must be taken out before the rule for
            // high bytes.
            if (c >= 0xA1 && c <= 0xDF)
                return 1;
            return c >= 0x80 ? 2 : 1;
        case RULES_GB18030:
            if (c < 0x80)
                return 1;
            // A digit as second byte marks the four-byte form: 81 30 gives 4, 81 40 gives 2.
            return (s[1] >= 0x30 && s[1] <= 0x39) ? 4 : 2;
    }
    return 1;
}

// Width in columns of the first character, with -1 for control characters under most rules.
int pg_encoding_dsplen(int encoding, const char* mbstr)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(mbstr);
    unsigned char c = *s;
    switch (infoFor(encoding).rules)
    {
        case RULES_SINGLE:
            return asciiWidth(c);
        case RULES_EUC_JP:
            // Half-width katakana: two bytes long but one column wide, so length and width differ
            // here.
            if (c == 0x8E)
                return 1;
            return c >= 0x80 ? 2 : asciiWidth(c);
        case RULES_EUC_KR:
        case RULES_JOHAB:
        case RULES_EUC_CN:
        case RULES_EUC_TW:
        case RULES_BIG5:
        case RULES_GB18030:
            return c >= 0x80 ? 2 : asciiWidth(c);
        case RULES_UTF8:
        {
            // A sequence that cannot be decoded reports -1, just as a control character does.
            int cp = utf8_to_unicode(s);
            return cp < 0 ? -1 : ucs_wcwidth(static_cast<unsigned int>(cp));
        }
        case RULES_MULE:
            // This branch does not consult asciiWidth, so control characters and NUL count as one
            // column here.
            if ((c >= 0x90 && c <= 0x99) || c == 0x9C || c == 0x9D)
                return 2;
            return 1;
        case RULES_SJIS:
            if (c >= 0xA1 && c <= 0xDF)
                return 1;
            return c >= 0x80 ? 2 : asciiWidth(c);
    }
    return asciiWidth(c);
}
