// WideTextCheck: code units, surrogate pairs and the range of UTF-32.
#include "ODBC/QueryManager/WideTextCheck.h"

#include <algorithm>
#include <cstring>

namespace Ovrin
{
namespace ODBC
{
using Support::EncodingType;

// Decides whether UTF-16 or UTF-32 text of either byte order is well formed, in one call or over
// several pieces. Add turns bytes into code units with UnitAt and hands them to Take, which tracks
// surrogates; the bytes of a cut unit wait in m_partial for the next Add. End must close each
// text: it refuses one that is still incomplete and resets the check. IsWellFormed runs that same
// path once, while FirstIllFormedUnit has its own loop, so a change to the rules has to be made in
// both.
bool WideTextCheck::AppliesTo(EncodingType in_encoding)
{
    return Support::ENC_UTF_16LE == in_encoding || Support::ENC_UTF_16BE == in_encoding ||
           Support::ENC_UTF_32LE == in_encoding || Support::ENC_UTF_32BE == in_encoding;
}

bool WideTextCheck::IsWellFormed(const void* in_text, std::size_t in_length, EncodingType in_encoding)
{
    WideTextCheck check(in_encoding);
    return check.Add(in_text, in_length) && check.End();
}

std::size_t WideTextCheck::FirstIllFormedUnit(const void* in_text, std::size_t in_length, EncodingType in_encoding)
{
    const WideTextCheck check(in_encoding);
    const unsigned char* bytes = static_cast<const unsigned char*>(in_text);
    const std::size_t units = in_length / check.m_unitSize;
    const auto isTrail = [](std::uint32_t in_unit) { return in_unit >= 0xDC00 && in_unit <= 0xDFFF; };
    for (std::size_t i = 0; i < units; ++i)
    {
        const std::uint32_t unit = check.UnitAt(bytes + i * check.m_unitSize);
        const bool lead = unit >= 0xD800 && unit <= 0xDBFF;
        if (4 == check.m_unitSize)
        {
            if (lead || isTrail(unit) || unit > 0x10FFFF)
                return i;
        }
        else if (isTrail(unit))
            return i;
        else if (lead)
        {
            // The lead's own index is reported, not that of the unit after it: D800 0041 gives 0.
            if (i + 1 == units || !isTrail(check.UnitAt(bytes + (i + 1) * check.m_unitSize)))
                return i;
            // Steps over the trail just accepted, which the next round would otherwise report as a
            // lone one.
            ++i;
        }
    }
    // Five bytes of otherwise well-formed UTF-16 are two whole units and a spare byte, so the
    // answer is 2, where the cut unit begins.
    return 0 != in_length % check.m_unitSize ? units : WELL_FORMED;
}

WideTextCheck::WideTextCheck(EncodingType in_encoding)
    : m_unitSize(Support::ENC_UTF_32LE == in_encoding || Support::ENC_UTF_32BE == in_encoding ? 4 : 2),
      m_bigEndian(Support::ENC_UTF_16BE == in_encoding || Support::ENC_UTF_32BE == in_encoding), m_partial{},
      m_partialCount(0), m_leadWaiting(false), m_failed(false)
{
}

bool WideTextCheck::Add(const void* in_piece, std::size_t in_length)
{
    const unsigned char* next = static_cast<const unsigned char*>(in_piece);
    // A refusal lasts until End clears it; later pieces are not looked at.
    if (m_failed)
        return false;
    if (m_partialCount)
    {
        // With 4-byte units, 3 bytes kept and 6 new ones, this takes 1 to finish the unit; of the
        // other 5, the loop below reads 4 and 1 is kept.
        const std::size_t take = std::min(m_unitSize - m_partialCount, in_length);
        std::memcpy(m_partial + m_partialCount, next, take);
        m_partialCount += take;
        next += take;
        in_length -= take;
        if (m_partialCount < m_unitSize)
            return true;
        m_partialCount = 0;
        if (!Take(UnitAt(m_partial)))
            return false;
    }
    const std::size_t whole = in_length - in_length % m_unitSize;
    for (std::size_t at = 0; at < whole; at += m_unitSize)
    {
        if (!Take(UnitAt(next + at)))
            return false;
    }
    m_partialCount = in_length - whole;
    std::memcpy(m_partial, next + whole, m_partialCount);
    return true;
}

bool WideTextCheck::End()
{
    const bool wellFormed = !m_failed && 0 == m_partialCount && !m_leadWaiting;
    m_partialCount = 0;
    m_leadWaiting = false;
    m_failed = false;
    return wellFormed;
}

bool WideTextCheck::Take(std::uint32_t in_unit)
{
    const bool lead = in_unit >= 0xD800 && in_unit <= 0xDBFF;
    const bool trail = in_unit >= 0xDC00 && in_unit <= 0xDFFF;
    bool fits = true;
    if (4 == m_unitSize)
        fits = !lead && !trail && in_unit <= 0x10FFFF;
    else if (m_leadWaiting)
    {
        // After a lead only a trail fits, so a second lead is refused here rather than starting a
        // new pair.
        fits = trail;
        m_leadWaiting = false;
    }
    else if (lead)
        m_leadWaiting = true;
    else
        fits = !trail;
    m_failed = !fits;
    return fits;
}

std::uint32_t WideTextCheck::UnitAt(const unsigned char* in_bytes) const
{
    std::uint32_t value = 0;
    // Builds the value from its least significant byte up. UTF-16BE bytes D8 3D: i = 0 picks 3D, i
    // = 1 picks D8 shifted by 8, giving 0xD83D.
    for (std::size_t i = 0; i < m_unitSize; ++i)
        value |= static_cast<std::uint32_t>(in_bytes[m_bigEndian ? m_unitSize - 1 - i : i]) << (8 * i);
    return value;
}
} // namespace ODBC
} // namespace Ovrin
