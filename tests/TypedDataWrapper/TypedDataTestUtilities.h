// Helpers of the typed-data tests: a recording warning listener, exception inspection and text of wide strings.
#pragma once

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ForwardingWarningListener.h"
#include "Support/SQLState.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OvrinTest
{
using Ovrin::Support::DiagState;
using Ovrin::Support::ErrorException;
using Ovrin::Support::ovrin_wstring;

inline std::string Text(const ovrin_wstring& in_string)
{
    return in_string.IsNull() ? std::string("<NULL>") : in_string.GetAsUTF8();
}

/// The decimal text of any 64-bit integer value, signed or not.
inline std::string SignedDecimal(__int128 in_value)
{
    const bool negative = in_value < 0;
    unsigned __int128 magnitude = negative ? 0 - static_cast<unsigned __int128>(in_value) : in_value;
    std::string digits;
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude);
    return (negative ? "-" : "") + digits;
}

/// k / 10^scale as an application writes the amount: exactly `scale` fraction digits (scale 0: an integer).
inline std::string AmountText(long in_k, int in_scale)
{
    std::string digits = std::to_string(in_k < 0 ? -in_k : in_k);
    if (in_scale > 0)
    {
        const int missing = in_scale + 1 - static_cast<int>(digits.size());
        digits.insert(0, static_cast<std::size_t>(missing > 0 ? missing : 0), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(in_scale), ".");
    }
    return (in_k < 0 ? "-" : "") + digits;
}

/// One diagnostic posted to the listener.
struct PostedDiagnostic
{
    std::string kind;                // "error", "warning", "preformatted-error", "preformatted-warning"
    std::string sqlState;            // the SQLSTATE of the DiagState or the explicit one
    int componentOrNative = 0;       // component id, or the native error code of pre-formatted records
    std::string keyOrText;           // message key, or the pre-formatted text
    std::vector<std::string> params; // message parameters
    long row = 0;
    int column = 0;
};

/// Records every Post; the locale operations are inert.
class RecordingWarningListener : public Ovrin::Support::ForwardingWarningListener
{
public:
    std::vector<PostedDiagnostic> posted;

    const std::string& GetLocale() const override { return m_locale; }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }

protected:
    /// Recorded with its kind, SQLSTATE (the explicit one, else the DiagState's), component or native code, key or
    /// text, parameters, row and column.
    void Post(const Ovrin::Support::WarningListenerPost& in_post) override
    {
        const char* kind = in_post.isPreformatted ? (in_post.isError ? "preformatted-error" : "preformatted-warning")
                                                  : (in_post.isError ? "error" : "warning");
        PostedDiagnostic diagnostic{kind,
                                    in_post.sqlState ? std::string(in_post.sqlState->c_str()) : State(in_post.state),
                                    in_post.componentOrNativeCode,
                                    Text(in_post.keyOrText),
                                    {},
                                    in_post.rowNum,
                                    in_post.colNum};
        if (in_post.params)
        {
            for (const ovrin_wstring& param : *in_post.params)
                diagnostic.params.push_back(Text(param));
        }
        posted.push_back(diagnostic);
    }

    /// An error with its SQLSTATE, key (or text), parameters (in their logging forms), row and column; a warning
    /// alike, with the state it was posted with.
    void PostException(const ErrorException& in_exception, bool in_isError, const DiagState* in_state,
                       const Ovrin::Support::SQLState* in_sqlState) override
    {
        std::string state = in_exception.HasCustomState() ? std::string(in_exception.GetCustomState().c_str())
                                                          : State(in_exception.GetStateKey());
        if (!in_isError)
            state = in_sqlState ? std::string(in_sqlState->c_str()) : in_state ? State(*in_state) : std::string();
        PostedDiagnostic diagnostic{in_isError ? "exception" : "exception-warning",
                                    state,
                                    in_exception.GetComponentId(),
                                    Text(in_exception.GetLocalizableDiagnostic().GetMessageKey()),
                                    {},
                                    in_exception.GetRowNumber(),
                                    in_exception.GetColumnNumber()};
        for (const Ovrin::Support::LocalizableString& param :
             in_exception.GetLocalizableDiagnostic().GetMessageParameters())
            diagnostic.params.push_back(Text(param.GetStringForLogging()));
        posted.push_back(diagnostic);
    }

private:
    static std::string State(DiagState in_state) { return Ovrin::Support::GetSQLStateText(in_state); }

    std::string m_locale = "en-US";
};

/// What an ErrorException says: SQLSTATE, key and parameters.
struct ThrownError
{
    bool thrown = false;
    std::string sqlState;
    std::string key;
    std::vector<std::string> params;
    std::string type; // "ErrorException", "runtime_error" (assertion), "other"
};

template <typename Callable> ThrownError Thrown(Callable&& in_callable)
{
    ThrownError error;
    try
    {
        in_callable();
    }
    catch (const ErrorException& e)
    {
        error.thrown = true;
        error.type = "ErrorException";
        error.sqlState = e.HasCustomState() ? std::string(e.GetCustomState().c_str())
                                            : std::string(Ovrin::Support::GetSQLStateText(e.GetStateKey()));
        error.key = Text(e.GetLocalizableDiagnostic().GetMessageKey());
        for (const Ovrin::Support::LocalizableString& param : e.GetLocalizableDiagnostic().GetMessageParameters())
            error.params.push_back(Text(param.GetStringForLogging()));
    }
    catch (const std::runtime_error& e)
    {
        error.thrown = true;
        error.type = "runtime_error";
        error.key = e.what();
    }
    catch (...)
    {
        error.thrown = true;
        error.type = "other";
    }
    return error;
}

inline std::string Join(const std::vector<std::string>& in_parts)
{
    std::string joined;
    for (const std::string& part : in_parts)
        joined += (joined.empty() ? "" : "|") + part;
    return joined;
}
} // namespace OvrinTest
