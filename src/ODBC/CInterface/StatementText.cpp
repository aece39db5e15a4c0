// The checks of text arguments: a NUL inside a statement text, and text that is not well formed in its encoding.
#include "ODBC/CInterface/StatementText.h"

#include "ODBC/CInterface/AnsiStrings.h"
#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/WideTextCheck.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/NumberCast.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SQLState.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
namespace
{
/// ISO SQL's state of a character the encoding of the text has not: the server's answer to the same 8-bit text in a
/// parameter.
constexpr const char* CHARACTER_NOT_IN_REPERTOIRE = "22021";

/// The first NUL unit that has a unit other than NUL after it among the in_count units of in_unitSize bytes, or
/// in_count when there is none.
std::size_t FirstInnerNul(const unsigned char* in_text, std::size_t in_count, std::size_t in_unitSize)
{
    // Four zero bytes cover the widest code unit, that of UTF-32; memcmp reads in_unitSize bytes
    // of them, so a wider unit would read past the array.
    static const unsigned char s_zeros[4] = {0, 0, 0, 0};
    // in_count stands for "no NUL met yet". For "a", NUL, "b" (count 3), i = 1 sets nul to 1 and i
    // = 2, not zero, returns 1.
    std::size_t nul = in_count;
    for (std::size_t i = 0; i < in_count; ++i)
    {
        const bool zero = 0 == std::memcmp(in_text + i * in_unitSize, s_zeros, in_unitSize);
        // Only the first NUL of a run is kept, so "a", NUL, NUL, "b" gives 1, not 2.
        if (zero && nul == in_count)
            nul = i;
        else if (!zero && nul != in_count)
            return nul;
    }
    // NULs that run to the end come here too: "a", NUL, NUL gives 3, the count, although nul was
    // set to 1.
    return in_count;
}

// Shared by both widths: in_length counts units of in_unitSize bytes, not bytes, and the text is
// walked as raw bytes.
TextFault FindNul(const unsigned char* in_text, SQLINTEGER in_length, std::size_t in_unitSize)
{
    // SQL_NTS is negative and so ends here: a text measured by its terminator has nothing after
    // its first NUL.
    if (!in_text || in_length <= 0)
        return TextFault();
    const std::size_t count = static_cast<std::size_t>(in_length);
    const std::size_t nul = FirstInnerNul(in_text, count, in_unitSize);
    if (nul == count)
        return TextFault();
    // The index from 0 becomes a position from 1: index 1 of 3 units is reported as position 2 of
    // length 3.
    return TextFault::InnerNul(static_cast<std::int64_t>(nul) + 1, in_length);
}

std::size_t WideUnitSize()
{
    // The width follows the driver manager's encoding, not sizeof(SQLWCHAR), which is why the wide
    // checks address the text through bytes.
    return CInterfaceUtilities::CodeUnitSize(Support::ovrin_wstring::s_driverManagerEncoding);
}

/// The value of the code unit at in_index of wide text in the encoding (little- or big-endian).
std::uint32_t UnitAt(const unsigned char* in_text, std::size_t in_index, std::size_t in_unitSize, bool in_bigEndian)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < in_unitSize; ++i)
    {
        // i runs from the least significant byte up. The big-endian bytes 00 41 give byte 1 (41)
        // at shift 0 and byte 0 at shift 8, so 0x0041; read as little-endian they would give
        // 0x4100.
        const std::size_t byte = in_bigEndian ? in_unitSize - 1 - i : i;
        value |= static_cast<std::uint32_t>(in_text[in_index * in_unitSize + byte]) << (8 * i);
    }
    return value;
}

std::string Hex(std::uint32_t in_value, int in_digits)
{
    // in_digits is a minimum width: 0xE9 with 2 digits is "E9", and 0x110000 with 4 digits still
    // prints all six. A 32-bit value has at most eight digits, which fit.
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", in_digits, static_cast<unsigned>(in_value));
    return text;
}
} // namespace

TextFault TextFault::InnerNul(std::int64_t in_position, std::int64_t in_length)
{
    // The name and the encoding keep their defaults, a null pointer and ENC_INVALID; Refusal must
    // therefore deal with this kind before it reads either.
    TextFault fault;
    fault.m_kind = INNER_NUL;
    fault.m_position = in_position;
    fault.m_length = in_length;
    return fault;
}

TextFault TextFault::IllFormed(const char* in_name, Support::EncodingType in_encoding, std::int64_t in_position,
                               std::int64_t in_length, std::uint32_t in_unit)
{
    // Sets all the fields, since Refusal uses each of them for this kind. in_name must not be
    // null, because Refusal compares it with strcmp.
    TextFault fault;
    fault.m_kind = ILL_FORMED;
    fault.m_name = in_name;
    fault.m_encoding = in_encoding;
    fault.m_position = in_position;
    fault.m_length = in_length;
    fault.m_unit = in_unit;
    return fault;
}

// To be called on a found fault only: with kind NONE the null m_name would reach strcmp.
// ThrowIfFound and StatementTextTask test the fault first.
Support::ErrorException TextFault::Refusal() const
{
    using Support::ovrin_wstring;
    if (INNER_NUL == m_kind)
    {
        return Support::ErrorException(Support::DIAG_GENERAL_ERROR, Support::ODBC_ERROR,
                                       Msg::ODBC::StatementTextHoldsNul,
                                       std::vector<ovrin_wstring>{ovrin_wstring(std::to_string(m_position)),
                                                                  ovrin_wstring(std::to_string(m_length))},
                                       -1, -1);
    }
    // The unit size decides both the digits of the reported unit and the SQLSTATE: one byte prints
    // as "FF" with 22021, a wide unit as "D800" with 22018.
    const unsigned unitSize = CInterfaceUtilities::CodeUnitSize(m_encoding);
    // A catalog function's argument by its name in ODBC's reference.
    const std::string what = 0 == std::strcmp(m_name, STATEMENT_TEXT) ? m_name : std::string("argument ") + m_name;
    // Both messages below take the same five parameters in this order, so a change here affects
    // both texts.
    const std::vector<ovrin_wstring> parameters{
        ovrin_wstring(what),
        ovrin_wstring(Support::EncodingInfo::GetEncodingName(m_encoding)),
        ovrin_wstring(Hex(m_unit, 1 == unitSize ? 2 : 4)),
        ovrin_wstring(std::to_string(m_position)),
        ovrin_wstring(std::to_string(m_length)),
    };
    if (1 == unitSize)
        return Support::ErrorException(Support::SQLState(CHARACTER_NOT_IN_REPERTOIRE), Support::ODBC_ERROR,
                                       Msg::ODBC::TextNotWellFormed, parameters, -1, -1);
    return Support::ErrorException(Support::DIAG_INVALID_CHAR_VAL_FOR_CAST, Support::ODBC_ERROR,
                                   Msg::ODBC::WideTextNotWellFormed, parameters, -1, -1);
}

void TextFault::ThrowIfFound() const
{
    if (*this)
        throw Refusal();
}

TextFault FindStatementTextFault(const SQLCHAR* in_text, SQLINTEGER in_length)
{
    return FindNul(in_text, in_length, 1);
}

TextFault FindStatementTextFault(const SQLWCHAR* in_text, SQLINTEGER in_length)
{
    // The NUL check has to come first: FindWideTextFault stops at the first NUL and would accept a
    // text with more units after it.
    if (const TextFault nul = FindNul(reinterpret_cast<const unsigned char*>(in_text), in_length, WideUnitSize()))
        return nul;
    return FindWideTextFault(in_text, in_length, STATEMENT_TEXT);
}

TextFault FindWideTextFault(const SQLWCHAR* in_text, std::int64_t in_length, const char* in_name)
{
    if (!in_text || (in_length < 0 && SQL_NTS != in_length))
        return TextFault();
    const Support::EncodingType encoding = Support::ovrin_wstring::s_driverManagerEncoding;
    // Text in an encoding that WideTextCheck does not cover is passed without a check.
    if (!WideTextCheck::AppliesTo(encoding))
        return TextFault();
    const std::size_t unitSize = WideUnitSize();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(in_text);
    std::size_t units = 0;
    if (SQL_NTS == in_length)
        units = Support::EncodingInfo::GetNullTerminatedStringLength(in_text, encoding) / unitSize;
    else
    {
        const std::size_t count = static_cast<std::size_t>(in_length);
        // The byte order passed here does not matter, because a unit is zero in either order.
        while (units < count && 0 != UnitAt(bytes, units, unitSize, false))
            ++units;
    }
    // The check takes a length in bytes but answers with an index in code units.
    const std::size_t first = WideTextCheck::FirstIllFormedUnit(bytes, units * unitSize, encoding);
    if (WideTextCheck::WELL_FORMED == first)
        return TextFault();
    // The reported unit is read in the text's own byte order, so that a lone surrogate shows as
    // D800 and not as 00D8.
    const bool bigEndian = Support::ENC_UTF_16BE == encoding || Support::ENC_UTF_32BE == encoding;
    // For a counted text the caller's length is reported, even when the check ended earlier at a
    // NUL.
    return TextFault::IllFormed(in_name, encoding, static_cast<std::int64_t>(first) + 1,
                                SQL_NTS == in_length ? static_cast<std::int64_t>(units) : in_length,
                                UnitAt(bytes, first, unitSize, bigEndian));
}

TextFault FindConversionFault(const AnsiInputString& in_converted, const SQLCHAR* in_text, std::int64_t in_length,
                              const char* in_name)
{
    // A byte offset from 0 into the original text, negative when the conversion met no fault;
    // hence at + 1 for the position and in_text[at] for the byte.
    const std::int64_t at = in_converted.IllFormedAt();
    if (at < 0)
        return TextFault();
    // strlen is used for SQL_NTS alone, since a counted text need not have a terminator.
    const std::int64_t length = SQL_NTS == in_length
                                    ? static_cast<std::int64_t>(std::strlen(reinterpret_cast<const char*>(in_text)))
                                    : in_length;
    return TextFault::IllFormed(in_name, Support::ovrin_wstring::s_appCharEncoding, at + 1, length, in_text[at]);
}

TextFault ReadNarrowText(const SQLCHAR* in_text, std::int64_t in_length, Support::EncodingType in_encoding,
                         const char* in_name, Support::ovrin_wstring& out_text)
{
    Support::IODBCStringConverter* converter = Support::Platform::GetInstance()->GetODBCStringConverter();
    // The cast throws when in_length does not fit an int, before anything is converted; SQL_NTS
    // passes through it unchanged.
    const std::int64_t at = converter->ConvertWellFormedSQLCHARCharsToWString(
        in_text, in_encoding, OVRIN_NUMBER_CAST_THROW(int, in_length), out_text);
    if (at < 0)
        return TextFault();
    const std::int64_t length = SQL_NTS == in_length
                                    ? static_cast<std::int64_t>(std::strlen(reinterpret_cast<const char*>(in_text)))
                                    : in_length;
    return TextFault::IllFormed(in_name, in_encoding, at + 1, length, in_text[at]);
}

// Refuses an inner NUL only, while the wide overload below also refuses ill-formed units; a caller
// of this one still has to check the encoding when it converts the text.
void CheckStatementText(const SQLCHAR* in_text, SQLINTEGER in_length)
{
    FindStatementTextFault(in_text, in_length).ThrowIfFound();
}

void CheckStatementText(const SQLWCHAR* in_text, SQLINTEGER in_length)
{
    FindStatementTextFault(in_text, in_length).ThrowIfFound();
}
} // namespace ODBC
} // namespace Ovrin
