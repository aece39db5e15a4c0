// NumericConverter: the parse policy of the driver's NUMERIC and DECIMAL bulk cells.
#pragma once

#include "Support/Exceptions/SupportException.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <cstddef>

namespace Ovrin
{
namespace PostgreSQLODBC
{
template <typename T> struct NumericConverter;

/// The server's numeric text and, for money columns given as DECIMAL, its money text.
template <> struct NumericConverter<Support::TDWExactNumericType>
{
    typedef Support::TDWNumericParse Outcome;
    static constexpr Outcome PARSED = Outcome::PARSED;

    /// A text of two bytes or more with '$' in its first or second byte is money: normalised in a copy (the text is
    /// never changed: other workers read the segment) and parsed, raising "TDWNumericStringError" (or
    /// "TDWNumericOutOfRangeError") when the plain form is no number. Any other text is parsed without raising: PARSED,
    /// or the reason it is no number ("NaN", more than 134 significant digits, blanks, another currency).
    static Outcome Parse(const char* in_text, std::size_t in_length, Support::TDWExactNumericType& out_value);

    /// The error SQLGetData raises for the text: "TDWNumericStringError" (22018) or "TDWNumericOutOfRangeError"
    /// (HY000) with the text and "ToString".
    static Support::SupportException Refusal(Outcome in_reason, const char* in_text, std::size_t in_length)
    {
        return Support::TDWExactNumericType::MakeParseError(in_reason, in_text, in_length);
    }
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
