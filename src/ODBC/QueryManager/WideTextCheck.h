// WideTextCheck: whether application wide text (UTF-16 or UTF-32) is well formed, whole or piece by piece.
#pragma once

#include "Support/EncodingType.h"

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
/// Well formed means whole code units; in UTF-16 every surrogate half of a pair, a lead before its trail; in UTF-32 no
/// surrogate and nothing above U+10FFFF. Either byte order. A piece may end inside a code unit or between the halves of
/// a pair: the next piece completes them.
class WideTextCheck
{
public:
    /// Whether text of the encoding is wide text this checks: the UTF-16 and UTF-32 encodings.
    static bool AppliesTo(Support::EncodingType in_encoding);

    /// The whole text at once.
    static bool IsWellFormed(const void* in_text, std::size_t in_length, Support::EncodingType in_encoding);

    /// The whole text of in_length bytes at once: the index (from 0) of its first code unit that is no part of well
    /// formed text (a lead surrogate without its trail counts where the lead stands; a code unit cut by the end of the
    /// text where it begins), or WELL_FORMED.
    static std::size_t FirstIllFormedUnit(const void* in_text, std::size_t in_length,
                                          Support::EncodingType in_encoding);
    static constexpr std::size_t WELL_FORMED = static_cast<std::size_t>(-1);

    /// For text of an encoding AppliesTo names.
    explicit WideTextCheck(Support::EncodingType in_encoding);

    /// The next piece; false from the first code unit that cannot be part of well-formed text on.
    bool Add(const void* in_piece, std::size_t in_length);

    /// Whether the text ended well formed (no cut code unit, no lead surrogate waiting for its trail); the check then
    /// starts again for the next text.
    bool End();

private:
    /// One whole code unit; false when it cannot follow what came before.
    bool Take(std::uint32_t in_unit);

    std::uint32_t UnitAt(const unsigned char* in_bytes) const;

    std::size_t m_unitSize;     // 2 or 4 bytes
    bool m_bigEndian;           // the most significant byte first
    unsigned char m_partial[4]; // the bytes of a code unit cut at the end of the last piece
    std::size_t m_partialCount; // how many
    bool m_leadWaiting;         // a UTF-16 lead surrogate ended the last piece
    bool m_failed;              // a code unit was refused
};
} // namespace ODBC
} // namespace Ovrin
