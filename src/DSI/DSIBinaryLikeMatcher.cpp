// DSIBinaryLikeMatcher: escapes, wildcard runs and the node tree of a pattern, and the unit-aligned byte searches
// and comparisons the matching runs on.
#include "DSI/DSIBinaryLikeMatcher.h"

#include "DSI/DSIMessageKeys.h"
#include "DSI/Internal/CodeUnits.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/NumberCast.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypeConverter.h"
#include "Support/ovrin_throw.h"

#include <cstring>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
// Turns a LIKE pattern into a list of nodes and supplies the byte tests that match a value against
// one node. The constructor first has ParsePatternAndEscapeStrings remove the escapes and list the
// wildcards, then InitializeLikeNodeTree builds literal, skip and percent nodes from that list.
// The nodes point into m_pattern, so the string must not change once they exist. Positions are
// byte offsets that advance by whole code units, which keeps a search from finding a character
// astride two others.
std::string EncodeAscii(const char* in_character, EncodingType in_encoding, std::int32_t in_unitSize)
{
    // The buffer is exactly one code unit, since IsUnit later compares that many bytes.
    std::string unit(static_cast<std::size_t>(in_unitSize), '\0');
    Platform::GetInstance()->GetWStringConverter()->ConvertFromASCIIString(in_character, 1, unit.data(), in_unitSize,
                                                                           in_encoding, false);
    return unit;
}

/// The escape as text for the message: decoded, or in hexadecimal when it does not decode.
ovrin_wstring EscapeText(const unsigned char* in_escape, std::int64_t in_length, EncodingType in_encoding)
{
    // The message shows at most the first 64 bytes of an overlong escape.
    const int length = static_cast<int>(std::min<std::int64_t>(in_length, 64));
    try
    {
        return ovrin_wstring(in_escape, length, in_encoding);
    }
    catch (...)
    {
        std::string hex(static_cast<std::size_t>(length) * 2, '0');
        TypeConverter::ConvertToHexString(in_escape, static_cast<std::size_t>(length), hex.data(), false);
        return ovrin_wstring(hex);
    }
}
} // namespace

// Encodes the four special characters once, so that matching needs only byte comparisons. The unit
// size is set first because each encoding call uses it.
DSIBinaryLikeHelper::DSIBinaryLikeHelper(EncodingType in_encoding) : m_unitSize(Internal::CodeUnitSize(in_encoding))
{
    m_multipleWildcard = EncodeAscii("%", in_encoding, m_unitSize);
    m_singleWildcard = EncodeAscii("_", in_encoding, m_unitSize);
    m_spaceChar = EncodeAscii(" ", in_encoding, m_unitSize);
    m_tabChar = EncodeAscii("\t", in_encoding, m_unitSize);
}

DSIBinaryLikeHelper::~DSIBinaryLikeHelper() = default;

bool DSIBinaryLikeHelper::IsUnit(const unsigned char* in_at, const std::string& in_unit) const
{
    // The caller must make sure that a whole code unit can be read at in_at.
    return 0 == std::memcmp(in_at, in_unit.data(), static_cast<std::size_t>(m_unitSize));
}

std::uint64_t DSIBinaryLikeHelper::Trimmed(const unsigned char* in_data, std::uint64_t in_length) const
{
    const std::uint64_t unit = static_cast<std::uint64_t>(m_unitSize);
    // Rounding down exposes a partial unit: 5 bytes with a unit of 2 give 4, which differs, so the
    // length stays 5.
    std::uint64_t length = in_length - in_length % unit;
    if (length != in_length)
        return in_length; // a partial code unit at the end: nothing to trim
    // Spaces and tabs are removed in any mixture. With a unit of 2, "a", a space and a tab shrink
    // from 6 bytes to 2.
    while (length >= unit &&
           (IsUnit(in_data + length - unit, m_spaceChar) || IsUnit(in_data + length - unit, m_tabChar)))
        length -= unit;
    return length;
}

int DSIBinaryLikeHelper::TrimmedCompare(const unsigned char* in_left, std::uint64_t in_leftLength,
                                        const unsigned char* in_right, std::uint64_t in_rightLength) const
{
    // A null operand counts as empty, which leaves no common bytes and keeps memcmp away from the
    // null pointer.
    const std::uint64_t left = in_left ? Trimmed(in_left, in_leftLength) : 0;
    const std::uint64_t right = in_right ? Trimmed(in_right, in_rightLength) : 0;
    const std::uint64_t common = std::min(left, right);
    if (common)
    {
        const int order = std::memcmp(in_left, in_right, static_cast<std::size_t>(common));
        if (order)
            return order;
    }
    return left == right ? 0 : (left < right ? -1 : 1);
}

// Accepts spaces but not tabs, unlike Trimmed, and is true for an empty range. The start must not
// lie beyond the end, as the difference is unsigned.
bool DSIBinaryLikeHelper::OnlySpaces(const unsigned char* in_data, std::uint64_t in_from, std::uint64_t in_to) const
{
    const std::uint64_t unit = static_cast<std::uint64_t>(m_unitSize);
    if ((in_to - in_from) % unit)
        return false;
    for (std::uint64_t at = in_from; at < in_to; at += unit)
    {
        if (!IsUnit(in_data + at, m_spaceChar))
            return false;
    }
    return true;
}

bool DSIBinaryLikeHelper::StartsWith(const unsigned char* in_data, std::uint64_t in_length, std::uint64_t in_position,
                                     const LikeNode& in_node) const
{
    const std::uint64_t literalLength = static_cast<std::uint64_t>(in_node.m_literalLength);
    // Subtracting avoids an overflowing sum, but it requires that the position is not past the
    // length.
    if (literalLength > in_length - in_position)
        return false;
    // Both sides have the same byte count and are trimmed before comparison, so a literal ending
    // in a space also accepts a tab in that place.
    return 0 == TrimmedCompare(in_data + in_position, literalLength, in_node.m_literal, literalLength);
}

bool DSIBinaryLikeHelper::Search(const unsigned char* in_data, std::uint64_t in_length, std::uint64_t in_start,
                                 const LikeNode& in_node, std::uint64_t& out_found) const
{
    const std::uint64_t literalLength = static_cast<std::uint64_t>(in_node.m_literalLength);
    // A percent sign with no text after it has nothing to look for, so the start itself is the
    // answer, provided that some of the value is left.
    if (!in_node.m_literal)
    {
        out_found = in_start;
        return in_start < in_length;
    }
    const std::uint64_t unit = static_cast<std::uint64_t>(m_unitSize);
    // The search moves by whole units from in_start, which must therefore lie on a unit boundary.
    // Bytes are compared exactly here, without the trimming StartsWith does.
    for (std::uint64_t at = in_start; at + literalLength <= in_length; at += unit)
    {
        if (0 == std::memcmp(in_data + at, in_node.m_literal, static_cast<std::size_t>(literalLength)))
        {
            out_found = at;
            return true;
        }
    }
    return false;
}

bool DSIBinaryLikeHelper::SkipN(std::uint64_t in_length, std::uint64_t& io_position, std::int32_t in_count) const
{
    // An underscore stands for one code unit, so a character made of two units needs two
    // underscores.
    const std::uint64_t skipped = static_cast<std::uint64_t>(in_count) * static_cast<std::uint64_t>(m_unitSize);
    // On failure the position is left as it was. With a unit of 2, skipping 3 from position 4
    // needs a length of at least 10.
    if (io_position + skipped > in_length)
        return false;
    io_position += skipped;
    return true;
}

// Tests the value's remainder against a node that has to reach its end, ignoring trailing spaces.
// END_RETRY marks a miss that a later starting point might cure; END_FAILED marks one that a later
// start cannot cure, because it would have even less of the value to work with.
DSIBinaryLikeHelper::EndResult DSIBinaryLikeHelper::EndsWith(const unsigned char* in_data, std::uint64_t in_length,
                                                             std::uint64_t in_position, const LikeNode& in_node) const
{
    const std::uint64_t literalLength = static_cast<std::uint64_t>(in_node.m_literalLength);
    switch (in_node.m_nodeType)
    {
    case LikeNode::LIKE_NODE_LITERAL:
        if (!StartsWith(in_data, in_length, in_position, in_node))
            return END_RETRY;
        return OnlySpaces(in_data, in_position + literalLength, in_length) ? END_MATCHED : END_RETRY;
    case LikeNode::LIKE_NODE_SKIP:
    {
        std::uint64_t position = in_position;
        if (!SkipN(in_length, position, in_node.m_count))
            return END_FAILED;
        // Text left over may still fit from a later start. For "a%b_" and "abxbc", the first b
        // leaves "bc" after the skip, while the second b leaves nothing and matches.
        return OnlySpaces(in_data, position, in_length) ? END_MATCHED : END_RETRY;
    }
    default:
    {
        if (in_position == in_length || literalLength > in_length - in_position)
            return END_FAILED;
        // The last whole occurrence at a code-unit boundary.
        const std::uint64_t unit = static_cast<std::uint64_t>(m_unitSize);
        // With length 10, position 2, a literal of 4 bytes and a unit of 2 there are 2 steps, so
        // the offsets tried are 6, 4 and 2. The counter runs one higher than the step because an
        // unsigned value cannot go below zero to end the loop.
        const std::uint64_t steps = (in_length - in_position - literalLength) / unit;
        for (std::uint64_t step = steps + 1; step > 0; --step)
        {
            const std::uint64_t at = in_position + (step - 1) * unit;
            // Only the last occurrence matters: whatever follows it also follows every earlier
            // one, so other text there rules them all out.
            if (0 == std::memcmp(in_data + at, in_node.m_literal, static_cast<std::size_t>(literalLength)))
                return OnlySpaces(in_data, at + literalLength, in_length) ? END_MATCHED : END_FAILED;
        }
        return END_FAILED;
    }
    }
}

void DSIBinaryLikeHelper::ParsePatternAndEscapeStrings(
    const unsigned char* in_pattern, std::int64_t in_patternLength, const unsigned char* in_escape,
    std::int64_t in_escapeLength, EncodingType in_encoding, std::string& out_pattern,
    std::vector<std::pair<std::int64_t, LikeWildCardTypes>>& out_wildcards) const
{
    const std::int64_t unit = m_unitSize;
    // A null pattern or a length of zero or less is treated as the empty pattern.
    const std::int64_t length = in_pattern && in_patternLength > 0 ? in_patternLength : 0;
    const bool hasEscape = in_escape && in_escapeLength > 0;
    std::string escape;
    if (hasEscape)
    {
        escape.assign(reinterpret_cast<const char*>(in_escape), static_cast<std::size_t>(in_escapeLength));
        // An escape equal to a wildcard would make the pattern ambiguous. The length check also
        // lets IsUnit compare a full unit of the escape below.
        if (unit != in_escapeLength || escape == m_multipleWildcard || escape == m_singleWildcard)
        {
            OVRIN_THROW(ErrorException(
                DIAG_INVALID_ESC_CHAR,
                MakeDiagnostic(Msg::DSI::InvalidEscapeChar, EscapeText(in_escape, in_escapeLength, in_encoding))));
        }
    }

    // Escapes, found at code-unit boundaries: each is followed by an escape, a percent sign or an underscore.
    std::vector<std::int64_t> escapes;
    if (hasEscape)
    {
        std::int64_t at = 0;
        while (at + unit <= length)
        {
            if (!IsUnit(in_pattern + at, escape))
            {
                at += unit;
                continue;
            }
            // The length test comes first so that the unit after the escape is read only when it
            // is there. An escape at the very end of the pattern is thus an error.
            if (at + 2 * unit > length ||
                !(IsUnit(in_pattern + at + unit, escape) || IsUnit(in_pattern + at + unit, m_multipleWildcard) ||
                  IsUnit(in_pattern + at + unit, m_singleWildcard)))
            {
                OVRIN_THROW(ErrorException(DIAG_INVALID_ESC_SQNCE, DSI_ERROR, Msg::DSI::InvalidEscapeSequence));
            }
            escapes.push_back(at);
            // Both units are passed over, so an escaped escape does not start another sequence.
            // With a backslash as escape, two backslashes and a percent sign leave that percent
            // sign a wildcard.
            at += 2 * unit;
        }
    }

    // The pattern without its escapes; the escaped units are remembered where they now stand.
    out_pattern.clear();
    out_pattern.reserve(static_cast<std::size_t>(length));
    std::vector<std::int64_t> escaped;
    std::int64_t copied = 0;
    for (std::size_t i = 0; i < escapes.size(); ++i)
    {
        out_pattern.append(reinterpret_cast<const char*>(in_pattern + copied),
                           static_cast<std::size_t>(escapes[i] - copied));
        // Only the escape is left out; the unit it protects is copied with the next stretch.
        copied = escapes[i] + unit;
        // Each escape removed earlier shifts the rest left by one unit. With a backslash as
        // escape, a\%b\_ has escapes at 1 and 4, and in the result a%b_ the protected units stand
        // at 1 and 3.
        escaped.push_back(escapes[i] - unit * static_cast<std::int64_t>(i));
    }
    // Copies the rest after the last escape, or the whole pattern when there was none.
    out_pattern.append(reinterpret_cast<const char*>(in_pattern + copied), static_cast<std::size_t>(length - copied));

    // Wildcards at code-unit boundaries, escaped units excepted.
    out_wildcards.clear();
    std::size_t nextEscaped = 0;
    const unsigned char* pattern = reinterpret_cast<const unsigned char*>(out_pattern.data());
    const std::int64_t patternLength = static_cast<std::int64_t>(out_pattern.size());
    for (std::int64_t at = 0; at + unit <= patternLength; at += unit)
    {
        // The protected positions are in ascending order, as is this scan, so one index is enough
        // to follow them.
        if (nextEscaped < escaped.size() && escaped[nextEscaped] == at)
        {
            ++nextEscaped;
            continue;
        }
        if (IsUnit(pattern + at, m_multipleWildcard))
            out_wildcards.emplace_back(at, LIKE_WILDCARD_MULTIPLE);
        else if (IsUnit(pattern + at, m_singleWildcard))
            out_wildcards.emplace_back(at, LIKE_WILDCARD_SINGLE);
    }

    // In every run of adjacent wildcards the underscores come first and at most one percent sign last.
    for (std::size_t i = 0; i + 1 < out_wildcards.size(); ++i)
    {
        // Wildcards with text between them belong to different runs and must not trade places.
        if (out_wildcards[i + 1].first - out_wildcards[i].first != unit ||
            LIKE_WILDCARD_MULTIPLE != out_wildcards[i].second)
        {
            continue;
        }
        // Only the types move, while the offsets stay. For "%_%" the first step swaps to
        // underscore, percent, percent, and the second marks the middle one redundant. The meaning
        // is unchanged, since both forms ask for at least one unit.
        if (LIKE_WILDCARD_SINGLE == out_wildcards[i + 1].second)
            std::swap(out_wildcards[i].second, out_wildcards[i + 1].second);
        else if (LIKE_WILDCARD_MULTIPLE == out_wildcards[i + 1].second)
            out_wildcards[i].second = LIKE_WILDCARD_REDUNDANT;
    }
}

DSIBinaryLikeMatcher::DSIBinaryLikeMatcher(const void* in_pattern, std::int64_t in_patternLength, const void* in_escape,
                                           std::int64_t in_escapeLength, EncodingType in_encoding)
    : DSILikeMatcher<DSIBinaryLikeMatcher>(Internal::CodeUnitSize(in_encoding)), DSIBinaryLikeHelper(in_encoding)
{
    std::vector<std::pair<std::int64_t, LikeWildCardTypes>> wildcards;
    // A bad escape throws here, before any node is made.
    ParsePatternAndEscapeStrings(static_cast<const unsigned char*>(in_pattern), in_patternLength,
                                 static_cast<const unsigned char*>(in_escape), in_escapeLength, in_encoding, m_pattern,
                                 wildcards);
    // This has to follow the parsing, as the nodes take their addresses from the finished
    // m_pattern.
    InitializeLikeNodeTree(wildcards);
}

DSIBinaryLikeMatcher::~DSIBinaryLikeMatcher() = default;

void DSIBinaryLikeMatcher::AddNode(std::int32_t in_type, std::int64_t in_from, std::int64_t in_to,
                                   std::int32_t in_count, std::int32_t in_retryIndex)
{
    LikeNode node{in_type, nullptr, 0, in_count, in_retryIndex};
    // An empty range leaves the literal null with length 0, the state Search tests for.
    if (in_to > in_from)
    {
        node.m_literal = reinterpret_cast<const unsigned char*>(m_pattern.data()) + in_from;
        // The node stores a 32-bit length, so the 64-bit difference goes through a checked cast.
        node.m_literalLength = OVRIN_NUMBER_CAST_RELEASE(std::int32_t, in_to - in_from);
    }
    m_likeNodes.push_back(node);
}

void DSIBinaryLikeMatcher::InitializeLikeNodeTree(
    const std::vector<std::pair<std::int64_t, LikeWildCardTypes>>& in_wildcards)
{
    const std::int64_t unit = DSIBinaryLikeHelper::m_unitSize;
    const std::int64_t end = static_cast<std::int64_t>(m_pattern.size());
    // Without wildcards the whole pattern is one literal. An empty pattern still gets its node,
    // with a null literal.
    if (in_wildcards.empty())
    {
        AddNode(LikeNode::LIKE_NODE_LITERAL, 0, end, 0, -1);
        return;
    }
    // Text before the first wildcard is fixed to the start of the value. No percent sign precedes
    // it, hence the retry index of -1.
    if (in_wildcards.front().first > 0)
        AddNode(LikeNode::LIKE_NODE_LITERAL, 0, in_wildcards.front().first, 0, -1);

    // Index of the latest percent node, or -1 before the first. Later skip and literal nodes store
    // it as their retry index, because only a percent sign can give way to a different starting
    // point.
    std::int32_t lastPercent = -1;
    for (std::size_t first = 0; first < in_wildcards.size();)
    {
        // One run of adjacent wildcards.
        std::size_t past = first + 1;
        while (past < in_wildcards.size() && in_wildcards[past].first - in_wildcards[past - 1].first == unit)
            ++past;
        std::int32_t underscores = 0;
        // Redundant percent signs and the final one add nothing to the count.
        for (std::size_t i = first; i < past; ++i)
            underscores += LIKE_WILDCARD_SINGLE == in_wildcards[i].second ? 1 : 0;
        // The reordering in ParsePatternAndEscapeStrings leaves a run's percent sign last, so
        // looking at the last entry is enough.
        const bool endsInPercent = LIKE_WILDCARD_MULTIPLE == in_wildcards[past - 1].second;
        const std::int64_t groupEnd = in_wildcards[past - 1].first + unit;
        // The text after this run reaches to the next wildcard or, after the last run, to the end
        // of the pattern.
        const std::int64_t nextWildcard = past < in_wildcards.size() ? in_wildcards[past].first : end;

        if (underscores > 0)
        {
            AddNode(LikeNode::LIKE_NODE_SKIP, 0, 0, underscores, lastPercent);
            // Text after underscores gets a literal node only when the run has no percent sign;
            // otherwise the percent node below carries that text.
            if (!endsInPercent && groupEnd < end)
                AddNode(LikeNode::LIKE_NODE_LITERAL, groupEnd, nextWildcard, 0, lastPercent);
        }
        if (endsInPercent)
        {
            // The percent node holds the text to search for after it. "a%b_c" becomes literal a,
            // percent with b, skip of 1 and literal c, the last two with retry index 1. Only a
            // percent sign at the end of the pattern has no text.
            AddNode(LikeNode::LIKE_NODE_PERCENT, groupEnd, nextWildcard, 0, -1);
            // Taken after AddNode, so the index is that of the percent node just appended.
            lastPercent = OVRIN_NUMBER_CAST_RELEASE(std::int32_t, m_likeNodes.size() - 1);
        }
        first = past;
    }
}
} // namespace DSI
} // namespace Ovrin
