// Localizable diagnostics: localization order and forms, logging forms, pre-formatted texts and the builders.
#include "Support/LocalizableDiagnosticBuilder.h"

#include "Support/Exceptions/InvalidOperationException.h"
#include "SupportTestDoubles.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

using namespace Ovrin::Support;
using OvrinTest::Utf8;

namespace
{
// The recording source answers with "key@locale", adds "(p|p)" when called with parameters, and
// reports 42 as the native code. The results and its call list thus show which form was requested
// and in what order.
TEST(LocalizableDiagnostic, LocalizesWithTheParameterFormOnlyWhenThereAreParameters)
{
    OvrinTest::RecordingMessageSource source;
    int code = 0;
    EXPECT_EQ("K@en-US", Utf8(LocalizableDiagnostic(SUPPORT_ERROR, ovrin_wstring(L"K")).GetLocalizedString(source, "en-US", code)));
    EXPECT_EQ(42, code);
    ASSERT_EQ(1u, source.calls.size());
    EXPECT_FALSE(source.calls[0].withParams);
    EXPECT_EQ(SUPPORT_ERROR, source.calls[0].componentId);

    // A nested reference is localized first, with the same source and locale; parameters keep their order.
    const LocalizableDiagnostic nested(ODBC_ERROR, ovrin_wstring(L"Inner"), std::vector<ovrin_wstring>{ovrin_wstring(L"y")});
    const LocalizableDiagnostic outer(SUPPORT_ERROR, ovrin_wstring(L"Outer"),
                                      std::vector<LocalizableString>{LocalizableString(ovrin_wstring(L"x")), nested,
                                                                     LocalizableString()});
    // Only the two diagnostics reach the source: the plain "x" is passed through, and the
    // parameter without implementation becomes an empty text but keeps its place, hence the
    // trailing "|". With the call made earlier, that gives 3 recorded calls.
    EXPECT_EQ("Outer@de(x|Inner@de(y)|)", Utf8(outer.GetLocalizedString(source, "de")));
    ASSERT_EQ(3u, source.calls.size());
    EXPECT_EQ("Inner", source.calls[1].key) << "the nested message is loaded before the outer one";
    EXPECT_EQ("de", source.calls[1].locale);
    EXPECT_EQ("Outer", source.calls[2].key);
    EXPECT_TRUE(source.calls[2].withParams);
}

// The logging form needs no message source and no locale: it shows the key, the component number
// and the parameters, so a line can be logged where no translation is available.
TEST(LocalizableDiagnostic, LoggingForms)
{
    struct Case
    {
        const char* pins;
        // Holding each value as a LocalizableString also tests the conversion: a diagnostic must
        // keep its own logging form when it is handled through the general type.
        LocalizableString value;
        const char* expected;
    };
    const Case cases[] = {
        {"parameters", LocalizableDiagnostic(3, ovrin_wstring(L"InvalidArgument"), std::vector<ovrin_wstring>{ovrin_wstring(L"x"), ovrin_wstring(L"12")}),
         "LocalizableDiagnostic(MessageKey=\"InvalidArgument\" ComponentID=3 Params=[x, 12])"},
        {"no parameters: no Params part", LocalizableDiagnostic(3, ovrin_wstring(L"InvalidArgument")),
         "LocalizableDiagnostic(MessageKey=\"InvalidArgument\" ComponentID=3)"},
        {"a double quote in the key gets a backslash", LocalizableDiagnostic(1, ovrin_wstring(L"say \"hi\"")),
         "LocalizableDiagnostic(MessageKey=\"say \\\"hi\\\"\" ComponentID=1)"},
        {"a parameter without implementation shows nothing",
         LocalizableDiagnostic(2, ovrin_wstring(L"K"), std::vector<LocalizableString>{LocalizableString(), LocalizableString(ovrin_wstring(L"z"))}),
         "LocalizableDiagnostic(MessageKey=\"K\" ComponentID=2 Params=[, z])"},
        {"pre-formatted: the text", LocalizableDiagnostic(ovrin_wstring(L"done"), 9), "done"},
        {"plain text", LocalizableString(ovrin_wstring(L"plain")), "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Utf8(c.value.GetStringForLogging())) << c.pins;
}

TEST(LocalizableDiagnostic, PreFormattedAndEmptyDiagnostics)
{
    OvrinTest::RecordingMessageSource source;
    // The text comes first and the native code second here; with the component number first, the
    // next argument is a message key to look up.
    const LocalizableDiagnostic pre(ovrin_wstring(L"final"), 9);
    int code = 0;
    EXPECT_EQ("final", Utf8(pre.GetLocalizedString(source, "en-US", code)));
    EXPECT_EQ(9, code);
    EXPECT_EQ(9, pre.GetNativeErrorCode());
    EXPECT_EQ(9, pre.GetNativeErrorCode(source));
    EXPECT_EQ(0, pre.GetComponentID());
    EXPECT_TRUE(pre.IsPreFormatted());
    EXPECT_TRUE(source.calls.empty()) << "the source is never touched";

    const LocalizableDiagnostic empty;
    // Seeded with a value other than 0, so that a write by the empty diagnostic would show.
    // Callers must initialize the code themselves, because a diagnostic without implementation
    // doesn't set it.
    code = 5;
    EXPECT_TRUE(empty.GetLocalizedString(source, "en-US", code).IsNull());
    EXPECT_EQ(5, code) << "left unchanged";
    EXPECT_TRUE(empty.GetStringForLogging().IsNull());
    EXPECT_EQ(0, empty.GetComponentID());
    EXPECT_TRUE(empty.GetMessageKey().IsNull());
    EXPECT_TRUE(empty.GetMessageParameters().empty());
    EXPECT_TRUE(LocalizableString().GetLocalizedString(source, "x").IsNull());

    // Without a source, the native code is known for pre-formatted diagnostics alone, so calling
    // this overload on a keyed one is a programming error and asserts. The overload with a source
    // looks the code up.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { LocalizableDiagnostic(1, ovrin_wstring(L"K")).GetNativeErrorCode(); },
                                           "Should never be called, is not preformatted!"));
    EXPECT_EQ(42, LocalizableDiagnostic(1, ovrin_wstring(L"K")).GetNativeErrorCode(source)) << "asks for the code only";
}

// Copying adds a reference to the shared implementation and doesn't duplicate it, also across the
// two types: a, b and c make 3, and leaving the scope brings the count back to 1.
TEST(LocalizableDiagnostic, CopiesShareOneImplementation)
{
    const LocalizableDiagnostic a(1, ovrin_wstring(L"K"));
    ASSERT_NE(nullptr, a.GetImpl());
    EXPECT_EQ(1u, a.GetImpl()->GetRefCount());
    {
        const LocalizableDiagnostic b(a);
        LocalizableString c;
        c = b;
        EXPECT_EQ(a.GetImpl(), b.GetImpl());
        EXPECT_EQ(3u, a.GetImpl()->GetRefCount());
    }
    EXPECT_EQ(1u, a.GetImpl()->GetRefCount());
    LocalizableDiagnostic moved(a);
    LocalizableDiagnostic target(std::move(moved));
    EXPECT_EQ(nullptr, moved.GetImpl()) << "moving leaves the source without a reference";
    // a and target hold the two references. The move transferred the one held by moved, so the
    // count didn't rise to 3.
    EXPECT_EQ(2u, a.GetImpl()->GetRefCount());
}

// Build(true) leaves the builder usable, while Build(false) spends it; afterwards AddParameter and
// either form of Build throw.
TEST(LocalizableDiagnosticBuilder, BuildsKeepsAndSpends)
{
    LocalizableDiagnosticBuilder builder(SUPPORT_ERROR, ovrin_wstring(L"Key"), 5);
    // The array has no terminator, so its length is passed explicitly. The byte 0xE9 is é in
    // Latin-1 and appears as the two UTF-8 bytes C3 A9 in the expected text. With OVRIN_NTS, by
    // contrast, the wide text ends at its first null character, which drops "ignored".
    const unsigned char latin1[] = {'c', 'a', 'f', 0xE9};
    builder.AddParameter(ovrin_wstring(L"w"))
        .AddParameter(std::string("s"))
        .AddParameter(latin1, 4, ENC_LATIN1)
        .AddParameter(L"wide\0ignored", OVRIN_NTS)
        .AddParameter(LocalizableString(ovrin_wstring(L"l")));
    const LocalizableDiagnostic first = builder.Build(true);
    const LocalizableDiagnostic second = builder.Build(true);
    EXPECT_EQ(Utf8(first.GetStringForLogging()), Utf8(second.GetStringForLogging())) << "Build(true) twice";
    EXPECT_EQ("LocalizableDiagnostic(MessageKey=\"Key\" ComponentID=3 Params=[w, s, caf\xC3\xA9, wide, l])",
              Utf8(first.GetStringForLogging()));
    // Equal content but separate implementations: the second Build doesn't hand out the object of
    // the first.
    EXPECT_NE(first.GetImpl(), second.GetImpl());

    const LocalizableDiagnostic last = builder.Build(false);
    // All five parameters are still there, so the two earlier builds took nothing away from the
    // builder.
    EXPECT_EQ(5u, last.GetMessageParameters().size());
    EXPECT_THROW(builder.Build(false), InvalidOperationException) << "a spent builder";
    EXPECT_THROW(builder.AddParameter(ovrin_wstring(L"x")), InvalidOperationException);
    try
    {
        builder.Build(true);
    }
    catch (const InvalidOperationException& e)
    {
        ASSERT_EQ(1u, e.GetMessageParams().size()) << "the operation alone: no source file, no line";
        EXPECT_EQ("LocalizableDiagnosticBuilder::Build", Utf8(e.GetMessageParams()[0]));
        EXPECT_EQ("InvalidOperation", Utf8(e.GetMessageKeyOrText()));
    }
    // The key is checked in the constructor, so a builder without one never comes into being.
    EXPECT_THROW(LocalizableDiagnosticBuilder(1, ovrin_wstring(), 0), InvalidOperationException) << "a NULL key";
}

// The digit in a macro's name is the number of parameters, not counting component and key. Narrow
// literals, ovrin_wstring and std::string can be mixed in one call; the form without a digit
// yields an empty parameter list.
TEST(LocalizableDiagnosticBuilder, ShorthandMacros)
{
    const LocalizableDiagnostic d = QEL_LOCALIZABLE_DIAG3(ODBC_ERROR, ovrin_wstring(L"K"), "a", ovrin_wstring(L"b"), std::string("c"));
    EXPECT_EQ("LocalizableDiagnostic(MessageKey=\"K\" ComponentID=1 Params=[a, b, c])", Utf8(d.GetStringForLogging()));
    const std::vector<LocalizableString> v = QEL_LOCALIZABLE_STRING_VEC2("p", ovrin_wstring(L"q"));
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ("q", Utf8(v[1].GetStringForLogging()));
    EXPECT_EQ(0u, QEL_LOCALIZABLE_DIAG(1, ovrin_wstring(L"K")).GetMessageParameters().size());
}
} // namespace
