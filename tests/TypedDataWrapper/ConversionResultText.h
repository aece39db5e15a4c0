// How the typed data tests write a conversion result: its SQLSTATE and, for the results that carry one, the specifier.
#pragma once

#include "Support/DiagState.h"
#include "TypedDataWrapper/ConversionResult.h"

#include <string>

namespace OvrinTest
{
/// A result as tables write it: the SQLSTATE and, for the results that carry one, the specifier ("22003 large",
/// "22015 small", "22003 invalid", "01S07 down", "01S07 up", "01004", "22018"); empty for no result.
inline std::string DescribeResult(const Ovrin::Support::ConversionResult* in_result)
{
    using namespace Ovrin::Support;
    if (!in_result)
        return "";
    DiagState state = DIAG_GENERAL_ERROR;
    switch (in_result->GetConversionState())
    {
#define CONVERSION_STATE(NAME, VALUE, OUTCOME, DIAG_STATE)                                                             \
    case NAME:                                                                                                         \
        state = DIAG_STATE;                                                                                            \
        break;
#include "TypedDataWrapper/ConversionStates.def"
    }
    std::string text = DIAG_INVALID == state ? std::string("custom") : GetSQLStateText(state);
    if (CONV_NUMERIC_OUT_OF_RANGE == in_result->GetConversionState() ||
        CONV_INTERVAL_FIELD_OVERFLOW == in_result->GetConversionState())
    {
        static const char* const overflow[] = {" large", " small", " invalid"};
        text += overflow[in_result->GetOverflowSpecifier()];
    }
    if (CONV_FRACTIONAL_TRUNCATION == in_result->GetConversionState())
    {
        static const char* const truncation[] = {" up", " down", " invalid"};
        text += truncation[in_result->GetFractionalTruncationSpecifier()];
    }
    return text;
}
} // namespace OvrinTest
