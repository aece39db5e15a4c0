// Helpers of the typed-data tests: a recording warning listener, exception inspection and text of wide strings.
#pragma once

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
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
class RecordingWarningListener : public Ovrin::Support::IWarningListener
{
public:
    std::vector<PostedDiagnostic> posted;

    const std::string& GetLocale() const override { return m_locale; }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }

    void PostError(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                   const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) override
    {
        Record("error", State(in_state), in_componentId, in_msgKey, in_msgParams, in_rowNum, in_colNum);
    }
    void PostError(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey, long in_rowNum,
                   int in_colNum) override
    {
        Record("error", State(in_state), in_componentId, in_msgKey, {}, in_rowNum, in_colNum);
    }
    void PostError(const Ovrin::Support::SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                   const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) override
    {
        Record("error", std::string(in_state.c_str()), in_componentId, in_msgKey, in_msgParams, in_rowNum, in_colNum);
    }
    void PostError(const Ovrin::Support::SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                   long in_rowNum, int in_colNum) override
    {
        Record("error", std::string(in_state.c_str()), in_componentId, in_msgKey, {}, in_rowNum, in_colNum);
    }
    /// Recorded with its SQLSTATE, key (or text), parameters (in their logging forms), row and column.
    void PostError(const ErrorException& in_exception) override
    {
        PostedDiagnostic diagnostic{"exception",
                                    in_exception.HasCustomState() ? std::string(in_exception.GetCustomState().c_str())
                                                                  : State(in_exception.GetStateKey()),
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
    void PostPreformattedError(DiagState in_state, int in_nativeErrorCode, const ovrin_wstring& in_text, long in_rowNum,
                               int in_colNum) override
    {
        Record("preformatted-error", State(in_state), in_nativeErrorCode, in_text, {}, in_rowNum, in_colNum);
    }
    void PostPreformattedError(const Ovrin::Support::SQLState& in_state, int in_nativeErrorCode,
                               const ovrin_wstring& in_text, long in_rowNum, int in_colNum) override
    {
        Record("preformatted-error", std::string(in_state.c_str()), in_nativeErrorCode, in_text, {}, in_rowNum,
               in_colNum);
    }
    void PostPreformattedWarning(DiagState in_state, int in_nativeErrorCode, const ovrin_wstring& in_text,
                                 long in_rowNum, int in_colNum) override
    {
        Record("preformatted-warning", State(in_state), in_nativeErrorCode, in_text, {}, in_rowNum, in_colNum);
    }
    void PostPreformattedWarning(const Ovrin::Support::SQLState& in_state, int in_nativeErrorCode,
                                 const ovrin_wstring& in_text, long in_rowNum, int in_colNum) override
    {
        Record("preformatted-warning", std::string(in_state.c_str()), in_nativeErrorCode, in_text, {}, in_rowNum,
               in_colNum);
    }
    void PostWarning(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey, long in_rowNum,
                     int in_colNum) override
    {
        Record("warning", State(in_state), in_componentId, in_msgKey, {}, in_rowNum, in_colNum);
    }
    void PostWarning(const Ovrin::Support::SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                     long in_rowNum, int in_colNum) override
    {
        Record("warning", std::string(in_state.c_str()), in_componentId, in_msgKey, {}, in_rowNum, in_colNum);
    }
    void PostWarning(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                     const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) override
    {
        Record("warning", State(in_state), in_componentId, in_msgKey, in_msgParams, in_rowNum, in_colNum);
    }
    void PostWarning(const Ovrin::Support::SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                     const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) override
    {
        Record("warning", std::string(in_state.c_str()), in_componentId, in_msgKey, in_msgParams, in_rowNum, in_colNum);
    }
    void PostWarning(const ErrorException&, DiagState) override
    {
        posted.push_back(PostedDiagnostic{"exception-warning", "", 0, "", {}, 0, 0});
    }
    void PostWarning(const ErrorException&, const Ovrin::Support::SQLState&) override
    {
        posted.push_back(PostedDiagnostic{"exception-warning", "", 0, "", {}, 0, 0});
    }

private:
    static std::string State(DiagState in_state) { return Ovrin::Support::GetSQLStateText(in_state); }

    void Record(const char* in_kind, const std::string& in_state, int in_component, const ovrin_wstring& in_key,
                const std::vector<ovrin_wstring>& in_params, long in_row, int in_column)
    {
        PostedDiagnostic diagnostic{in_kind, in_state, in_component, Text(in_key), {}, in_row, in_column};
        for (const ovrin_wstring& param : in_params)
            diagnostic.params.push_back(Text(param));
        posted.push_back(diagnostic);
    }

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
