// Assertions, aborts and the operations on the exception being handled.
#include "Support/Assertions.h"

#include "Support/ErrorException.h"
#include "Support/LocalizableDiagnostic.h"
#include "Support/ovrin_throw.h"
#include "SupportTestDoubles.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>

using namespace Ovrin::Support;
using OvrinTest::Utf8;

namespace
{
// Checks how assertions and aborts word their reports, and how the exception being handled is
// turned into text, a diagnostic, an ErrorException, log records or a C string. The functions
// under test are not passed the exception; they look at the one being handled, so the tests throw
// a value and call them from the catch block. Tables hold the variants, and each row's text is
// printed when its check fails.
void FailingCheck()
{
    Impl::throw_assertion_exception("F", "X", 12, "%s", "C");
}

TEST(AssertionException, TextNamesFunctionFileAndLine)
{
    EXPECT_EQ("Assertion Failed at F:X:12: C", OvrinTest::RuntimeErrorText(FailingCheck));
    EXPECT_EQ("Assertion Failed at G:Y:3: value 7 out of range",
              OvrinTest::RuntimeErrorText([] { Impl::throw_assertion_exception("G", "Y", 3, "value %d out of range", 7); }));
    // With limit at 3, "limit > 5" is false and must throw, with the condition's source text in
    // the message; "limit < 5" holds and must pass silently.
    const int limit = 3;
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { OVRIN_ASSERT(limit > 5); }, "limit > 5"));
    EXPECT_NO_THROW(OVRIN_ASSERT(limit < 5));
}

TEST(AbortReportDeathTest, NamesTheLocationAndTheReason)
{
    // EXPECT_DEATH runs the statement in a child process and matches its error output against a
    // regular expression, hence the escaped parentheses. A null function name is reported as
    // <UNKNOWN> without "()", while "Fn" gets them.
    EXPECT_DEATH(Impl::abort_helper(nullptr, "file.cpp", 7, "x").OutputAbortMessage("Assertion Failed: %s", "x"),
                 "ovrin_abort\\(\\) called from <UNKNOWN> at file.cpp:7 for reason: \n\nAssertion Failed: x");
    EXPECT_DEATH(Impl::abort_helper("Fn", "file.cpp", 8, "y").OutputAbortMessage("Invalid enum value %lld", 9LL),
                 "ovrin_abort\\(\\) called from Fn\\(\\) at file.cpp:8 for reason: \n\nInvalid enum value 9");
    EXPECT_DEATH(OVRIN_ABORT_ASSERT(1 == std::atoi("2")), "Assertion Failed: 1 == std::atoi\\(\"2\"\\)");
    // The temporary helper is destroyed at the semicolon although OutputAbortMessage() was never
    // called, so this covers the path where evaluating the message's arguments was cut short.
    EXPECT_DEATH({ Impl::abort_helper("Fn", "file.cpp", 9, "arguments"); },
                 "Exception occurred while evaluating abort message \\[arguments\\]")
        << "a report whose reason was never written still ends the process";
}

// Throws a copy whose type is the static type T, so each caller decides which kind of exception is
// being handled. A string literal is deduced as an array, but the throw turns it into a const
// char*, which is what the handler meets.
template <typename T>
ovrin_wstring MessageOf(const T& in_thrown)
{
    try
    {
        throw in_thrown;
    }
    catch (...)
    {
        return ErrorException::GetCurrentExceptionMessage();
    }
}

TEST(CurrentException, MessagesOfEveryKindOfThrownValue)
{
    // Row and column are -1 here, which the expected text below shows as UNKNOWN.
    const ErrorException error(DIAG_GENERAL_ERROR, SUPPORT_ERROR, ovrin_wstring(L"InvalidArgument"), -1, -1);
    struct Case
    {
        const char* pins;
        ovrin_wstring actual;
        const char* expected;
    };
    // The messages are produced while this table is being built: each MessageOf() call throws,
    // catches and finishes before the next row starts. The expected texts are UTF-8, so the wide
    // character U+00E9 appears as the two bytes C3 A9.
    const Case cases[] = {
        {"an int is unknown", MessageOf(7), "Unknown exception type."},
        {"const char*", MessageOf("plain text"), "plain text"},
        {"std::wstring", MessageOf(std::wstring(L"wide \u00E9")), "wide \xC3\xA9"},
        {"std::string", MessageOf(std::string("narrow")), "narrow"},
        {"wchar_t*", MessageOf(static_cast<const wchar_t*>(L"wide pointer")), "wide pointer"},
        {"std::exception", MessageOf(std::runtime_error("boom")), "boom"},
        {"ovrin_wstring", MessageOf(ovrin_wstring(L"sdk")), "sdk"},
        {"LocalizableString: its logging form", MessageOf(LocalizableString(ovrin_wstring(L"loc"))), "loc"},
        {"ErrorException without a source: ToString()", MessageOf(error),
         "Unformatted ErrorException: {Message=\"LocalizableDiagnostic(MessageKey=\\\"InvalidArgument\\\" "
         "ComponentID=3)\" ComponentID=3 RowNumber=UNKNOWN ColumnNumber=UNKNOWN DiagState=63}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Utf8(c.actual)) << c.pins;

    OvrinTest::RecordingMessageSource source;
    try
    {
        throw error;
    }
    catch (...)
    {
        // The expected text combines the message key with the "it" passed here, which shows that
        // both reached the source.
        EXPECT_EQ("InvalidArgument@it", Utf8(ErrorException::GetCurrentExceptionMessage(&source, "it")))
            << "with a source: the localized text";
    }
}

TEST(CurrentException, DiagnosticsAndConversion)
{
    try
    {
        throw std::runtime_error("boom");
    }
    catch (...)
    {
        // A std::runtime_error has no native error code or position of its own, so the 7 passed in
        // becomes the code and both row and column are -1. Its text is kept as a finished message,
        // not as a key to look up.
        const ErrorException e = ErrorException::GetCurrentExceptionAsErrorException(7);
        EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        EXPECT_TRUE(e.HasPreformattedMessage());
        EXPECT_EQ("boom", Utf8(e.GetMessageKeyOrText()));
        EXPECT_EQ(7, e.GetNativeErrorCode(nullptr, ""));
        EXPECT_EQ(-1, e.GetRowNumber());
        EXPECT_EQ(-1, e.GetColumnNumber());
    }
    try
    {
        throw LocalizableString(ovrin_wstring(L"inner"));
    }
    catch (...)
    {
        // A thrown string is not a diagnostic itself, so it becomes the only parameter of a
        // "WrapperMessage" diagnostic. The ASSERT on the count guards the access to element 0.
        const LocalizableDiagnostic d = ErrorException::GetCurrentExceptionLocalizableDiagnostic(0);
        EXPECT_EQ("WrapperMessage", Utf8(d.GetMessageKey()));
        EXPECT_EQ(SUPPORT_ERROR, d.GetComponentID());
        ASSERT_EQ(1u, d.GetMessageParameters().size());
        EXPECT_EQ("inner", Utf8(d.GetMessageParameters()[0].GetStringForLogging()));
    }
    try
    {
        throw LocalizableDiagnostic(ODBC_ERROR, ovrin_wstring(L"Direct"));
    }
    catch (...)
    {
        EXPECT_EQ("Direct", Utf8(ErrorException::GetCurrentExceptionLocalizableDiagnostic(0).GetMessageKey()))
            << "a diagnostic is taken as it is, not wrapped";
    }
    ErrorException original(DIAG_INVALID_CURSOR_STATE, ODBC_ERROR, ovrin_wstring(L"K"), 4, 2);
    try
    {
        throw original;
    }
    catch (...)
    {
        const ErrorException copy = ErrorException::GetCurrentExceptionAsErrorException(9);
        EXPECT_EQ(DIAG_INVALID_CURSOR_STATE, copy.GetStateKey()) << "an ErrorException is copied unchanged";
        // Row 4 tells a copy from a conversion: an exception converted from another type has row
        // -1, as in the first block.
        EXPECT_EQ(4, copy.GetRowNumber());
        EXPECT_EQ(original.GetLocalizableDiagnostic().GetImpl(), copy.GetLocalizableDiagnostic().GetImpl());
    }
    try
    {
        OVRIN_ASSERT_MSG(1 == std::atoi("2"), "a check");
    }
    catch (...)
    {
        const LocalizableDiagnostic d = ErrorException::GetCurrentExceptionLocalizableDiagnostic(0);
        // The diagnostic carries just a general key without parameters, while
        // GetCurrentExceptionMessage() still includes the source file name.
        EXPECT_EQ("InternalCheckFailed", Utf8(d.GetMessageKey())) << "an assertion's text and place stay in the log";
        EXPECT_TRUE(d.GetMessageParameters().empty());
        EXPECT_NE(std::string::npos, Utf8(ErrorException::GetCurrentExceptionMessage()).find("AssertionTest.cpp"))
            << "the log's text keeps them";
    }
    try
    {
        throw 3.5;
    }
    catch (...)
    {
        // A double is a type the conversion does not recognize. The result has the fixed
        // unknown-type text and takes the 5 passed in as its native error code.
        const LocalizableDiagnostic d = ErrorException::GetCurrentExceptionLocalizableDiagnostic(5);
        EXPECT_EQ("Unknown exception type.", Utf8(d.GetStringForLogging()));
        EXPECT_EQ(5, d.GetNativeErrorCode());
    }
}

TEST(CurrentException, LoggingFollowsLoggerLevelAndTrace)
{
    struct Case
    {
        const char* pins;
        LogLevel level;
        size_t expectedErrors;
    };
    const Case cases[] = {
        {"a logger at level 1 (fatal only) with the trace off: nothing", LOG_FATAL, 0},
        {"a logger at level 2: logged", LOG_ERROR, 1},
        {"a logger at level 6: logged", LOG_TRACE, 1},
    };
    // The first row and the null-logger check at the end hold only while the trace is off, so the
    // test stops here if it is on.
    ASSERT_EQ(0, Ovrin::ovrin_trace_level()) << "the tests run with the trace off";
    for (const Case& c : cases)
    {
        // A new logger for each row keeps the counts from adding up across rows.
        OvrinTest::RecordingLogger logger(c.level);
        try
        {
            throw std::runtime_error("logged failure");
        }
        catch (...)
        {
            ErrorException::LogCurrentException(&logger, __FILE__, "ns", "Class", "Fn", __LINE__);
        }
        EXPECT_EQ(c.expectedErrors, logger.errors.size()) << c.pins;
        if (c.expectedErrors)
        {
            EXPECT_EQ("logged failure", logger.errors[0]) << c.pins;
        }
    }
    // An assertion: its message, which points to the log, then what failed and where, at the same level.
    OvrinTest::RecordingLogger logger(LOG_ERROR);
    try
    {
        OVRIN_ASSERT(1 == std::atoi("2"));
    }
    catch (...)
    {
        ErrorException::LogCurrentException(&logger, __FILE__, "ns", "Class", "Fn", __LINE__);
    }
    // An assertion makes two records: the general message goes to errors and the details go to
    // lines. Both counts are asserted because element 0 is read next.
    ASSERT_EQ(1u, logger.errors.size());
    EXPECT_NE(std::string::npos, logger.errors[0].find("InternalCheckFailed")) << logger.errors[0];
    ASSERT_EQ(1u, logger.lines.size());
    const std::string& details = logger.lines[0];
    // A find() result of 0 means that the record begins with this text, not merely that it
    // contains it.
    EXPECT_EQ(0u, details.find("ERROR:Assertion Failed at ")) << details;
    EXPECT_NE(std::string::npos, details.find("AssertionTest.cpp:")) << details;
    EXPECT_NE(std::string::npos, details.find("1 == std::atoi(\"2\")")) << details;
    try
    {
        throw 1;
    }
    catch (...)
    {
        EXPECT_NO_THROW(ErrorException::LogCurrentException(nullptr, __FILE__, "ns", "Class", "Fn", __LINE__))
            << "a null logger with the trace off does nothing";
    }
}

/// A thrown value whose text cannot be produced: its logging form throws the given exception.
template <typename Failure>
class FailingText : public LocalizableString
{
    class Impl : public LocalizableString::IImpl
    {
    public:
        // Both text forms throw, so producing a message from this value fails with the type given
        // as the template argument.
        ovrin_wstring GetLocalizedString(IMessageSource&, const std::string&) const override { throw Failure(); }
        ovrin_wstring GetStringForLogging() const override { throw Failure(); }
        bool IsLocalizedDiagnostic() const override { return false; }
    };

public:
    FailingText() : LocalizableString(new Impl()) {}
};

// Derived from std::exception but not from std::bad_alloc, so it leads to the general failure
// message and not the out-of-memory one.
struct Refused : std::exception
{
};

TEST(CurrentException, NoFailMessage)
{
    struct Case
    {
        const char* pins;
        // A callable rather than a stored value, because each row has to throw an object of a
        // different type.
        std::function<void()> raise;
        const char* expected;
        bool failed;
    };
    const Case cases[] = {
        {"a standard exception: its text, to be freed", [] { throw std::runtime_error("text"); }, "text", false},
        {"out of memory while producing the text", [] { throw FailingText<std::bad_alloc>(); },
         "Out-of-memory occurred in ovrin_getCurrentExceptionMessageNoFail() while attempting to get exception "
         "message.",
         true},
        {"another failure while producing the text", [] { throw FailingText<Refused>(); },
         "Exception occurred in ovrin_getCurrentExceptionMessageNoFail() while attempting to get exception message.",
         true},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.raise();
        }
        catch (...)
        {
            // Starts as the opposite of the expected value, so a call that never writes the flag
            // is caught: a row expecting false starts with true.
            bool failed = !c.failed;
            char* message = ovrin_getCurrentExceptionMessageNoFail(&failed);
            EXPECT_STREQ(c.expected, message) << c.pins;
            EXPECT_EQ(c.failed, failed) << c.pins;
            // Only a text produced successfully is the caller's to free; the messages reported
            // with the flag set must not be passed to free().
            if (!failed)
                std::free(message);
        }
    }
    EXPECT_NE(nullptr, ovrin_getCurrentExceptionMessageNoFail(nullptr)) << "nothing being handled, no flag";
}
} // namespace
