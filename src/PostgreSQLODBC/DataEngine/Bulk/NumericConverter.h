// NumericConverter: the parse policy of the driver's NUMERIC and DECIMAL bulk cells.
#pragma once

#include "Support/Exceptions/SupportException.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <cstddef>

namespace Ovrin
{
namespace Support
{
class SqlToCBuildContext;
} // namespace Support

namespace PostgreSQLODBC
{
template <typename T> struct NumericConverter;

/// The server's numeric text and, for a money column (server type 790) given as DECIMAL, its money text, read as
/// SQLGetData reads the column's texts (VUDCharExactNumericType): the column decides, not the text.
template <> struct NumericConverter<Support::TDWExactNumericType>
{
    typedef Support::TDWNumericParse Outcome;
    static constexpr Outcome PARSED = Outcome::PARSED;

    NumericConverter() = default;

    /// Money when the column's server type is money.
    explicit NumericConverter(const Support::SqlToCBuildContext& in_context);

    /// Parsed without raising: PARSED, or the reason the text is no number ("NaN", more than 134 significant digits,
    /// blanks, a currency sign in a numeric column). A money text is normalised in a copy first (the text is never
    /// changed: other workers read the segment), whatever currency and separators the server's lc_monetary prints.
    Outcome Parse(const char* in_text, std::size_t in_length, Support::TDWExactNumericType& out_value) const;

    /// The error SQLGetData raises for the text: "TDWNumericStringError" (22018) or "TDWNumericOutOfRangeError"
    /// (HY000) with the text (a money text's plain form) and "ToString".
    Support::ErrorException Refusal(Outcome in_reason, const char* in_text, std::size_t in_length) const;

    bool money = false; // the column's values are money texts
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
