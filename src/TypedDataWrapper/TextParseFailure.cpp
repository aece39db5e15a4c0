// TextParseFailure: posting or raising the error of a text that does not parse.
#include "TypedDataWrapper/TextParseFailure.h"

#include "Support/IWarningListener.h"
#include "Support/ovrin_throw.h"

namespace Ovrin
{
namespace Support
{
// Carries a parse error as a conversion result until its row and column are known: the base gets
// the error's key and component with CONV_CUSTOM_CHECK, and CheckCustom later throws or posts the
// error with its position.
TextParseFailure::TextParseFailure(const ErrorException& in_error)
    : ConversionResult(in_error.GetMessageKeyOrText(), in_error.GetComponentId(), CONV_CUSTOM_CHECK), m_error(in_error)
{
}

TextParseFailure::TextParseFailure(const TextParseFailure& in_other)
    : ConversionResult(in_other, AllowCustomCheck()), m_error(in_other.m_error)
{
}

TextParseFailure::~TextParseFailure() = default;

ConversionResult* TextParseFailure::Clone() const
{
    return new TextParseFailure(*this);
}

bool TextParseFailure::CheckCustom(IWarningListener& in_listener, int in_column, long in_row,
                                   bool in_throwOnError) const
{
    // The position goes into a copy, so the stored error stays unchanged and the same result can
    // be checked again for another row.
    ErrorException error(m_error);
    error.SetRowNumber(in_row, true);
    error.SetColumnNumber(in_column, true);
    if (in_throwOnError)
        OVRIN_THROW(error);
    in_listener.PostError(error);
    return true;
}
} // namespace Support
} // namespace Ovrin
