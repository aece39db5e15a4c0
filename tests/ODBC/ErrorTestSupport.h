// Test support of the ODBC suites: what a call throws, as a short text a table of cases compares.
#pragma once

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"

#include <exception>
#include <sstream>
#include <string>

namespace ErrorTestSupport
{
/// "SQLSTATE key" of an ErrorException the call throws ("SQLSTATE key row column" with in_withPosition), the text of
/// another exception, "none" when it returns.
template <typename Call> std::string FailureOf(Call&& in_call, bool in_withPosition = false)
{
    try
    {
        in_call();
    }
    catch (const Ovrin::Support::ErrorException& e)
    {
        Ovrin::Support::ovrin_wstring key;
        e.GetMessageKeyOrText(key);
        std::ostringstream text;
        text << Ovrin::Support::GetSQLStateText(e.GetStateKey()) << " " << key.GetAsUTF8();
        if (in_withPosition)
            text << " " << e.GetRowNumber() << " " << e.GetColumnNumber();
        return text.str();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "none";
}

/// FailureOf with the row and column of an ErrorException.
template <typename Call> std::string FailureAt(Call&& in_call)
{
    return FailureOf(in_call, true);
}
} // namespace ErrorTestSupport
