// StatementText: the checks of an application's text arguments before anything of the call runs: a statement text
// holding a NUL character with more text after it, and text that is not well formed in the encoding the driver reads it
// in (the application's 8-bit encoding, or the driver manager's wide one).
#pragma once

#include "Support/EncodingType.h"

#include <sqltypes.h>

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class ErrorException;
class ovrin_wstring;
} // namespace Support

namespace ODBC
{
class AnsiInputString;

/// What a check found in a text argument: nothing (false), or the first place at which the driver refuses the text.
class TextFault
{
public:
    /// No fault.
    TextFault() = default;

    /// A NUL character at in_position (from 1) with more text after it within the in_length units of a statement
    /// text.
    static TextFault InnerNul(std::int64_t in_position, std::int64_t in_length);

    /// The text named in_name (STATEMENT_TEXT, or a catalog function's argument by its name in ODBC's reference:
    /// "TableName"; kept, not copied) is not well formed in in_encoding: the
    /// sequence that begins with in_unit (a byte, or a code unit of a wide encoding) at in_position (from 1) of its
    /// in_length bytes (code units) is no character of it.
    static TextFault IllFormed(const char* in_name, Support::EncodingType in_encoding, std::int64_t in_position,
                               std::int64_t in_length, std::uint32_t in_unit);

    explicit operator bool() const { return NONE != m_kind; }

    /// The refusal: HY000 (1921) "StatementTextHoldsNul"; for text that is not well formed the state a parameter of
    /// the same text gets, 22021 (1923) "TextNotWellFormed" in an 8-bit encoding, 22018 (1924)
    /// "WideTextNotWellFormed" in a wide one.
    Support::ErrorException Refusal() const;

    /// Throws the refusal when there is a fault (for the calls whose refusal changes no statement).
    void ThrowIfFound() const;

private:
    enum Kind
    {
        NONE,
        INNER_NUL,
        ILL_FORMED
    };

    Kind m_kind = NONE;
    const char* m_name = nullptr;
    Support::EncodingType m_encoding = Support::ENC_INVALID;
    std::int64_t m_position = 0;
    std::int64_t m_length = 0;
    std::uint32_t m_unit = 0;
};

/// The name a statement text has in the refusals.
inline constexpr const char* STATEMENT_TEXT = "statement text";

/// The fault of an 8-bit statement text of in_length bytes: NUL bytes that end the text (a counted terminator and
/// zeros after it) are its end, as the conversion reads it; a NUL byte with another byte after it within the length is
/// the fault. Its encoding is checked where it is converted (FindConversionFault). SQL_NTS, another negative length
/// and a null text have none (their own checks are elsewhere).
TextFault FindStatementTextFault(const SQLCHAR* in_text, SQLINTEGER in_length);

/// A wide statement text of in_length code units in the driver manager's encoding: the same rule for a NUL code unit,
/// then code units that are not well formed (FindWideTextFault), SQL_NTS measuring the text.
TextFault FindStatementTextFault(const SQLWCHAR* in_text, SQLINTEGER in_length);

/// Wide text in the driver manager's encoding as the driver reads it: in_length code units (SQL_NTS: up to the
/// terminator) ending at the first NUL among them; a code unit that is no part of a well-formed text is the fault of
/// the text named in_name. A null text and negative lengths other than SQL_NTS have none.
TextFault FindWideTextFault(const SQLWCHAR* in_text, std::int64_t in_length, const char* in_name);

/// The fault of 8-bit text of in_length bytes (SQL_NTS) that in_converted converted with its well-formedness asked
/// for, in the application's 8-bit encoding.
TextFault FindConversionFault(const AnsiInputString& in_converted, const SQLCHAR* in_text, std::int64_t in_length,
                              const char* in_name);

/// Converts 8-bit text of in_length bytes (SQL_NTS) in in_encoding into out_text; text that is not well formed in it is
/// the fault of the text named in_name (out_text then keeps what it held). A null text gives NULL; a negative length
/// other than SQL_NTS raises HY090 "InvalidStrOrBuffLen".
TextFault ReadNarrowText(const SQLCHAR* in_text, std::int64_t in_length, Support::EncodingType in_encoding,
                         const char* in_name, Support::ovrin_wstring& out_text);

/// The statement-text checks of the calls whose refusal changes no statement (SQLNativeSql): the fault's refusal
/// thrown.
void CheckStatementText(const SQLCHAR* in_text, SQLINTEGER in_length);
void CheckStatementText(const SQLWCHAR* in_text, SQLINTEGER in_length);
} // namespace ODBC
} // namespace Ovrin
