// The text checks of connection strings: NUL characters, UTF-8 byte sequences and UTF-16/32 surrogates.
#include "ODBC/CInterface/ConnectionStringText.h"

#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
namespace
{
[[noreturn]] void ThrowAt(const Support::ovrin_wstring& in_key, std::size_t in_index)
{
    // The index counts from 0 and the message counts from 1, so a fault in the first byte or unit
    // is reported as position 1.
    throw Support::ErrorException(
        Support::DIAG_GENERAL_ERROR, Support::SUPPORT_ERROR, in_key,
        std::vector<Support::ovrin_wstring>{Support::ovrin_wstring(std::to_wstring(in_index + 1).c_str())}, -1, -1);
}

/// Where the UTF-8 text stops being well formed (overlong forms, surrogates and values past U+10FFFF included), or
/// in_size when it does not.
std::size_t FirstInvalidUtf8(const unsigned char* in_text, std::size_t in_size)
{
    std::size_t i = 0;
    while (i < in_size)
    {
        const unsigned char lead = in_text[i];
        std::size_t extra = 0;
        std::uint32_t low = 0;
        std::uint32_t value = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        // Here low is the smallest value that needs this many bytes, kept for the overlong test
        // below. Stray continuation bytes (0x80 to 0xBF), 0xC0, 0xC1 and anything above 0xF4 match
        // no branch and are rejected as leads.
        if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1, low = 0x80, value = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            extra = 2, low = 0x800, value = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4)
            extra = 3, low = 0x10000, value = lead & 0x07;
        else
            return i;
        // Keeps the loop below inside the text: with E2 82 at the end, 2 bytes remain and extra is
        // 2, so the sequence is cut short. The index returned is the lead's, here and in the later
        // checks.
        if (in_size - i <= extra)
            return i;
        for (std::size_t k = 1; k <= extra; ++k)
        {
            if ((in_text[i + k] & 0xC0) != 0x80)
                return i;
            value = (value << 6) | (in_text[i + k] & 0x3F);
        }
        // The lead ranges alone let some bad sequences through: E0 80 80 decodes to 0, below
        // 0x800; ED A0 80 to 0xD800; F4 90 80 80 to 0x110000.
        if (value < low || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return i;
        i += extra + 1;
    }
    return in_size;
}

bool IsHighSurrogate(std::uint32_t in_unit)
{
    return in_unit >= 0xD800 && in_unit <= 0xDBFF;
}

bool IsLowSurrogate(std::uint32_t in_unit)
{
    return in_unit >= 0xDC00 && in_unit <= 0xDFFF;
}

/// The code unit at the index of a text of units of in_unitSize bytes.
std::uint32_t UnitAt(const unsigned char* in_text, unsigned in_unitSize, std::size_t in_index)
{
    if (2 == in_unitSize)
    {
        // Copying the bytes makes the read independent of the size and alignment of SQLWCHAR,
        // which need not match the unit size.
        std::uint16_t unit = 0;
        std::memcpy(&unit, in_text + 2 * in_index, 2);
        return unit;
    }
    std::uint32_t unit = 0;
    std::memcpy(&unit, in_text + 4 * in_index, 4);
    return unit;
}
} // namespace

void CheckConnectionStringText(const SQLCHAR* in_text, int in_length)
{
    if (!in_text)
        return;
    // A negative length other than SQL_NTS counts as empty, so nothing is read and the text
    // passes.
    const std::size_t size = SQL_NTS == in_length ? std::strlen(reinterpret_cast<const char*>(in_text))
                                                  : static_cast<std::size_t>(in_length < 0 ? 0 : in_length);
    if (const void* nul = std::memchr(in_text, 0, size))
        ThrowAt(Msg::ODBC::ConnStrHoldsNul, static_cast<const SQLCHAR*>(nul) - in_text);
    // The NUL check above holds for every encoding; only UTF-8 text has its byte sequences
    // checked.
    if (Support::ENC_UTF_8 != Support::ovrin_wstring::s_appCharEncoding)
        return;
    const std::size_t invalid = FirstInvalidUtf8(in_text, size);
    if (invalid < size)
        ThrowAt(Msg::ODBC::ConnStrInvalidUtf8, invalid);
}

void CheckConnectionStringText(const SQLWCHAR* in_text, int in_length)
{
    if (!in_text)
        return;
    const unsigned unitSize = CInterfaceUtilities::CodeUnitSize(Support::ovrin_wstring::s_driverManagerEncoding);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(in_text);
    const bool terminated = SQL_NTS == in_length;
    const std::size_t given = in_length < 0 ? 0 : static_cast<std::size_t>(in_length);
    // With SQL_NTS the loop has no bound of its own and ends at the zero unit or at a throw.
    for (std::size_t i = 0; terminated || i < given; ++i)
    {
        const std::uint32_t unit = UnitAt(bytes, unitSize, i);
        if (0 == unit)
        {
            if (terminated)
                return;
            ThrowAt(Msg::ODBC::ConnStrHoldsNul, i);
        }
        if (!IsHighSurrogate(unit) && !IsLowSurrogate(unit))
            continue;
        const bool hasNext = terminated || i + 1 < given;
        // A low surrogate seen here has no high one before it, since the second half of a pair is
        // skipped below. Testing hasNext first prevents a read past the given length; in
        // terminated text the next unit is at worst the terminator, which fails as a partner.
        if (2 != unitSize || IsLowSurrogate(unit) || !hasNext || !IsLowSurrogate(UnitAt(bytes, unitSize, i + 1)))
            ThrowAt(Msg::ODBC::ConnStrUnpairedSurrogate, i);
        // Together with the loop's own step this passes both halves: D83D DE00 at 0 and 1
        // continues at 2.
        ++i;
    }
}
} // namespace ODBC
} // namespace Ovrin
