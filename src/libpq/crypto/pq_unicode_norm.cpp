// Unicode normalisation (NFC, NFD, NFKC, NFKD of Annex #15) over the generated decomposition table.
#include "libpq/crypto/pq_crypto.h"

#include "libpq/pq_secret.h"

#include <stdlib.h>
#include <string.h>

namespace
{
// Normalises text in up to three passes: full decomposition into a buffer measured beforehand,
// sorting of combining marks by class, and, for the composed forms, recomposition into a second
// array. All passes read one table of these entries, sorted by code point, in which a missing
// entry means class 0 and no decomposition. Hangul syllables bypass the table and are computed.
// The sizing and writing passes must follow the same rules, because the buffer is exactly as large
// as the first one predicts.
struct PqDecomposition
{
    uint32_t codepoint;
    uint8_t combiningClass;
    uint8_t sizeFlags; // decomposition length in the low 5 bits, then the flags below
    uint16_t index;    // into PQ_UNICODE_DECOMPOSITION_CODEPOINTS, or the one code point itself when inline
};

// These four masks cover all eight bits of sizeFlags. For example, 0x61 is a compatibility mapping
// of length 1 stored inline.
constexpr uint8_t DECOMP_LENGTH_MASK = 0x1F;
constexpr uint8_t DECOMP_COMPAT = 0x20;
constexpr uint8_t DECOMP_INLINE = 0x40;
constexpr uint8_t DECOMP_NO_COMPOSE = 0x80;

#include "libpq/crypto/pq_unicode_norm_table.inc"

static_assert(sizeof(PQ_UNICODE_DECOMPOSITIONS) / sizeof(PQ_UNICODE_DECOMPOSITIONS[0]) ==
              PQ_UNICODE_DECOMPOSITION_COUNT);
static_assert(sizeof(PQ_UNICODE_DECOMPOSITION_CODEPOINTS) / sizeof(PQ_UNICODE_DECOMPOSITION_CODEPOINTS[0]) ==
              PQ_UNICODE_DECOMPOSITION_CODEPOINT_COUNT);

// Hangul syllables are decomposed and composed arithmetically.
constexpr pg_wchar HANGUL_S_BASE = 0xAC00;
constexpr pg_wchar HANGUL_L_BASE = 0x1100;
constexpr pg_wchar HANGUL_V_BASE = 0x1161;
// This is one below the first trailing consonant, so trailing index 0 can mean "no trailing
// consonant".
constexpr pg_wchar HANGUL_T_BASE = 0x11A7;
constexpr int HANGUL_L_COUNT = 19;
constexpr int HANGUL_V_COUNT = 21;
constexpr int HANGUL_T_COUNT = 28;
constexpr int HANGUL_N_COUNT = HANGUL_V_COUNT * HANGUL_T_COUNT; // 588
// 19 * 588 = 11172 syllables, so the last one is U+D7A3.
constexpr int HANGUL_S_COUNT = HANGUL_L_COUNT * HANGUL_N_COUNT;

bool isHangulSyllable(pg_wchar c)
{
    return c >= HANGUL_S_BASE && c < HANGUL_S_BASE + HANGUL_S_COUNT;
}

// Binary search on `codepoint`, which is why the table has to be in ascending order. Null is a
// normal outcome and stands for a code point with nothing special about it.
const PqDecomposition* findEntry(pg_wchar code)
{
    if (code < PQ_UNICODE_DECOMPOSITIONS[0].codepoint ||
        code > PQ_UNICODE_DECOMPOSITIONS[PQ_UNICODE_DECOMPOSITION_COUNT - 1].codepoint)
        return nullptr;
    int lo = 0, hi = PQ_UNICODE_DECOMPOSITION_COUNT - 1;
    while (lo <= hi)
    {
        int mid = lo + (hi - lo) / 2;
        if (PQ_UNICODE_DECOMPOSITIONS[mid].codepoint < code)
            lo = mid + 1;
        else if (PQ_UNICODE_DECOMPOSITIONS[mid].codepoint > code)
            hi = mid - 1;
        else
            return &PQ_UNICODE_DECOMPOSITIONS[mid];
    }
    return nullptr;
}

// Class 0 marks a starter, which the ordering pass does not move.
uint8_t combiningClass(pg_wchar code)
{
    const PqDecomposition* e = findEntry(code);
    return e != nullptr ? e->combiningClass : 0;
}

// The decomposition to apply to an entry in this form, or length 0 for none.
int decompositionOf(const PqDecomposition* e, bool compat, const pg_wchar** codes, pg_wchar* inlineCode)
{
    if (e == nullptr)
        return 0;
    int len = e->sizeFlags & DECOMP_LENGTH_MASK;
    // A compatibility mapping counts as none in NFC and NFD, and the character then stays as it
    // is.
    if (len == 0 || ((e->sizeFlags & DECOMP_COMPAT) != 0 && !compat))
        return 0;
    // An inline entry has no array to point to, so the value is put in the caller's variable and
    // `codes` points there. It is valid only as long as that variable lives.
    if ((e->sizeFlags & DECOMP_INLINE) != 0)
    {
        *inlineCode = e->index;
        *codes = inlineCode;
    }
    else
        *codes = &PQ_UNICODE_DECOMPOSITION_CODEPOINTS[e->index];
    return len;
}

// The number of code points the full decomposition of `code` takes.
size_t decomposedSize(pg_wchar code, bool compat)
{
    if (isHangulSyllable(code))
        return (code - HANGUL_S_BASE) % HANGUL_T_COUNT != 0 ? 3 : 2;
    const pg_wchar* codes;
    pg_wchar inlineCode;
    int len = decompositionOf(findEntry(code), compat, &codes, &inlineCode);
    if (len == 0)
        return 1;
    size_t size = 0;
    // Table entries may themselves contain decomposable characters, so the sizes are summed
    // recursively.
    for (int i = 0; i < len; i++)
        size += decomposedSize(codes[i], compat);
    return size;
}

// Writes the full decomposition of `code` at result[*current], advancing *current.
void decompose(pg_wchar code, bool compat, pg_wchar* result, size_t* current)
{
    if (isHangulSyllable(code))
    {
        // Example: U+D55C gives s = 10588, so the lead is 0x1100 + 18 = U+1112, the vowel 0x1161 +
        // 4 / 28 = U+1161 and the trailing consonant 0x11A7 + 4 = U+11AB.
        pg_wchar s = code - HANGUL_S_BASE;
        result[(*current)++] = HANGUL_L_BASE + s / HANGUL_N_COUNT;
        result[(*current)++] = HANGUL_V_BASE + (s % HANGUL_N_COUNT) / HANGUL_T_COUNT;
        if (s % HANGUL_T_COUNT != 0)
            result[(*current)++] = HANGUL_T_BASE + s % HANGUL_T_COUNT;
        return;
    }
    const pg_wchar* codes;
    pg_wchar inlineCode;
    int len = decompositionOf(findEntry(code), compat, &codes, &inlineCode);
    if (len == 0)
    {
        result[(*current)++] = code;
        return;
    }
    for (int i = 0; i < len; i++)
        decompose(codes[i], compat, result, current);
}

// The primary composite of a starter and the code point after it, when there is one.
bool recompose(pg_wchar start, pg_wchar code, pg_wchar* result)
{
    // Lead plus vowel gives a syllable without a trailing consonant: U+1112 and U+1161 give 0xAC00
    // + 378 * 28 = U+D558.
    if (start >= HANGUL_L_BASE && start < HANGUL_L_BASE + HANGUL_L_COUNT && code >= HANGUL_V_BASE &&
        code < HANGUL_V_BASE + HANGUL_V_COUNT)
    {
        *result = HANGUL_S_BASE + ((start - HANGUL_L_BASE) * HANGUL_V_COUNT + (code - HANGUL_V_BASE)) * HANGUL_T_COUNT;
        return true;
    }
    // Only a syllable that has no trailing consonant yet can take one; U+D558 and U+11AB give
    // U+D55C. The strict > excludes HANGUL_T_BASE itself.
    if (isHangulSyllable(start) && (start - HANGUL_S_BASE) % HANGUL_T_COUNT == 0 && code > HANGUL_T_BASE &&
        code < HANGUL_T_BASE + HANGUL_T_COUNT)
    {
        *result = start + (code - HANGUL_T_BASE);
        return true;
    }
    for (const PqDecomposition& e : PQ_UNICODE_DECOMPOSITIONS)
    {
        // The mask takes in the whole byte, so only a canonical, non-inline, composable entry of
        // length two passes. That also makes reading index + 1 below valid.
        if ((e.sizeFlags & (DECOMP_LENGTH_MASK | DECOMP_COMPAT | DECOMP_INLINE | DECOMP_NO_COMPOSE)) != 2)
            continue;
        if (PQ_UNICODE_DECOMPOSITION_CODEPOINTS[e.index] == start &&
            PQ_UNICODE_DECOMPOSITION_CODEPOINTS[e.index + 1] == code)
        {
            *result = e.codepoint;
            return true;
        }
    }
    return false;
}
} // namespace

pg_wchar* unicode_normalize(UnicodeNormalizationForm form, const pg_wchar* input)
{
    bool compat = form == UNICODE_NFKC || form == UNICODE_NFKD;
    bool recomp = form == UNICODE_NFC || form == UNICODE_NFKC;

    size_t size = 0;
    for (const pg_wchar* p = input; *p != 0; p++)
        size += decomposedSize(*p, compat);
    auto* decomp = static_cast<pg_wchar*>(malloc((size + 1) * sizeof(pg_wchar)));
    if (decomp == nullptr)
        return nullptr;
    size_t count = 0;
    for (const pg_wchar* p = input; *p != 0; p++)
        decompose(*p, compat, decomp, &count);
    decomp[count] = 0;

    // Canonical ordering: every run of non-starters ends sorted by class, equal classes keeping their order.
    for (size_t i = 1; i < count; i++)
    {
        uint8_t prevClass = combiningClass(decomp[i - 1]);
        uint8_t nextClass = combiningClass(decomp[i]);
        if (prevClass != 0 && nextClass != 0 && prevClass > nextClass)
        {
            pg_wchar tmp = decomp[i - 1];
            decomp[i - 1] = decomp[i];
            decomp[i] = tmp;
            // After a swap the moved mark may belong further left, so the loop steps back one
            // pair. With classes 0, 230, 220 the swap happens at i = 2 and the next comparison is
            // at i = 1. The index is unsigned, hence the separate branch for 1.
            if (i > 1)
                i -= 2;
            else
                i = 0; // the loop steps on to 1 again
        }
    }
    // The decomposed forms are finished here and the caller takes `decomp`. An empty text leaves
    // as well, because the recomposition below reads decomp[0].
    if (!recomp || count == 0)
        return decomp;

    // Composition replaces characters in place or copies them, so the result cannot be longer than
    // `count`.
    auto* recomposed = static_cast<pg_wchar*>(malloc((count + 1) * sizeof(pg_wchar)));
    if (recomposed == nullptr)
    {
        pqFreeSecret(decomp, (size + 1) * sizeof(pg_wchar));
        return nullptr;
    }
    size_t starterPos = 0;
    size_t out = 1;
    int lastClass = -1; // the class of the last non-starter placed since the starter; -1 for none
    recomposed[0] = decomp[0];
    for (size_t i = 1; i < count; i++)
    {
        pg_wchar ch = decomp[i];
        int chClass = combiningClass(ch);
        pg_wchar composite;
        // A mark is blocked from the starter by a kept one of equal or higher class: after an
        // uncombined mark of class 230, another of 230 stays separate. A later starter, class 0,
        // is blocked by any kept mark.
        bool blocked = lastClass != -1 && lastClass >= chClass;
        if (!blocked && recompose(recomposed[starterPos], ch, &composite))
        {
            // The composite takes the starter's place and lastClass stays as it was, since the
            // absorbed character no longer stands in between. Further marks can then combine with
            // the new composite.
            recomposed[starterPos] = composite;
            continue;
        }
        recomposed[out++] = ch;
        if (chClass == 0)
        {
            starterPos = out - 1;
            lastClass = -1;
        }
        else
            lastClass = chClass;
    }
    recomposed[out] = 0;
    pqFreeSecret(decomp, (size + 1) * sizeof(pg_wchar));
    return recomposed;
}
