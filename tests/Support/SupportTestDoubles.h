// Test doubles of the support runtime's interfaces: a recording message source and a recording logger.
#pragma once

#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/IMessageSource.h"
#include "Support/StringUtilities.h"
#include "Support/ovrin_wstring.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace OvrinTest
{
using Ovrin::Support::ovrin_wstring;

/// Gives every key the text "<key>@<locale>" (with "(p1|p2...)" when there are parameters) and the native code 42;
/// records each call.
class RecordingMessageSource : public Ovrin::Support::IMessageSource
{
public:
    // One recorded call. GetNativeErrorCode takes no locale, so its records leave that field
    // empty.
    struct Call
    {
        std::string locale;
        std::string key;
        int componentId;
        // Tells the overloads with a parameter list from those without, even when the list passed
        // was empty and params is therefore empty too.
        bool withParams;
        std::vector<std::string> params;
    };

    // In call order; calls that failed through failNext are missing.
    std::vector<Call> calls;
    // Makes the next LoadMessage throw, once. GetNativeErrorCode does not look at it, so the flag
    // stays set across such a call.
    bool failNext = false;

    int GetNativeErrorCode(const ovrin_wstring& in_key, int in_componentId) override
    {
        calls.push_back({"", in_key.GetAsUTF8(), in_componentId, false, {}});
        return 42;
    }

    void LoadMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                     ovrin_wstring& out_message) override
    {
        int code = 0;
        // Forwards to the overload with a code and drops the code, so the call is recorded once
        // and failNext is used up once.
        LoadMessage(in_locale, in_key, in_componentId, out_message, code);
    }

    void LoadMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                     ovrin_wstring& out_message, int& out_nativeErrorCode) override
    {
        // Runs before anything is recorded or assigned, so a failing call leaves calls and both
        // output arguments as they were.
        Fail();
        calls.push_back({in_locale, in_key.GetAsUTF8(), in_componentId, false, {}});
        out_message = ovrin_wstring::CreateFromUTF8(in_key.GetAsUTF8() + "@" + in_locale);
        out_nativeErrorCode = 42;
    }

    void LoadMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                     const std::vector<ovrin_wstring>& in_params, ovrin_wstring& out_message) override
    {
        int code = 0;
        // The parameter list selects the overload that sets withParams; the code is dropped here
        // as well.
        LoadMessage(in_locale, in_key, in_componentId, in_params, out_message, code);
    }

    void LoadMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                     const std::vector<ovrin_wstring>& in_params, ovrin_wstring& out_message,
                     int& out_nativeErrorCode) override
    {
        Fail();
        Call call{in_locale, in_key.GetAsUTF8(), in_componentId, true, {}};
        // The brackets appear even for an empty list: key "K", locale "en-US" and parameters "a"
        // and "b" give "K@en-US(a|b)", no parameters give "K@en-US()".
        std::string text = call.key + "@" + in_locale + "(";
        for (size_t i = 0; i < in_params.size(); ++i)
        {
            call.params.push_back(in_params[i].GetAsUTF8());
            // The separator goes before each parameter except the first, so none trails at the
            // end.
            text += (i ? "|" : "") + call.params.back();
        }
        // Stored only after the loop, because calls receives a copy and would miss parameters
        // added later.
        calls.push_back(call);
        out_message = ovrin_wstring::CreateFromUTF8(text + ")");
        out_nativeErrorCode = 42;
    }

private:
    void Fail()
    {
        if (failNext)
        {
            // Cleared before the throw, since nothing after the throw runs; otherwise every later
            // load would fail too.
            failNext = false;
            throw std::runtime_error("message source failed");
        }
    }
};

/// Records LogError calls with exceptions, and every other line whole as "<LEVEL>:<text>"; its level is settable.
class RecordingLogger : public Ovrin::Support::ILogger
{
public:
    explicit RecordingLogger(Ovrin::Support::LogLevel in_level) : level(in_level) {}

    // Only reported through GetLogLevel: the logging methods here do not filter by it, so a line
    // is recorded whatever the level. A test that expects no line therefore checks the caller's
    // own level test.
    Ovrin::Support::LogLevel level;
    // Filled only by the LogError overload that takes an exception; the overload with a format
    // string writes to lines instead.
    std::vector<std::string> errors;
    std::vector<std::string> lines;
    std::string locale = "en-US";

    // Returns a reference to the member, so a caller that holds on to it sees later SetLocale
    // changes and must not outlive the logger.
    const std::string& GetLocale() const override { return locale; }
    Ovrin::Support::LogLevel GetLogLevel() const override { return level; }
    // The three leading strings are ignored here and in the other logging methods, so tests cannot
    // check them through this class.
    void LogError(const char*, const char*, const char*, const Ovrin::Support::ErrorException& in_exception) override
    {
        errors.push_back(in_exception.ToString().GetAsUTF8());
    }
    void LogDebug(const char*, const char*, const char*, const char* in_format, ...) override
    {
        va_list args;
        // va_start names the last parameter before the ellipsis, and its va_end has to be in the
        // same function; that is why each variadic method repeats this frame around Record.
        va_start(args, in_format);
        Record("DEBUG", in_format, args);
        va_end(args);
    }
    void LogError(const char*, const char*, const char*, const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        Record("ERROR", in_format, args);
        va_end(args);
    }
    void LogFatal(const char*, const char*, const char*, const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        Record("FATAL", in_format, args);
        va_end(args);
    }
    // Has no format string, so the entry is the bare word "ENTER" without a colon or text.
    void LogFunctionEntrance(const char*, const char*, const char*) override { lines.push_back("ENTER"); }
    void LogInfo(const char*, const char*, const char*, const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        Record("INFO", in_format, args);
        va_end(args);
    }
    void LogTrace(const char*, const char*, const char*, const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        Record("TRACE", in_format, args);
        va_end(args);
    }
    void LogWarning(const char*, const char*, const char*, const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        Record("WARNING", in_format, args);
        va_end(args);
    }
    void SetLocale(const std::string& in_locale) override { locale = in_locale; }
    void SetLogLevel(Ovrin::Support::LogLevel in_level) override { level = in_level; }

private:
    // Takes a va_list because a variadic method cannot pass its ellipsis on. The list is used up
    // by the formatting, so it may be read only once here. Kind "INFO" with the text "ready" is
    // stored as "INFO:ready".
    void Record(const char* in_kind, const char* in_format, va_list in_args)
    {
        lines.push_back(std::string(in_kind) + ":" + Ovrin::Support::FormatStringV(in_format, in_args));
    }
};
} // namespace OvrinTest
