// SASLprep (RFC 4013), the stringprep profile (RFC 3454) that SCRAM applies to passwords.
#include "libpq/crypto/pq_crypto.h"

#include "libpq/pq_port.h"
#include "libpq/pq_secret.h"

#include <stdlib.h>
#include <string.h>

namespace
{
// Prepares a password for SCRAM by decoding UTF-8 to code points, mapping some of them,
// normalising to NFKC and encoding the result again. Pure ASCII text takes a short cut and is
// merely copied. Character classes are arrays of inclusive ranges, searched by one shared helper.
// The mapped and normalised arrays hold password text, so each exit wipes the ones it owns, and
// the caller receives only the final string.
struct PqCodeRange
{
    pg_wchar first;
    pg_wchar last;
};

#include "libpq/crypto/pq_stringprep_tables.inc"

constexpr int MAX_SASLPREP_CHARS = 268435455; // inputs at or above this many characters are refused
constexpr pg_wchar ASCII_SPACE = 0x20;

// Binary search over the half-open span [lo, hi). It needs a table that is sorted ascending
// without overlaps; N comes from the array itself, so a table can grow without a separate count.
template <size_t N> bool inTable(pg_wchar code, const PqCodeRange (&table)[N])
{
    if (code < table[0].first || code > table[N - 1].last)
        return false;
    size_t lo = 0, hi = N;
    while (lo < hi)
    {
        size_t mid = lo + (hi - lo) / 2;
        if (code > table[mid].last)
            lo = mid + 1;
        else if (code < table[mid].first)
            hi = mid;
        else
            return true;
    }
    return false;
}

// `count` is in code points, not bytes, and has to include the terminator when that was written.
void freeWiped(pg_wchar* chars, size_t count)
{
    if (chars == nullptr)
        return;
    pqFreeSecret(chars, count * sizeof(pg_wchar));
}

size_t wcharLength(const pg_wchar* s)
{
    size_t n = 0;
    while (s[n] != 0)
        n++;
    return n;
}

// The RFC 3454 section 6 rule on the mapped text: with any R/AL character, no L character, and R/AL at both ends.
bool passesBidiRules(const pg_wchar* chars, size_t count)
{
    bool hasRAL = false, hasL = false;
    for (size_t i = 0; i < count; i++)
    {
        hasRAL |= inTable(chars[i], PQ_BIDI_RAL_RANGES);
        hasL |= inTable(chars[i], PQ_BIDI_L_RANGES);
    }
    if (!hasRAL)
        return true;
    // Reading chars[count - 1] is in bounds because hasRAL can be true only when there was at
    // least one character.
    return !hasL && inTable(chars[0], PQ_BIDI_RAL_RANGES) && inTable(chars[count - 1], PQ_BIDI_RAL_RANGES);
}
} // namespace

bool pg_is_ascii(const char* str)
{
    // Read as unsigned, because plain char may be signed and a byte such as 0xC3 would then
    // compare as negative.
    for (const auto* p = reinterpret_cast<const unsigned char*>(str); *p != '\0'; p++)
    {
        if (*p >= 0x80)
            return false;
    }
    return true;
}

pg_saslprep_rc pg_saslprep(const char* input, char** output)
{
    *output = nullptr;
    // ASCII input skips the mapping, normalisation and table checks below, and an empty string
    // also succeeds here.
    if (pg_is_ascii(input))
    {
        *output = strdup(input);
        return *output != nullptr ? SASLPREP_SUCCESS : SASLPREP_OOM;
    }

    int inputChars = pg_utf8_string_len(input);
    if (inputChars < 0)
        return SASLPREP_INVALID_UTF8;
    if (inputChars >= MAX_SASLPREP_CHARS)
        return SASLPREP_OOM;

    // Map: non-ASCII spaces become a space, characters commonly mapped to nothing go.
    size_t capacity = static_cast<size_t>(inputChars) + 1;
    // One slot per input character plus the terminator is enough, since the mapping yields one
    // code point or none for each character.
    auto* mapped = static_cast<pg_wchar*>(malloc(capacity * sizeof(pg_wchar)));
    if (mapped == nullptr)
        return SASLPREP_OOM;
    size_t count = 0;
    // Stepping by the length of each sequence relies on the validation above; a truncated sequence
    // could otherwise carry p past the terminator.
    for (const auto* p = reinterpret_cast<const unsigned char*>(input); *p != '\0'; p += pg_utf_mblen(p))
    {
        auto code = static_cast<pg_wchar>(utf8_to_unicode(p));
        // The space table is consulted first, so a code point listed in both tables becomes a
        // space instead of vanishing.
        if (inTable(code, PQ_NON_ASCII_SPACE_RANGES))
            mapped[count++] = ASCII_SPACE;
        else if (!inTable(code, PQ_MAPPED_TO_NOTHING_RANGES))
            mapped[count++] = code;
    }
    mapped[count] = 0;
    // Reached when every character was mapped to nothing.
    if (count == 0)
    {
        freeWiped(mapped, capacity);
        return SASLPREP_PROHIBITED;
    }

    pg_wchar* normalized = unicode_normalize(UNICODE_NFKC, mapped);
    if (normalized == nullptr)
    {
        freeWiped(mapped, capacity);
        return SASLPREP_OOM;
    }
    // NFKC can lengthen or shorten the text, so `count` no longer applies. The output buffer and
    // the later wipes are sized from this value.
    size_t normalizedCount = wcharLength(normalized);

    // Prohibited output, unassigned code points and the bidirectional rules are checked on the mapped text.
    bool refused = !passesBidiRules(mapped, count);
    for (size_t i = 0; i < count && !refused; i++)
        refused = inTable(mapped[i], PQ_PROHIBITED_OUTPUT_RANGES) || inTable(mapped[i], PQ_UNASSIGNED_RANGES);
    freeWiped(mapped, capacity);
    if (refused)
    {
        freeWiped(normalized, normalizedCount + 1);
        return SASLPREP_PROHIBITED;
    }

    // UTF-8 takes at most four bytes per code point, so 3 code points reserve 13 bytes with the
    // terminator.
    auto* result = static_cast<unsigned char*>(malloc(normalizedCount * 4 + 1));
    if (result == nullptr)
    {
        freeWiped(normalized, normalizedCount + 1);
        return SASLPREP_OOM;
    }
    unsigned char* q = result;
    for (size_t i = 0; i < normalizedCount; i++)
    {
        unicode_to_utf8(normalized[i], q);
        // The step is read back from the lead byte just written.
        q += pg_utf_mblen(q);
    }
    *q = '\0';
    freeWiped(normalized, normalizedCount + 1);
    *output = reinterpret_cast<char*>(result);
    return SASLPREP_SUCCESS;
}
