// ErrorException: the exception of every SDK and driver failure: a diagnostic state (or SQLSTATE), a message
// reference, row and column, and the localized text once asked for.
#pragma once

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/LocalizableDiagnostic.h"
#include "Support/SQLState.h"
#include "Support/SharedPtr.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ILogger;
class IMessageSource;
class ovrin_wstring;

class ErrorException : public std::exception
{
public:
    /// The cached texts of an exception; never changed once made, shared by copies.
    struct CopyOnWriteState;

    /// A message reference of a component without parameters.
    ErrorException(DiagState in_diagState, int in_componentId, const ovrin_wstring& in_msgKey, long in_rowNum = -1,
                   int in_colNum = -1);

    /// The same with plain string parameters.
    ErrorException(DiagState in_diagState, int in_componentId, const ovrin_wstring& in_msgKey,
                   const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum = -1, int in_colNum = -1);

    /// A pre-formatted text with its native error code (the bool only selects this form).
    ErrorException(bool in_preFormatted, DiagState in_diagState, int in_nativeErrorCode, const ovrin_wstring& in_message,
                   long in_rowNum = -1, int in_colNum = -1);

    /// The forms above with an explicit SQLSTATE: the custom state is set and the diagnostic state is
    /// DIAG_GENERAL_ERROR.
    ErrorException(const SQLState& in_sqlState, int in_componentId, const ovrin_wstring& in_msgKey, long in_rowNum = -1,
                   int in_colNum = -1);
    ErrorException(const SQLState& in_sqlState, int in_componentId, const ovrin_wstring& in_msgKey,
                   const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum = -1, int in_colNum = -1);
    ErrorException(bool in_preFormatted, const SQLState& in_sqlState, int in_nativeErrorCode,
                   const ovrin_wstring& in_message, long in_rowNum = -1, int in_colNum = -1);

    /// A diagnostic (shared, not copied).
    ErrorException(DiagState in_diagState, const LocalizableDiagnostic& in_diagnostic, long in_rowNum = -1,
                   int in_colNum = -1);

    ErrorException(const ErrorException& in_other);
    ErrorException& operator=(const ErrorException& in_other);
    ~ErrorException() override;

    /// The UTF-8 text: the localized message once there is one, else ToString(). Never throws.
    const char* what() const noexcept override;

    DiagState GetStateKey() const { return m_diagState; }
    const SQLState& GetCustomState() const { return m_customState; }
    bool HasCustomState() const { return m_customState.IsSet(); }
    long GetRowNumber() const { return m_rowNumber; }
    int GetColumnNumber() const { return m_columnNumber; }
    const LocalizableDiagnostic& GetLocalizableDiagnostic() const { return m_diagnostic; }

    /// Store the number when the current one is -1 or the flag is set.
    void SetRowNumber(long in_rowNumber, bool in_overwrite = false);
    void SetColumnNumber(int in_columnNumber, bool in_overwrite = false);

    /// The diagnostic's component (0 for a pre-formatted message).
    int GetComponentId() const;

    /// The cached localized message, else the key (the text, for a pre-formatted message).
    const ovrin_wstring& GetMessageKeyOrText() const;
    void GetMessageKeyOrText(ovrin_wstring& out_keyOrText) const;

    /// A localized message is cached or the diagnostic is pre-formatted.
    bool HasPreformattedMessage() const;
    bool HasMessageParams() const;

    /// The parameters in their logging forms (cached).
    const std::vector<ovrin_wstring>& GetMessageParams() const;

    /// The localized text; localized once through the source and cached, whatever source and locale come later.
    /// A null source gives "Cannot create a message with a NULL message source." with native error code -1.
    /// Failures of the source propagate and nothing is cached.
    ovrin_wstring GetMessageText(IMessageSource* in_source, const std::string& in_locale) const;
    ovrin_wstring GetMessageText(const SharedPtr<IMessageSource>& in_source, const std::string& in_locale) const;

    /// The native error code (localizing first, as GetMessageText does, unless pre-formatted).
    int GetNativeErrorCode(IMessageSource* in_source, const std::string& in_locale) const;

    /// The text for logs and traces (never consults a message source).
    ovrin_wstring ToString() const;

    // Operations on the exception being handled; call them only inside a catch block.

    /// The text of whatever is being handled (an SDK exception, a standard exception, a string, ...).
    static ovrin_wstring GetCurrentExceptionMessage(IMessageSource* in_source, const std::string& in_locale);
    static ovrin_wstring GetCurrentExceptionMessage();

    /// A diagnostic of whatever is being handled; an assertion gives "InternalCheckFailed", without its text.
    static LocalizableDiagnostic GetCurrentExceptionLocalizableDiagnostic(int in_nativeErrorCode = 0);

    /// An ErrorException unchanged, anything else as DIAG_GENERAL_ERROR with the diagnostic above.
    static ErrorException GetCurrentExceptionAsErrorException(int in_nativeErrorCode = 0);

    /// Logs what is being handled: to the trace when on, and to the logger's LogError when the logger's level is
    /// error or more verbose; an assertion's text and place follow its message there in a line of their own.
    static void LogCurrentException(ILogger* in_log, const char* in_file, const char* in_namespace,
                                    const char* in_className, const char* in_functionName, int in_line);

private:
    void CacheLocalizedMessage(IMessageSource* in_source, const std::string& in_locale) const;

    DiagState m_diagState;
    SQLState m_customState;
    LocalizableDiagnostic m_diagnostic;
    long m_rowNumber;
    int m_columnNumber;
    mutable std::shared_ptr<const CopyOnWriteState> m_state;
};

/// The UTF-8 message of the exception being handled as a new C string (release with free); never throws. On
/// failure a constant text (not to be freed) is returned and *out_failed (when given) is set.
char* ovrin_getCurrentExceptionMessageNoFail(bool* out_failed);
} // namespace Support
} // namespace Ovrin
