// How the typed data tests write a conversion result: its SQLSTATE and, for the results that carry one, the specifier.
#pragma once

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/TextParseFailure.h"

#include <string>

namespace OvrinTest
{
/// An error as DescribeResult writes a refused text: its SQLSTATE, its key and each parameter after a "|".
inline std::string DescribeError(const Ovrin::Support::ErrorException& in_error)
{
    using namespace Ovrin::Support;
    std::string text = in_error.HasCustomState() ? std::string(in_error.GetCustomState().c_str())
                                                 : std::string(GetSQLStateText(in_error.GetStateKey()));
    text += " " + in_error.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
    for (const LocalizableString& param : in_error.GetLocalizableDiagnostic().GetMessageParameters())
        text += "|" + param.GetStringForLogging().GetAsUTF8();
    return text;
}

/// A result as tables write it: the SQLSTATE and, for the results that carry one, the specifier ("22003 large",
/// "22015 small", "22003 invalid", "01S07 down", "01S07 up", "01004", "22018"); a refused text as DescribeError
/// writes its error ("22018 TDWNumericStringError|NaN|ToString"); empty for no result.
inline std::string DescribeResult(const Ovrin::Support::ConversionResult* in_result)
{
    using namespace Ovrin::Support;
    if (!in_result)
        return "";
    if (const auto* failure = dynamic_cast<const TextParseFailure*>(in_result))
        return DescribeError(failure->GetError());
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
