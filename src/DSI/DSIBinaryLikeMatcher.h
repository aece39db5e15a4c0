// DSIBinaryLikeMatcher: a LIKE pattern of the binary collation, parsed once (escapes, wildcards, nodes) and matched
// over whole code units of its encoding.
#pragma once

#include "DSI/DSILikeMatcher.h"
#include "Support/EncodingType.h"

#include <string>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace DSI
{
/// The byte operations of the matcher: every search and comparison starts at a code-unit boundary of the value,
/// so that in UTF-16 and UTF-32 a literal never matches across code units.
class DSIBinaryLikeHelper
{
public:
    /// How a final check ended.
    enum EndResult
    {
        END_MATCHED,
        END_FAILED, // no match at all
        END_RETRY   // the node's retry applies
    };

    /// The encoded percent sign, underscore, space and tab of the encoding, and its code-unit size.
    explicit DSIBinaryLikeHelper(Support::EncodingType in_encoding);
    virtual ~DSIBinaryLikeHelper();

    /// Whether the literal stands at the position, trailing blanks of both sides ignored.
    bool StartsWith(const unsigned char* in_data, std::uint64_t in_length, std::uint64_t in_position,
                    const LikeNode& in_node) const;

    /// The first occurrence of the node's literal at or after the start (an empty literal: the start, when it is
    /// below the length).
    bool Search(const unsigned char* in_data, std::uint64_t in_length, std::uint64_t in_start, const LikeNode& in_node,
                std::uint64_t& out_found) const;

    /// The last node's check: its part placed from the position, then only space units to the end.
    EndResult EndsWith(const unsigned char* in_data, std::uint64_t in_length, std::uint64_t in_position,
                       const LikeNode& in_node) const;

    /// Moves over the node's count of code units; false when they are not there.
    bool SkipN(std::uint64_t in_length, std::uint64_t& io_position, std::int32_t in_count) const;

    std::int32_t GetUnitSize() const { return m_unitSize; }

protected:
    /// The pattern without its escapes, and the wildcards in it (position, type) in pattern order. Throws
    /// "InvalidEscapeChar" (22019) or "InvalidEscapeSequence" (22025).
    void ParsePatternAndEscapeStrings(const unsigned char* in_pattern, std::int64_t in_patternLength,
                                      const unsigned char* in_escape, std::int64_t in_escapeLength,
                                      Support::EncodingType in_encoding, std::string& out_pattern,
                                      std::vector<std::pair<std::int64_t, LikeWildCardTypes>>& out_wildcards) const;

    std::string m_multipleWildcard;
    std::string m_singleWildcard;
    std::string m_spaceChar;
    std::string m_tabChar;
    std::int32_t m_unitSize;

private:
    bool IsUnit(const unsigned char* in_at, const std::string& in_unit) const;

    /// The collation's comparison of two byte ranges with trailing space and tab units ignored: 0 when equal.
    int TrimmedCompare(const unsigned char* in_left, std::uint64_t in_leftLength, const unsigned char* in_right,
                       std::uint64_t in_rightLength) const;
    std::uint64_t Trimmed(const unsigned char* in_data, std::uint64_t in_length) const;
    bool OnlySpaces(const unsigned char* in_data, std::uint64_t in_from, std::uint64_t in_to) const;
};

class DSIBinaryLikeMatcher : public DSILikeMatcher<DSIBinaryLikeMatcher>, private DSIBinaryLikeHelper
{
public:
    /// Compiles the pattern; see DSIBinaryLikeHelper for the errors.
    DSIBinaryLikeMatcher(const void* in_pattern, std::int64_t in_patternLength, const void* in_escape,
                         std::int64_t in_escapeLength, Support::EncodingType in_encoding);
    ~DSIBinaryLikeMatcher() override;

    DSIBinaryLikeMatcher(const DSIBinaryLikeMatcher&) = delete;
    DSIBinaryLikeMatcher& operator=(const DSIBinaryLikeMatcher&) = delete;

private:
    friend class DSILikeMatcher<DSIBinaryLikeMatcher>;

    void InitializeLikeNodeTree(const std::vector<std::pair<std::int64_t, LikeWildCardTypes>>& in_wildcards);
    void AddNode(std::int32_t in_type, std::int64_t in_from, std::int64_t in_to, std::int32_t in_count,
                 std::int32_t in_retryIndex);

    std::string m_pattern; // without its escapes; the nodes' literals point into it
};
} // namespace DSI
} // namespace Ovrin
