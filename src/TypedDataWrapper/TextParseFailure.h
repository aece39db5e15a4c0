// TextParseFailure: a value's text that does not parse, as the result of the row it belongs to.
#pragma once

#include "Support/ErrorException.h"
#include "TypedDataWrapper/ConversionResult.h"

namespace Ovrin
{
namespace Support
{
/// The error that reading the text as a single value raises (its SQLSTATE, key and parameters), posted for the row
/// and column that the checking listener gives: a conversion that refuses a text per row posts this and writes
/// nothing, where a single-value read of the same text throws. Checked, it is always an error.
class TextParseFailure : public ConversionResult
{
public:
    explicit TextParseFailure(const ErrorException& in_error);
    TextParseFailure(const TextParseFailure& in_other);
    ~TextParseFailure() override;

    ConversionResult* Clone() const override;

    /// Posts the error with the row and column to the listener and returns true, or throws it with them.
    bool CheckCustom(IWarningListener& in_listener, int in_column, long in_row, bool in_throwOnError) const override;

    const ErrorException& GetError() const { return m_error; }

private:
    ErrorException m_error;
};
} // namespace Support
} // namespace Ovrin
