// ErrorException: exact texts, the late localization and its cache, copies, row and column, and the family.
#include "Support/ErrorException.h"

#include "Support/Exceptions/BadPrecisionException.h"
#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/Exceptions/NumberConversionOutOfRangeException.h"
#include "Support/Exceptions/StartupInitException.h"
#include "Support/Exceptions/SupportError.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "SupportTestDoubles.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

using namespace Ovrin::Support;
using OvrinTest::Utf8;

namespace
{
// Exercises ErrorException from construction to catch, always through its public getters, ToString
// and what(). The text checks pin the logging form of an exception that was never localized; the
// localization checks then follow the switch from that form to the message text, which happens
// inside the object on the first successful GetMessageText. Since that call changes what later
// getters return, the order of calls within those tests matters. The remaining tests cover
// parameters, position and the derived classes. This constant serves both a fresh exception and a
// copy taken before localization.
const char* const UNFORMATTED_INVALID_ARGUMENT =
    "Unformatted ErrorException: {Message=\"LocalizableDiagnostic(MessageKey=\\\"InvalidArgument\\\" "
    "ComponentID=3)\" ComponentID=3 RowNumber=UNKNOWN ColumnNumber=UNKNOWN DiagState=63}";

TEST(ErrorExceptionText, UnformattedTexts)
{
    struct Case
    {
        const char* pins;
        ErrorException exception;
        const char* expected;
    };
    // A row or column of -1 prints as UNKNOWN. In the quoting row the key a"b becomes a\"b inside
    // the diagnostic's text; the exception then quotes that whole text again and puts one more
    // backslash before the quote, giving a\\"b. The backslash already there is not doubled. The
    // pre-formatted row prints neither its component nor its position.
    const Case cases[] = {
        {"key, no parameters, unknown row and column",
         ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, ovrin_wstring(L"InvalidArgument"), -1, -1),
         UNFORMATTED_INVALID_ARGUMENT},
        {"parameters, row and column",
         ErrorException(DIAG_NUM_VAL_OUT_OF_RANGE, ODBC_ERROR, ovrin_wstring(L"K"),
                        std::vector<ovrin_wstring>{ovrin_wstring(L"x"), ovrin_wstring(L"12")}, 5, 2),
         "Unformatted ErrorException: {Message=\"LocalizableDiagnostic(MessageKey=\\\"K\\\" ComponentID=1 "
         "Params=[x, 12])\" ComponentID=1 RowNumber=5 ColumnNumber=2 DiagState=32}"},
        {"explicit SQLSTATE: DIAG_GENERAL_ERROR and a quoted custom state",
         ErrorException(SQLState("IM002"), 101, ovrin_wstring(L"NoDSN"), -1, -1),
         "Unformatted ErrorException: {Message=\"LocalizableDiagnostic(MessageKey=\\\"NoDSN\\\" ComponentID=101)\" "
         "ComponentID=101 RowNumber=UNKNOWN ColumnNumber=UNKNOWN CustomState=\"IM002\" DiagState=63}"},
        {"quoting puts a backslash before each double quote (and only before them), at both levels",
         ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, ovrin_wstring(L"a\"b"), -1, -1),
         R"x(Unformatted ErrorException: {Message="LocalizableDiagnostic(MessageKey=\"a\\"b\" ComponentID=3)" )x"
         "ComponentID=3 RowNumber=UNKNOWN ColumnNumber=UNKNOWN DiagState=63}"},
        {"pre-formatted: the text itself",
         ErrorException(true, DIAG_GENERAL_ERROR, 7, ovrin_wstring(L"server said \u00E9"), -1, -1),
         "server said \xC3\xA9"},
    };
    for (const Case& c : cases)
    {
        // Both accessors must agree: the wide text converted to UTF-8 and the narrow what() hold
        // the same bytes, so U+00E9 appears as C3 A9 in each.
        EXPECT_EQ(c.expected, Utf8(c.exception.ToString())) << c.pins;
        EXPECT_STREQ(c.expected, c.exception.what()) << c.pins;
    }
}

TEST(ErrorExceptionText, ExplicitSqlStateForms)
{
    // An explicit SQLSTATE is held beside the state key, which stays DIAG_GENERAL_ERROR, so code
    // that looks at the key alone cannot see HY090.
    const ErrorException e(SQLState("HY090"), ODBC_ERROR, ovrin_wstring(L"K"),
                           std::vector<ovrin_wstring>{ovrin_wstring(L"p")}, -1, -1);
    EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
    EXPECT_TRUE(e.HasCustomState());
    EXPECT_STREQ("HY090", e.GetCustomState().c_str());
    const ErrorException pre(true, SQLState("01000"), 3, ovrin_wstring(L"warn"), -1, -1);
    EXPECT_TRUE(pre.HasCustomState());
    EXPECT_TRUE(pre.HasPreformattedMessage());
    // The 3 given to the constructor is not reported as the component. In a pre-formatted
    // exception the number in that position is the native error code, as the 7 in
    // PreFormattedNeedsNoSource shows.
    EXPECT_EQ(0, pre.GetComponentId());
    EXPECT_FALSE(ErrorException(DIAG_GENERAL_ERROR, 1, ovrin_wstring(L"K")).HasCustomState());
}

TEST(ErrorExceptionLocalization, LocalizesOnceAndCachesInThisObjectOnly)
{
    OvrinTest::RecordingMessageSource source;
    const ErrorException original(DIAG_GENERAL_ERROR, SUPPORT_ERROR, ovrin_wstring(L"InvalidArgument"), -1, -1);
    // Must be copied before the first GetMessageText on the original; a later copy would already
    // carry the cached text.
    const ErrorException before(original);

    EXPECT_FALSE(original.HasPreformattedMessage());
    EXPECT_EQ("InvalidArgument", Utf8(original.GetMessageKeyOrText()));
    // The first call with a source fills the cache, although the object is const. The test source
    // answers with the key, "@" and the locale, so the text shows which locale was loaded.
    EXPECT_EQ("InvalidArgument@de-DE", Utf8(original.GetMessageText(&source, "de-DE")));
    // The native code comes from the same load as the text: after three getter calls the source
    // has recorded a single one.
    EXPECT_EQ(42, original.GetNativeErrorCode(&source, "de-DE"));
    EXPECT_EQ("InvalidArgument@de-DE", Utf8(original.GetMessageText(&source, "fr-FR")))
        << "a second locale gets the text cached for the first";
    EXPECT_EQ(1u, source.calls.size()) << "loaded once";
    EXPECT_STREQ("InvalidArgument@de-DE", original.what()) << "what() shows the localized text";
    EXPECT_TRUE(original.HasPreformattedMessage());
    // The same getter returned the key before localization, so its result can only be read as a
    // key while HasPreformattedMessage is false.
    EXPECT_EQ("InvalidArgument@de-DE", Utf8(original.GetMessageKeyOrText()));
    EXPECT_EQ("InvalidArgument@de-DE", Utf8(original.ToString()));

    EXPECT_STREQ(UNFORMATTED_INVALID_ARGUMENT, before.what()) << "a copy made before keeps the unformatted form";
    const ErrorException after(original);
    EXPECT_STREQ("InvalidArgument@de-DE", after.what()) << "a copy made after shares the cached text";
}

TEST(ErrorExceptionLocalization, NullSourceAndFailingSource)
{
    const ErrorException e(DIAG_GENERAL_ERROR, SUPPORT_ERROR, ovrin_wstring(L"K"), -1, -1);
    // A null source does not throw; it yields this fixed text, and -1 as the native code.
    EXPECT_EQ("Cannot create a message with a NULL message source.", Utf8(e.GetMessageText(nullptr, "en-US")));
    EXPECT_EQ(-1, e.GetNativeErrorCode(nullptr, "en-US"));

    OvrinTest::RecordingMessageSource source;
    source.failNext = true;
    // A new object, so that nothing the null-source calls did to e can affect the result.
    const ErrorException f(DIAG_GENERAL_ERROR, SUPPORT_ERROR, ovrin_wstring(L"K"), -1, -1);
    EXPECT_THROW(f.GetMessageText(&source, "en-US"), std::runtime_error) << "source failures propagate";
    EXPECT_FALSE(f.HasPreformattedMessage()) << "nothing was cached";
    // The retry on the same object succeeds because failNext spoils one load only. A text or flag
    // left behind by the failed attempt would show here.
    EXPECT_EQ("K@en-US", Utf8(f.GetMessageText(&source, "en-US")));
}

TEST(ErrorExceptionLocalization, PreFormattedNeedsNoSource)
{
    const ErrorException e(true, DIAG_GENERAL_ERROR, 7, ovrin_wstring(L"final"), -1, -1);
    // The null source is harmless here because the text is already final; an exception holding a
    // key would return the NULL message source text instead.
    EXPECT_EQ("final", Utf8(e.GetMessageText(nullptr, "en-US")));
    EXPECT_EQ(7, e.GetNativeErrorCode(nullptr, "en-US"));
    EXPECT_EQ("final", Utf8(e.GetMessageKeyOrText()));
    EXPECT_TRUE(e.HasPreformattedMessage());
}

TEST(ErrorExceptionParameters, LoggingFormsAreCached)
{
    const LocalizableDiagnostic nested(SUPPORT_ERROR, ovrin_wstring(L"Inner"),
                                       std::vector<ovrin_wstring>{ovrin_wstring(L"y")});
    const LocalizableDiagnostic outer(ODBC_ERROR, ovrin_wstring(L"Outer"),
                                      std::vector<LocalizableString>{LocalizableString(ovrin_wstring(L"x")), nested});
    // The parameters mix a plain string with a nested diagnostic. No source is involved, so the
    // nested one appears in its logging form, with its quotes unescaped because it is not embedded
    // in a quoted field.
    const ErrorException e(DIAG_GENERAL_ERROR, outer, -1, -1);
    EXPECT_TRUE(e.HasMessageParams());
    // Kept as a reference so that its address can be compared with that of a second call.
    const std::vector<ovrin_wstring>& params = e.GetMessageParams();
    // Stops the test on a wrong size, since the lines below index both elements.
    ASSERT_EQ(2u, params.size());
    EXPECT_EQ("x", Utf8(params[0]));
    EXPECT_EQ("LocalizableDiagnostic(MessageKey=\"Inner\" ComponentID=3 Params=[y])", Utf8(params[1]));
    EXPECT_EQ(&params, &e.GetMessageParams()) << "computed once";
    EXPECT_FALSE(ErrorException(DIAG_GENERAL_ERROR, 1, ovrin_wstring(L"K")).HasMessageParams());
}

TEST(ErrorExceptionPosition, SettersOverwriteOnlyUnknownOrWhenTold)
{
    // Starts with a known row and an unknown column to cover both cases: without the overwrite
    // flag row 3 survives a 5, while column -1 takes the 2 and from then on refuses the 4.
    ErrorException e(DIAG_GENERAL_ERROR, 1, ovrin_wstring(L"K"), 3, -1);
    e.SetRowNumber(5, false);
    EXPECT_EQ(3, e.GetRowNumber());
    e.SetRowNumber(5, true);
    EXPECT_EQ(5, e.GetRowNumber());
    e.SetColumnNumber(2, false);
    EXPECT_EQ(2, e.GetColumnNumber());
    e.SetColumnNumber(4, false);
    EXPECT_EQ(2, e.GetColumnNumber());
}

TEST(ErrorExceptionFamily, SupportErrorsGiveStateKeyAndComponent)
{
    struct Case
    {
        const char* pins;
        // Held by value as the base class, so each derived exception is reduced to its
        // ErrorException part and the checks see only what its constructor passed down.
        ErrorException exception;
        DiagState state;
        const char* key;
        size_t params;
    };
    // The support error code selects both the state and the key; the GUID error is the one row
    // here with a state other than DIAG_GENERAL_ERROR. StartupInitException takes its key directly
    // instead of a code.
    const Case cases[] = {
        {"SupportException", SupportException(SupportError(SI_ERR_INVALID_GUID_VALUE)), DIAG_INVALID_CHAR_VAL_FOR_CAST,
         "InvalidGuidValue", 0},
        {"InvalidArgumentException with parameters",
         InvalidArgumentException(SupportError(SI_ERR_INVALID_ARG), QEL_LOCALIZABLE_STRING_VEC2("file", "12")),
         DIAG_GENERAL_ERROR, "InvalidArgument", 2},
        {"InvalidOperationException",
         InvalidOperationException(SupportError(SI_ERR_INVALID_OPR),
                                   std::vector<ovrin_wstring>{ovrin_wstring(L"f"), ovrin_wstring(L"x"),
                                                              ovrin_wstring(L"1")}),
         DIAG_GENERAL_ERROR, "InvalidOperation", 3},
        {"BadPrecisionException", BadPrecisionException(SupportError(SI_ERR_PREC_EXCEEDED)), DIAG_GENERAL_ERROR,
         "MaxPrecisionExceeded", 0},
        {"StartupInitException", StartupInitException(ovrin_wstring(L"EncodingNotRecog")), DIAG_GENERAL_ERROR,
         "EncodingNotRecog", 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.state, c.exception.GetStateKey()) << c.pins;
        EXPECT_EQ(SUPPORT_ERROR, c.exception.GetComponentId()) << c.pins;
        EXPECT_EQ(c.key, Utf8(c.exception.GetMessageKeyOrText())) << c.pins;
        EXPECT_EQ(c.params, c.exception.GetMessageParams().size()) << c.pins;
        EXPECT_EQ(-1, c.exception.GetRowNumber()) << c.pins;
    }

    // Kept out of the table because the loop expects SUPPORT_ERROR in every row, while this
    // exception takes its component from the diagnostic it is given.
    const NumberConversionOutOfRangeException range(
        LocalizableDiagnostic(ODBC_ERROR, ovrin_wstring(L"StrToNumConvFailedOverflow")));
    EXPECT_EQ(ODBC_ERROR, range.GetComponentId()) << "the diagnostic's component";
    try
    {
        // If the class stopped deriving from ProductException, the handler would not match and the
        // exception would leave the test body as a failure.
        throw range;
    }
    catch (const ProductException& e)
    {
        EXPECT_EQ("StrToNumConvFailedOverflow", Utf8(e.GetMessageKeyOrText())) << "caught as its base";
    }
}
} // namespace
