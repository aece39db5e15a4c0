// The operations of ErrorException on the exception being handled: its text, diagnostic, conversion and logging.
#include "Support/ErrorException.h"

#include "Support/ILogger.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/ovrin_trace.h"
#include "Support/qel-tools/tcheck.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

namespace Ovrin
{
namespace Support
{
namespace
{
// Examines the exception being handled by rethrowing it inside a try block and sorting it by catch
// clause. GetCurrentExceptionMessage gives a text, GetCurrentExceptionLocalizableDiagnostic a
// diagnostic, and GetCurrentExceptionAsErrorException wraps that diagnostic unless an
// ErrorException is already at hand. LogCurrentException logs the converted exception and then the
// text of an assertion, which the diagnostic leaves out. ovrin_getCurrentExceptionMessageNoFail
// first checks that an exception is active and answers failures with constant texts.
const ovrin_wstring& WrapperMessageKey()
{
    static const ovrin_wstring s_key(Msg::Support::WrapperMessage);
    return s_key;
}

const ovrin_wstring& UnknownExceptionText()
{
    static const ovrin_wstring s_text(L"Unknown exception type.");
    return s_text;
}

const char* const NO_FAIL_OUT_OF_MEMORY = "Out-of-memory occurred in ovrin_getCurrentExceptionMessageNoFail() while "
                                          "attempting to get exception message.";
const char* const NO_FAIL_EXCEPTION = "Exception occurred in ovrin_getCurrentExceptionMessageNoFail() while "
                                      "attempting to get exception message.";

/// 8-bit text of foreign exceptions: the application encoding when it is set, else taken as UTF-8 so that no
/// non-ASCII text is refused before start-up.
ovrin_wstring FromNarrow(const char* in_text)
{
    if (!in_text)
        return ovrin_wstring();
    try
    {
        return ovrin_wstring(in_text);
    }
    catch (const std::runtime_error&)
    {
        // Only std::runtime_error leads to the second attempt; std::bad_alloc, for one, does not
        // derive from it and propagates.
        return ovrin_wstring::CreateFromUTF8(in_text);
    }
}

/// What failed and where, when the exception being handled is an assertion; empty for any other.
std::string CurrentAssertionText()
{
    try
    {
        // Rethrows the same object, so its type can be tested again although the caller's handler
        // may have caught it as something else.
        throw;
    }
    catch (const ToolsCheck::AssertionFailure& e)
    {
        return e.what();
    }
    catch (...)
    {
        return std::string();
    }
}
} // namespace

ovrin_wstring ErrorException::GetCurrentExceptionMessage(IMessageSource* in_source, const std::string& in_locale)
{
    try
    {
        // With no exception being handled, this statement calls std::terminate. ErrorException
        // derives from std::exception, so its clause has to come first; otherwise its message
        // would never be localized here.
        throw;
    }
    catch (const ErrorException& e)
    {
        // The handler refers to the exception object itself, not a copy, so a text localized here
        // stays cached in it for later handlers. Without a source, ToString() is used and nothing
        // is cached.
        return in_source ? e.GetMessageText(in_source, in_locale) : e.ToString();
    }
    catch (const std::exception& e)
    {
        return FromNarrow(e.what());
    }
    catch (const std::string& e)
    {
        return FromNarrow(e.c_str());
    }
    catch (const std::wstring& e)
    {
        return ovrin_wstring(e);
    }
    catch (const ovrin_wstring& e)
    {
        return e;
    }
    catch (const LocalizableString& e)
    {
        // Tested before either call below, so a string without an implementation object gives a
        // default-constructed text.
        if (!e.GetImpl())
            return ovrin_wstring();
        return in_source ? e.GetLocalizedString(*in_source, in_locale) : e.GetStringForLogging();
    }
    catch (const char* e)
    {
        return FromNarrow(e);
    }
    catch (const wchar_t* e)
    {
        return ovrin_wstring(e);
    }
    catch (...)
    {
        return UnknownExceptionText();
    }
}

ovrin_wstring ErrorException::GetCurrentExceptionMessage()
{
    return GetCurrentExceptionMessage(nullptr, std::string());
}

// in_nativeErrorCode goes only into diagnostics made from plain text. An ErrorException or
// LocalizableDiagnostic keeps its own code, and the LocalizableString and assertion cases ignore
// the argument.
LocalizableDiagnostic ErrorException::GetCurrentExceptionLocalizableDiagnostic(int in_nativeErrorCode)
{
    try
    {
        throw;
    }
    catch (const ErrorException& e)
    {
        return e.GetLocalizableDiagnostic();
    }
    catch (const LocalizableDiagnostic& e)
    {
        return e;
    }
    catch (const LocalizableString& e)
    {
        // The string becomes a parameter of a wrapper message instead of being flattened to text,
        // so no source or locale is needed yet.
        return LocalizableDiagnosticBuilder(SUPPORT_ERROR, WrapperMessageKey(), 1).AddParameter(e).Build(false);
    }
    catch (const ToolsCheck::AssertionFailure&)
    {
        // Its text names a source file and a line: that is for the log, not for an application.
        return LocalizableDiagnosticBuilder(SUPPORT_ERROR, ovrin_wstring(Msg::Support::InternalCheckFailed), 0)
            .Build(false);
    }
    catch (const std::exception& e)
    {
        return LocalizableDiagnostic(FromNarrow(e.what()), in_nativeErrorCode);
    }
    catch (const std::wstring& e)
    {
        return LocalizableDiagnostic(ovrin_wstring(e), in_nativeErrorCode);
    }
    catch (const std::string& e)
    {
        return LocalizableDiagnostic(FromNarrow(e.c_str()), in_nativeErrorCode);
    }
    catch (const ovrin_wstring& e)
    {
        return LocalizableDiagnostic(e, in_nativeErrorCode);
    }
    catch (const char* e)
    {
        return LocalizableDiagnostic(FromNarrow(e), in_nativeErrorCode);
    }
    catch (const wchar_t* e)
    {
        return LocalizableDiagnostic(ovrin_wstring(e), in_nativeErrorCode);
    }
    catch (...)
    {
        return LocalizableDiagnostic(UnknownExceptionText(), in_nativeErrorCode);
    }
}

ErrorException ErrorException::GetCurrentExceptionAsErrorException(int in_nativeErrorCode)
{
    try
    {
        throw;
    }
    catch (const ErrorException& e)
    {
        // Returns a copy, which keeps row, column and custom state and shares the cached texts.
        return e;
    }
    catch (...)
    {
        // The exception is still active inside this handler, so the nested call can rethrow and
        // sort it once more. Row and column are unknown for a foreign exception, hence -1 for
        // both.
        return ErrorException(DIAG_GENERAL_ERROR, GetCurrentExceptionLocalizableDiagnostic(in_nativeErrorCode), -1,
                              -1);
    }
}

void ErrorException::LogCurrentException(ILogger* in_log, const char* in_file, const char* in_namespace,
                                         const char* in_className, const char* in_functionName, int in_line)
{
    const bool tracing = 0 != ovrin_trace_level();
    // Leaves before the conversion, so that with tracing off and no logger above LOG_FATAL nothing
    // is rethrown or formatted.
    if (!tracing && !(in_log && in_log->GetLogLevel() > LOG_FATAL))
        return;

    const ErrorException exception = GetCurrentExceptionAsErrorException(0);
    if (tracing)
    {
        ovrin_trace(1, in_functionName, in_file, in_line, "Exception: %s", exception.ToString().GetAsUTF8().c_str());
    }
    if (in_log)
    {
        in_log->LogError(in_namespace, in_className, in_functionName, exception);
        // The application's message of an assertion says only that an internal check failed and points here for
        // the details: the check's text and its place, at the same level.
        const std::string details = CurrentAssertionText();
        // Empty for anything but an assertion, so other exceptions make a single entry. The "%s"
        // keeps percent signs in the check's text from being read as format directives.
        if (!details.empty())
            in_log->LogError(in_namespace, in_className, in_functionName, "%s", details.c_str());
    }
}

char* ovrin_getCurrentExceptionMessageNoFail(bool* out_failed)
{
    if (out_failed)
        *out_failed = false;
    if (!std::current_exception())
    {
        // Nothing is being handled (an abort report whose reason was never written): rethrowing would terminate.
        if (out_failed)
            *out_failed = true;
        return const_cast<char*>(NO_FAIL_EXCEPTION);
    }
    try
    {
        const std::string message = ErrorException::GetCurrentExceptionMessage().GetAsUTF8();
        // strdup reports lack of memory by returning null, not by throwing. That case leaves the
        // try block and meets the empty std::bad_alloc handler at the out-of-memory return below.
        char* copy = strdup(message.c_str());
        if (copy)
            return copy;
    }
    catch (const std::bad_alloc&)
    {
    }
    catch (...)
    {
        // The exception current in this handler is the one thrown while the message was being
        // fetched, so the trace describes that second failure.
        if (ovrin_trace_mode.load(std::memory_order_relaxed))
            Impl::TraceCurrentException(__func__, __FILE__, __LINE__);
        if (out_failed)
            *out_failed = true;
        // The cast only fits the return type: the text is a string literal and must be neither
        // written to nor freed.
        return const_cast<char*>(NO_FAIL_EXCEPTION);
    }
    if (out_failed)
        *out_failed = true;
    return const_cast<char*>(NO_FAIL_OUT_OF_MEMORY);
}
} // namespace Support
} // namespace Ovrin
