// ovrin_wstring: NULL rules, construction, the ASCII guard, concatenation, Join, buffers and conversions.
#include "Support/ovrin_wstring.h"

#include "Support/Internal/WStringStartupHooks.h"
#include "Support/PlatformAbstraction/ICU/ICUUtils.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using Ovrin::Support::EncodingType;
using Ovrin::Support::ovrin_wstring;
using namespace Ovrin::Support;
using OvrinTest::Utf8;

namespace
{
// Default construction gives the NULL string, which is distinct from the empty string on the next
// line. The tests below use these shared constants as operands, so they must stay const: a change
// made by one test would reach the others.
const ovrin_wstring NULL_STRING;
const ovrin_wstring EMPTY_STRING(L"");
const ovrin_wstring X(L"x");

// Each row computes its bool while the array is being initialised, and the loop afterwards only
// reports. A failure therefore names the rule through `what` but does not show the operands.
TEST(WStringNullRules, NullAndEmptyAreDistinctEverywhere)
{
    struct Case
    {
        const char* what;
        bool actual;
        bool expected;
    };
    // NULL sorts directly before the empty string, so `<` holds in one direction only and Compare
    // gives -1 one way and +1 the other. In concatenation NULL is the neutral element: it vanishes
    // beside any non-NULL operand, and the result is NULL only when both sides are. StartsWith is
    // false as soon as either side is NULL, although the empty prefix matches "x".
    const Case cases[] = {
        {"NULL == NULL", NULL_STRING == ovrin_wstring(), true},
        {"NULL != ''", NULL_STRING != EMPTY_STRING, true},
        {"'' != NULL", EMPTY_STRING != NULL_STRING, true},
        {"NULL < ''", NULL_STRING < EMPTY_STRING, true},
        {"'' < NULL", EMPTY_STRING < NULL_STRING, false},
        {"NULL < NULL", NULL_STRING < NULL_STRING, false},
        {"IsNull(NULL)", NULL_STRING.IsNull(), true},
        {"IsNull('')", EMPTY_STRING.IsNull(), false},
        {"IsEmpty(NULL)", NULL_STRING.IsEmpty(), true},
        {"IsEmpty('')", EMPTY_STRING.IsEmpty(), true},
        {"GetLength(NULL) == 0", 0 == NULL_STRING.GetLength(), true},
        {"GetConstBuffer(NULL) is null", nullptr == NULL_STRING.GetConstBuffer(), true},
        {"NULL + 'x' == 'x'", (NULL_STRING + X) == X, true},
        {"'x' + NULL == 'x'", (X + NULL_STRING) == X, true},
        {"NULL + NULL is NULL", (NULL_STRING + NULL_STRING).IsNull(), true},
        {"'' + NULL is '' (not NULL)", (EMPTY_STRING + NULL_STRING).IsNull(), false},
        {"GetAsAnsiString(NULL) is empty", NULL_STRING.GetAsAnsiString(ENC_LATIN1).empty(), true},
        {"GetAsPlatformWString(NULL) is empty", NULL_STRING.GetAsPlatformWString().empty(), true},
        {"StartsWith on NULL", NULL_STRING.StartsWith(EMPTY_STRING), false},
        {"StartsWith of NULL", X.StartsWith(NULL_STRING), false},
        {"StartsWith('') matches", X.StartsWith(EMPTY_STRING), true},
        {"Compare(NULL, '') is -1", -1 == NULL_STRING.Compare(EMPTY_STRING, 0, 0), true},
        {"Compare('', NULL) is +1", 1 == EMPTY_STRING.Compare(NULL_STRING, 0, 0), true},
        {"Compare(NULL, NULL) is 0", 0 == NULL_STRING.Compare(NULL_STRING, 0, 5), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.actual) << c.what;
}

TEST(WStringNullRules, AppendAndCopyKeepNullness)
{
    // One string is carried through all the steps, so their order matters: it must still be NULL
    // when X is appended, and must hold text again before Clear is tried.
    ovrin_wstring s;
    s += NULL_STRING;
    EXPECT_TRUE(s.IsNull()) << "a NULL right side changes nothing";
    s += X;
    EXPECT_EQ(X, s) << "a NULL left side becomes a copy";
    s = NULL_STRING;
    EXPECT_TRUE(s.IsNull()) << "assigning NULL makes NULL";
    ovrin_wstring copy(NULL_STRING);
    EXPECT_TRUE(copy.IsNull());
    s = X;
    // Clear leads back to NULL, not to the empty string. Code that wants a non-NULL string without
    // text has to assign Empty() or L"" instead.
    s.Clear();
    EXPECT_TRUE(s.IsNull());
}

TEST(WStringConstruction, NullPointersGiveNullAndZeroLengthsGiveEmpty)
{
    // The typed variables select the overload. A bare nullptr would fit the char and the wchar_t
    // pointer constructors equally well and would not compile.
    const char* nullText = nullptr;
    const wchar_t* nullWide = nullptr;
    EXPECT_TRUE(ovrin_wstring(nullText).IsNull());
    // The null pointer decides before the length does: a length of 3 leads neither to a read nor
    // to an assertion, just to NULL.
    EXPECT_TRUE(ovrin_wstring(nullText, 3).IsNull());
    EXPECT_TRUE(ovrin_wstring(nullWide).IsNull());
    EXPECT_TRUE(ovrin_wstring(nullWide, 3).IsNull());
    // The cast to const void* picks the constructor that takes raw bytes with an encoding, which
    // follows the same null rule.
    EXPECT_TRUE(ovrin_wstring(static_cast<const void*>(nullptr), 3, ENC_UTF_8).IsNull());

    struct Case
    {
        const char* what;
        ovrin_wstring value;
    };
    // With a pointer that is not null, zero length means empty, whatever the pointer refers to:
    // "abc" with length 0 gives "" and none of its characters. The rows go through the source
    // forms one by one because each has its own constructor or factory.
    const Case empties[] = {
        {"char*", ovrin_wstring("")},
        {"char*, 0", ovrin_wstring("abc", 0)},
        {"std::string", ovrin_wstring(std::string())},
        {"wchar_t*", ovrin_wstring(L"")},
        {"wchar_t*, 0", ovrin_wstring(L"abc", 0)},
        {"std::wstring", ovrin_wstring(std::wstring())},
        {"bytes, 0, UTF-16BE", ovrin_wstring("abc", 0, ENC_UTF_16BE)},
        {"bytes, NTS, latin1", ovrin_wstring("", OVRIN_NTS, ENC_LATIN1)},
        {"CreateFromUTF8", ovrin_wstring::CreateFromUTF8("")},
        {"Empty()", ovrin_wstring::Empty()},
    };
    for (const Case& c : empties)
    {
        // Both checks are needed. GetLength is 0 for NULL as well, so the length alone could not
        // tell an empty string from a NULL one.
        EXPECT_FALSE(c.value.IsNull()) << c.what;
        EXPECT_EQ(0, c.value.GetLength()) << c.what;
    }
}

TEST(WStringConstruction, ConvertsFromEachSourceForm)
{
    struct Case
    {
        const char* what;
        ovrin_wstring value;
        std::u16string expected;
    };
    // The byte arrays have no terminator, so the rows that use them must pass exact lengths. In
    // utf16be the last four bytes are the surrogate pair D83D DE00, which is U+1F600: 0x1F600 -
    // 0x10000 = 0xF600, whose upper ten bits 0x3D are added to D800 and lower ten bits 0x200 to
    // DC00.
    const unsigned char latin1[] = {'c', 'a', 'f', 0xE9};
    const unsigned char utf16be[] = {0x00, 'h', 0x00, 'i', 0xD8, 0x3D, 0xDE, 0x00};
    // The byte FF occurs in no UTF-8 sequence, so it is replaced by a single U+FFFD while both
    // neighbours survive.
    const unsigned char invalidUtf8[] = {'a', 0xFF, 'b'};
    const Case cases[] = {
        {"ASCII char* with length", ovrin_wstring("abcdef", 3), u"abc"},
        {"char* measured with NTS", ovrin_wstring("abc", OVRIN_NTS), u"abc"},
        {"wchar_t* counts wchar_t units", ovrin_wstring(L"abcdef", 2), u"ab"},
        {"wchar_t supplementary character becomes a pair", ovrin_wstring(L"\U0001F600"), u"\U0001F600"},
        {"std::wstring", ovrin_wstring(std::wstring(L"w\u00E9")), u"w\u00E9"},
        {"latin1 bytes", ovrin_wstring(latin1, 4, ENC_LATIN1), u"caf\u00E9"},
        {"UTF-16BE bytes with a pair", ovrin_wstring(utf16be, 8, ENC_UTF_16BE), u"hi\U0001F600"},
        {"UTF-16LE copy", ovrin_wstring(u"z\u00E9", 4, ENC_UTF_16LE), u"z\u00E9"},
        {"UTF-16LE NTS", ovrin_wstring(u"zz", OVRIN_NTS, ENC_UTF_16LE), u"zz"},
        {"invalid UTF-8 is substituted", ovrin_wstring(invalidUtf8, 3, ENC_UTF_8), u"a\uFFFDb"},
        {"CreateFromUTF8 takes UTF-8", ovrin_wstring::CreateFromUTF8("\xC3\xA9"), u"\u00E9"},
    };
    for (const Case& c : cases)
    {
        // ASSERT rather than EXPECT, because a NULL string returns a null const buffer and the
        // next check builds a std::u16string from that pointer.
        ASSERT_FALSE(c.value.IsNull()) << c.what;
        EXPECT_EQ(c.expected, std::u16string(c.value.GetConstBuffer(), static_cast<size_t>(c.value.GetLength())))
            << c.what;
        // GetLength counts UTF-16 code units, not characters. The single character U+1F600 has
        // length 2 and takes 4 bytes.
        EXPECT_EQ(2 * c.value.GetLength(), c.value.GetLengthInBytes()) << c.what;
    }
}

TEST(WStringConstruction, NegativeLengthsAreContractViolations)
{
    // The second argument is the text of the failed condition, so rewording an assertion in the
    // string class breaks these checks. As -1 is refused here, OVRIN_NTS cannot be -1. The
    // condition of the wchar_t form on the next line has no OVRIN_NTS alternative.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { ovrin_wstring("abc", -1); }, "(in_length >= 0) || (OVRIN_NTS == in_length)"));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { ovrin_wstring(L"abc", -2); }, "in_length >= 0"));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { ovrin_wstring("abc", -7, ENC_UTF_8); },
                                           "(in_length >= 0) || (OVRIN_NTS == in_length)"));
    // The encoding is checked at both ends: 141 lies above ENC_MAX, and ENC_INVALID on the next
    // check lies below 0.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { ovrin_wstring("abc", 3, static_cast<EncodingType>(141)); },
                                           "ENC_MAX >= in_encType"));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { ovrin_wstring("abc", 3, ENC_INVALID); }, "0 <= in_encType"));
}

// The guard depends on process state (the application encoding is initialised once), so it runs in a child.
TEST(WStringAsciiGuardDeathTest, NonAsciiBytesBeforeInitialisationAreRefused)
{
    // The checks run in a fixed order inside the child: everything that expects a refusal must
    // come before InitializeAppCharEncoding, which lifts the guard for the rest of the process.
    // The bytes C3 A9 show the difference: one character when given as UTF-8, two once they are
    // read as latin1. The other way round, the single latin1 byte E9 becomes U+00E9, which is C3
    // A9 in UTF-8. The child leaves through checks.Exit(), and exit code 0 is what counts as
    // success.
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            const std::string guardText = "ovrin_wstring::InitializeAppCharEncoding() not yet called!";
            auto refused = [&](auto&& in_make) { return OvrinTest::RuntimeErrorText(in_make) == guardText; };
            CHILD_CHECK(checks, refused([] { ovrin_wstring("\xC3\xA9"); }));
            CHILD_CHECK(checks, refused([] { ovrin_wstring("\xC3\xA9", 2); }));
            CHILD_CHECK(checks, refused([] { ovrin_wstring(std::string("\xC3\xA9")); }));
            CHILD_CHECK(checks, ovrin_wstring("abc").GetAsUTF8() == "abc");

            // The assignments check first and leave the string unchanged.
            ovrin_wstring target(L"keep");
            CHILD_CHECK(checks, refused([&] { target = "\xC3\xA9"; }));
            CHILD_CHECK(checks, refused([&] { target = std::string("\xC3\xA9"); }));
            CHILD_CHECK(checks, target.GetAsUTF8() == "keep");

            // Bytes given with an explicit encoding are never guarded.
            CHILD_CHECK(checks, ovrin_wstring("\xC3\xA9", 2, ENC_UTF_8).GetLength() == 1);

            // After initialisation (configured source: latin1) the bytes convert with the application encoding.
            Ovrin::Support::Internal::SetAppCharEncodingSource([] { return ENC_LATIN1; });
            ovrin_wstring::InitializeAppCharEncoding();
            CHILD_CHECK(checks, ovrin_wstring::s_appCharEncoding == ENC_LATIN1);
            CHILD_CHECK(checks, ovrin_wstring("\xC3\xA9").GetLength() == 2);
            CHILD_CHECK(checks, ovrin_wstring("\xE9").GetAsUTF8() == "\xC3\xA9");
            target = "\xE9";
            CHILD_CHECK(checks, target.GetAsAnsiString(ENC_LATIN1) == "\xE9");
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}

// No encoding source is set here, so initialisation falls back to ICU's default encoding. This
// needs a child of its own, because initialisation in the test above takes the configured path and
// happens once per process.
TEST(WStringAsciiGuardDeathTest, WithoutConfiguredEncodingIcuDefaultIsUsed)
{
    // The sink lambda has no capture and reaches the local vector through a static pointer, which
    // is fine because the child exits while the vector is still alive. Messages arrive in call
    // order, initialisation first. The size is tested again in front of each index so that a wrong
    // count fails the check instead of reading past the end, and rfind with position 0 is a
    // starts-with test.
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            std::vector<std::string> messages;
            static std::vector<std::string>* s_messages = &messages;
            Ovrin::Support::Internal::SetStartupMessageSink([](const std::string& in_message)
                                                            { s_messages->push_back(in_message); });
            ovrin_wstring::InitializeAppCharEncoding();
            CHILD_CHECK(checks, ovrin_wstring::s_appCharEncoding == ICUUtils::GetDefaultAnsiEncoding());
            ovrin_wstring::SetDriverManagerEncoding(ENC_UTF_16LE);
            CHILD_CHECK(checks, ovrin_wstring::s_driverManagerEncoding == ENC_UTF_16LE);
            CHILD_CHECK(checks, messages.size() == 2);
            CHILD_CHECK(checks, messages.size() == 2 &&
                                    0 == messages[0].rfind("ovrin_wstring::InitializeAppCharEncoding(): ", 0));
            CHILD_CHECK(checks, messages.size() == 2 && messages[1] == "ovrin_wstring::SetDriverManagerEncoding(UTF-16LE)");
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(WStringJoin, JoinsWithSeparatorAndTreatsNullAsEmpty)
{
    struct Case
    {
        const char* what;
        std::vector<ovrin_wstring> parts;
        ovrin_wstring separator;
        ovrin_wstring expected;
    };
    // Only an empty range gives NULL; as soon as there is one element, even a NULL one, the result
    // is at least the empty string. Separators are placed by position and not by content: NULL,
    // "b", NULL with "-" becomes "" + "-" + "b" + "-" + "", that is "-b-".
    const Case cases[] = {
        {"empty range gives NULL", {}, ovrin_wstring(L","), ovrin_wstring()},
        {"one element", {ovrin_wstring(L"a")}, ovrin_wstring(L","), ovrin_wstring(L"a")},
        {"three elements", {ovrin_wstring(L"a"), ovrin_wstring(L"bc"), ovrin_wstring(L"d")}, ovrin_wstring(L", "),
         ovrin_wstring(L"a, bc, d")},
        {"NULL elements count as empty", {ovrin_wstring(), ovrin_wstring(L"b"), ovrin_wstring()}, ovrin_wstring(L"-"),
         ovrin_wstring(L"-b-")},
        {"NULL separator counts as empty", {ovrin_wstring(L"a"), ovrin_wstring(L"b")}, ovrin_wstring(),
         ovrin_wstring(L"ab")},
        {"one NULL element gives the empty string", {ovrin_wstring()}, ovrin_wstring(L","), ovrin_wstring(L"")},
    };
    for (const Case& c : cases)
    {
        const ovrin_wstring joined = ovrin_wstring::Join(c.parts.begin(), c.parts.end(), c.separator);
        EXPECT_EQ(c.expected, joined) << c.what << ": got " << Utf8(joined);
        // Checks NULL against empty through IsNull itself, so the first and last rows do not
        // depend on operator== keeping the two apart.
        EXPECT_EQ(c.expected.IsNull(), joined.IsNull()) << c.what;
    }
}

TEST(WStringBuffers, WritableBufferProtocol)
{
    ovrin_wstring s;
    // The string owns this buffer and the pointer is only borrowed until ReleaseWritableBuffer,
    // which sets the new length and makes the text readable again.
    char16_t* buffer = s.GetWritableBuffer(7);
    ASSERT_NE(nullptr, buffer) << "a NULL string first becomes empty and opens";
    EXPECT_FALSE(s.IsNull());
    EXPECT_EQ(nullptr, s.GetConstBuffer()) << "no const buffer while open";
    // A refused second opening leaves the first one intact: the pointer obtained above is still
    // written to and released below.
    EXPECT_THROW(s.GetWritableBuffer(4), std::logic_error) << "opening twice";
    try
    {
        // Repeats the call because EXPECT_THROW checks only the exception's type, while callers
        // may also rely on its message.
        s.GetWritableBuffer(4);
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ("ovrin_wstring already open for writing.", e.what());
    }
    buffer[0] = u'a';
    buffer[1] = u'b';
    buffer[2] = u'\0';
    s.ReleaseWritableBuffer(OVRIN_NTS);
    EXPECT_EQ(ovrin_wstring(L"ab"), s) << "NTS: up to the first NUL";

    // Opening again may move the text, so the pointer has to be fetched anew; the old value of
    // `buffer` ended with the release.
    buffer = s.GetWritableBuffer(8);
    EXPECT_EQ(u'a', buffer[0]) << "an existing text stays in the buffer";
    // Nothing after this unit is written, not even a terminator. The release below gives the end
    // instead: 6 bytes / 2 = 3 code units, "abc".
    buffer[2] = u'c';
    s.ReleaseWritableBuffer(6);
    EXPECT_EQ(ovrin_wstring(L"abc"), s) << "length in bytes / 2";
}

TEST(WStringBuffersDeathTest, ReleasingTheBufferOfNullEndsTheProcess)
{
    // A string that was never opened is still NULL and has no text object to release. Unlike the
    // contract violations above, which are caught as exceptions, this assertion ends the process,
    // so the check needs a child and matches the message on stderr.
    EXPECT_DEATH(
        {
            ovrin_wstring s;
            s.ReleaseWritableBuffer(0);
        },
        "Assertion Failed: m_string");
}

TEST(WStringOutput, ConvertsToEightBitAndWideForms)
{
    // The two non-ASCII characters separate the encodings: U+00E9 is E9 in both single-byte sets,
    // whereas the euro sign is 80 in cp1252 and has no latin1 byte at all.
    const ovrin_wstring text(L"caf\u00E9 \u20AC");
    EXPECT_EQ("caf\xC3\xA9 \xE2\x82\xAC", text.GetAsUTF8());
    EXPECT_EQ("caf\xE9 \x80", text.GetAsAnsiString(ENC_CP1252));
    EXPECT_EQ("caf\xE9 \x1A", text.GetAsAnsiString(ENC_LATIN1)) << "unmappable: the target's substitution byte";
    EXPECT_EQ(std::wstring(L"caf\u00E9 \u20AC"), text.GetAsPlatformWString());
    EXPECT_EQ(std::wstring(L"\U0001F600"), ovrin_wstring(u"\U0001F600", 4, ENC_UTF_16LE).GetAsPlatformWString())
        << "a surrogate pair is one code point";
    EXPECT_EQ("", ovrin_wstring(L"").GetAsUTF8());
    // GetAsAnsiString returns a std::string of bytes and accepts only encodings with one-byte code
    // units. UTF-16 and UTF-32, with units of two and four bytes, are refused before any
    // conversion.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { text.GetAsAnsiString(ENC_UTF_16LE); },
                                           "EncodingInfo::GetNumBytesInCodeUnit(in_encoding) == 1"));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { text.GetAsAnsiString(ENC_UTF_32BE); },
                                           "EncodingInfo::GetNumBytesInCodeUnit(in_encoding) == 1"));
}

TEST(WStringComparison, CodeUnitOrderAndRangeCompare)
{
    struct Case
    {
        const char* what;
        const wchar_t* left;
        int start;
        int length;
        const wchar_t* right;
        int expected;
    };
    // Start and length select a range of the left string only; the right one is compared whole. A
    // negative start is raised to 0 before the length is applied, so -5 with length 2 still gives
    // "ab". A length beyond the end is cut, so start 1 with length 100 gives "bc". The results are
    // exactly -1, 0 or 1, and not just a sign.
    const Case cases[] = {
        {"whole equal", L"abc", 0, 3, L"abc", 0},
        {"range [1,3) of abc is bc", L"abc", 1, 2, L"bc", 0},
        {"negative start counts as 0", L"abc", -5, 2, L"ab", 0},
        {"length is cut to what remains", L"abc", 1, 100, L"bc", 0},
        {"start past the end gives the empty range", L"abc", 10, 2, L"", 0},
        {"shorter range sorts first", L"abc", 0, 2, L"abc", -1},
        {"code-unit order", L"abd", 0, 3, L"abc", 1},
        {"upper case sorts before lower case", L"ABC", 0, 3, L"abc", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ovrin_wstring(c.left).Compare(ovrin_wstring(c.right), c.start, c.length)) << c.what;

    EXPECT_TRUE(ovrin_wstring(L"ab") < ovrin_wstring(L"abc"));
    EXPECT_FALSE(ovrin_wstring(L"b") < ovrin_wstring(L"abc"));
    // The emoji starts with the unit D83D, which is below FF21, although its code point 1F600 is
    // above it. Sorting by code point would reverse this pair.
    EXPECT_TRUE(ovrin_wstring(L"\U0001F600") < ovrin_wstring(L"\uFF21")) << "UTF-16 code-unit order, not code points";
    EXPECT_TRUE(ovrin_wstring(L"abc").StartsWith(ovrin_wstring(L"ab")));
    EXPECT_FALSE(ovrin_wstring(L"abc").StartsWith(ovrin_wstring(L"b")));
}

TEST(WStringAssignment, CopiesMovesAndSwaps)
{
    ovrin_wstring a(L"first");
    ovrin_wstring b(L"second");
    a = b;
    EXPECT_EQ(b, a);
    // Gives b new text after `a = b`, so that a would show the change if both still referred to
    // the same writable text.
    b = ovrin_wstring(L"changed");
    EXPECT_EQ(ovrin_wstring(L"second"), a) << "copies are deep";
    a.Swap(b);
    EXPECT_EQ(ovrin_wstring(L"changed"), a);
    EXPECT_EQ(ovrin_wstring(L"second"), b);
    // What a holds after the move is not checked, and a is assigned again before it is next read.
    ovrin_wstring moved(std::move(a));
    EXPECT_EQ(ovrin_wstring(L"changed"), moved);
    a = L"wide";
    EXPECT_EQ(ovrin_wstring(L"wide"), a);
    // The cast chooses the wchar_t assignment; a null pointer makes the string NULL, as it does in
    // the constructors.
    a = static_cast<const wchar_t*>(nullptr);
    EXPECT_TRUE(a.IsNull());
    // These four cases cover operator+ with a foreign type on the left: char*, std::string,
    // wchar_t* and a null char*. The last one counts as NULL and so adds nothing.
    EXPECT_EQ(ovrin_wstring(L"ab"), "a" + ovrin_wstring(L"b"));
    EXPECT_EQ(ovrin_wstring(L"ab"), std::string("a") + ovrin_wstring(L"b"));
    EXPECT_EQ(ovrin_wstring(L"ab"), L"a" + ovrin_wstring(L"b"));
    EXPECT_EQ(ovrin_wstring(L"b"), static_cast<const char*>(nullptr) + ovrin_wstring(L"b"));
}

// A constant's copies share its text; a copy that changes makes its own first, and the constant stays as it was
// (under ASan a shared text freed or written through a copy fails the run).
TEST(WStringConstant, CopiesShareTheTextUntilTheyChange)
{
    // The spaces at both ends give the trims something to remove. They also shift the letters by
    // one, so "N" is at index 1, which the index arguments and results below depend on.
    const ovrin_wstring constant = ovrin_wstring::Constant(ovrin_wstring(L" Name "));
    // A row is one way of changing a string and the text it must leave. Remove(0, 2), for
    // instance, drops the space and the "N" and leaves "ame ". Some rows change nothing, which
    // must not disturb the constant either. Utf8 shows NULL as "<NULL>", so the clear row is
    // distinct from an empty result. A new method that changes the text needs a row here.
    struct Case
    {
        const char* change;
        std::function<void(ovrin_wstring&)> apply;
        const char* expected; // the copy afterwards
    } const cases[] = {
        {"append", [](ovrin_wstring& s) { s += ovrin_wstring(L"x"); }, " Name x"},
        {"concatenate", [](ovrin_wstring& s) { s = s + ovrin_wstring(L"x"); }, " Name x"},
        {"trim", [](ovrin_wstring& s) { s.Trim(); }, "Name"},
        {"left trim", [](ovrin_wstring& s) { s.LTrim(); }, "Name "},
        {"right trim", [](ovrin_wstring& s) { s.RTrim(); }, " Name"},
        {"upper case", [](ovrin_wstring& s) { s.ToUpper(ovrin_wstring::US_LOCALE); }, " NAME "},
        {"lower case", [](ovrin_wstring& s) { s.ToLower(ovrin_wstring::US_LOCALE); }, " name "},
        {"remove", [](ovrin_wstring& s) { s.Remove(0, 2); }, "ame "},
        {"replace", [](ovrin_wstring& s) { s.Replace(ovrin_wstring(L"N"), ovrin_wstring(L"G")); }, " Game "},
        {"replace nothing", [](ovrin_wstring& s) { s.Replace(ovrin_wstring(L"q"), ovrin_wstring(L"G")); }, " Name "},
        {"regex", [](ovrin_wstring& s) { s.RegexReplace(ovrin_wstring(L"a"), ovrin_wstring(L"o")); }, " Nome "},
        {"shrink", [](ovrin_wstring& s) { s.ShrinkToNullChar(0); }, " Name "},
        {"writable buffer",
         [](ovrin_wstring& s)
         {
             // Opening for writing has to detach the copy from the shared text first, or the write
             // below would turn the constant into " Mame ". Releasing with 12 bytes keeps all 6
             // code units.
             char16_t* buffer = s.GetWritableBuffer(16);
             buffer[1] = u'M';
             s.ReleaseWritableBuffer(12);
         },
         " Mame "},
        {"assign", [](ovrin_wstring& s) { s = ovrin_wstring(L"other"); }, "other"},
        {"clear", [](ovrin_wstring& s) { s.Clear(); }, "<NULL>"},
    };
    for (const Case& c : cases)
    {
        ovrin_wstring copy(constant);
        // Compares the addresses of the text objects, not their contents; an equal but separate
        // copy would fail.
        EXPECT_EQ(constant.GetImpl(), copy.GetImpl()) << c.change << ": a copy shares the text";
        // Starts with text of its own, so this assignment has to give that up before it takes the
        // shared text, a path that copy construction does not go through.
        ovrin_wstring assigned(L"before");
        assigned = constant;
        EXPECT_EQ(constant.GetImpl(), assigned.GetImpl()) << c.change << ": so does an assigned one";
        c.apply(copy);
        c.apply(assigned);
        EXPECT_EQ(c.expected, Utf8(copy)) << c.change;
        EXPECT_EQ(c.expected, Utf8(assigned)) << c.change;
        // Checked after both changes in each round, so a write that reached the shared text is
        // reported under the row that caused it.
        EXPECT_EQ(" Name ", Utf8(constant)) << c.change << ": the constant is unchanged";
    }

    // Reads through a shared text give what they give on an owned equal one, on either side of a comparison.
    const ovrin_wstring owned(L" Name ");
    const ovrin_wstring shared(constant);
    // Runs the same reads on the constant itself and on a copy of it, since both refer to the
    // shared text.
    for (const ovrin_wstring* text : {&constant, &shared})
    {
        EXPECT_TRUE(*text == owned && owned == *text);
        EXPECT_FALSE(*text != owned);
        EXPECT_FALSE(*text < owned || owned < *text);
        EXPECT_EQ(0, text->Compare(owned));
        EXPECT_EQ(0, owned.Compare(*text, owned.GetLength(), true));
        // With false as second argument the comparison ignores case.
        EXPECT_TRUE(text->IsEqual(ovrin_wstring(L" NAME "), false));
        EXPECT_TRUE(text->StartsWith(ovrin_wstring(L" Na")));
        EXPECT_EQ(2, text->Find(ovrin_wstring(L"a"), 0));
        // Searches for "N" only when the two compare equal; otherwise it would look for the owned
        // string in itself, find it at 0 and fail.
        EXPECT_EQ(1, owned.Find(*text == owned ? ovrin_wstring(L"N") : owned, 0));
        EXPECT_EQ(6, text->GetLength());
        EXPECT_EQ("Na", Utf8(text->Substr(1, 2)));
        EXPECT_EQ(" Name ", text->GetAsUTF8());
        EXPECT_EQ(std::wstring(L" Name "), text->GetAsPlatformWString());
        EXPECT_EQ(U'N', text->CharAt(1));
    }

    ovrin_wstring outlives;
    {
        const ovrin_wstring gone = ovrin_wstring::Constant(ovrin_wstring(L"kept"));
        // The assigned string shares the text of `gone`, which is destroyed at the end of this
        // block, before the text is read again.
        outlives = gone;
    }
    EXPECT_EQ("kept", Utf8(outlives)) << "a constant's text is never freed";
    EXPECT_TRUE(ovrin_wstring::Constant(ovrin_wstring()).IsNull());
    // Two separate calls of Empty(), one of them copied, give the same text object, so the empty
    // string is shared in the same way as a constant.
    EXPECT_EQ(ovrin_wstring::Empty().GetImpl(), ovrin_wstring(ovrin_wstring::Empty()).GetImpl());
}
} // namespace
