// ovrin_wstring's search, editing, trimming, tokens, case folding, case mapping, character properties and regular
// expressions, with the NULL rules of each.
#include "Support/ovrin_wstring.h"

#include "SupportTestUtilities.h"

#include <unicode/locid.h>

#include <map>

using namespace Ovrin::Support;
using OvrinTest::Utf8;

namespace
{
// Literals are given as UTF-8, so characters outside ASCII are written as byte escapes, and a
// character can take more bytes here than it takes units in the resulting string.
ovrin_wstring W(const char* in_utf8)
{
    return ovrin_wstring::CreateFromUTF8(in_utf8);
}

// A default-constructed string is NULL, which differs from the empty W(""). Many checks below rely
// on this difference.
const ovrin_wstring NULL_WSTRING;

/// Runs the body with ICU's default locale set to the given one, restoring the previous default afterwards.
template <typename Body>
void WithDefaultLocale(const char* in_locale, Body&& in_body)
{
    // ICU's default locale belongs to the whole process, so leaving it changed would affect later
    // tests. Both setDefault calls share one status: if the first fails, the default was not
    // changed and the second does nothing.
    const icu::Locale saved = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(in_locale), status);
    in_body();
    icu::Locale::setDefault(saved, status);
}

TEST(WStringSearch, FindSubstrRemoveReplace)
{
    const ovrin_wstring abc = W("abc"), abcdef = W("abcdef");
    // The calls are made while the table is being filled, and the loop below just compares. A
    // start of 10 in "abc" is cut to 3, where no "bc" is left. For FindLast the whole match must
    // lie behind the start: in "abab" the last "ab" begins at 2, so starts 0 and 1 find it and
    // start 3 does not.
    const struct
    {
        int actual;
        int expected;
        const char* pins;
    } finds[] = {
        {abc.Find(W("bc"), 0), 1, "found"},
        {abc.Find(W("bc"), 10), -1, "a start past the end searches from the end"},
        {abc.Find(W("a"), -4), 0, "a negative start counts as 0"},
        {abc.Find(W(""), 0), -1, "an empty needle is never found"},
        {abc.Find(NULL_WSTRING, 0), -1, "NULL needle"},
        {NULL_WSTRING.Find(W("a"), 0), -1, "NULL haystack"},
        {W("abab").FindLast(W("ab"), 0), 2, "last occurrence"},
        {W("abab").FindLast(W("ab"), 1), 2, "within [start, end)"},
        {W("abab").FindLast(W("ab"), 3), -1, "not wholly inside the range"},
        {abc.FindLast(W(""), 0), -1, "empty needle"},
    };
    for (const auto& f : finds)
        EXPECT_EQ(f.expected, f.actual) << f.pins;

    // The count applies after the start has been moved to 0, so two characters come back, although
    // -5 plus 2 would still lie before the text.
    EXPECT_EQ("ab", Utf8(abcdef.Substr(-5, 2))); // start clamped to 0
    EXPECT_EQ("ef", Utf8(abcdef.Substr(4, 10))); // count cut to what remains
    EXPECT_EQ("", Utf8(abcdef.Substr(9)));       // past the end: empty, not NULL
    EXPECT_FALSE(abcdef.Substr(9).IsNull());
    EXPECT_TRUE(NULL_WSTRING.Substr(0, 2).IsNull());

    ovrin_wstring text = W("abcdef");
    text.Remove(1, 2);
    EXPECT_EQ("adef", Utf8(text));
    text.Remove(2, 100);
    EXPECT_EQ("ad", Utf8(text));

    ovrin_wstring repeated = W("aaa");
    // Each of the three letters becomes two, which gives six. Scanning the inserted text again
    // would find a new "a" each time and never end.
    repeated.Replace(W("a"), W("aa")); // inserted text is not rescanned
    EXPECT_EQ("aaaaaa", Utf8(repeated));
    repeated.Replace(W(""), W("x")); // an empty needle changes nothing
    // A NULL replacement leaves the text alone; it does not delete the matches.
    repeated.Replace(W("a"), NULL_WSTRING);
    EXPECT_EQ("aaaaaa", Utf8(repeated));

    // The size is given in bytes, because the text contains NUL characters and cannot be measured
    // by looking for one: seven UTF-16 units make 14 bytes. The NULs are at index 2 and 5.
    ovrin_wstring withNul(u"ab\0cd\0e", 14, ENC_UTF_16LE);
    // Searching from 3 skips the NUL at index 2 and cuts at 5. The next call treats -1 as 0, finds
    // the earlier NUL and cuts to 2.
    withNul.ShrinkToNullChar(3);
    EXPECT_EQ(5, withNul.GetLength());
    withNul.ShrinkToNullChar(-1);
    EXPECT_EQ(2, withNul.GetLength());

    ovrin_wstring null;
    null.Remove(0, 1);
    null.Replace(W("a"), W("b"));
    null.ShrinkToNullChar(0);
    null.Trim();
    null.ToUpper();
    EXPECT_TRUE(null.IsNull()); // editing leaves NULL as NULL
}

TEST(WStringTrim, WhiteSpaceRules)
{
    // Trim removes a wider set of white space than LTrim and RTrim, which know just the space and
    // the tab. In the first row RTrim stops at the U+3000 at the very end, so the ordinary space
    // before it stays as well.
    const struct
    {
        const char* input;
        const char* trim;
        const char* ltrim;
        const char* rtrim;
        const char* pins;
    } cases[] = {
        {"\n a \xE3\x80\x80", "a", "\n a \xE3\x80\x80", "\n a \xE3\x80\x80", "line feed and U+3000 only for Trim"},
        {" \t x \t ", "x", "x \t ", " \t x", "spaces and tabs everywhere"},
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "no-break spaces stay"},
        {"\x1F\x0Bx\r\x0C", "x", "\x1F\x0Bx\r\x0C", "\x1F\x0Bx\r\x0C", "separator controls and form feeds"},
        {"  ", "", "", "", "only blanks: empty"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        // The functions edit in place, so each one gets its own copy of the input.
        ovrin_wstring trim = W(c.input), ltrim = W(c.input), rtrim = W(c.input);
        trim.Trim();
        ltrim.LTrim();
        rtrim.RTrim();
        EXPECT_EQ(c.trim, Utf8(trim));
        EXPECT_EQ(c.ltrim, Utf8(ltrim));
        EXPECT_EQ(c.rtrim, Utf8(rtrim));
        // A text that is trimmed away completely becomes empty and must not turn into NULL.
        EXPECT_FALSE(trim.IsNull());
    }
}

TEST(WStringTokenize, TokensAndEscapedDelimiters)
{
    const struct
    {
        const char* text;
        const char* delimiter;
        const char* tokens; // joined by '|'; NULL tokens shown as <NULL>
        const char* pins;
    } cases[] = {
        {"a,,b,", ",", "a||b", "adjacent delimiters give empty tokens, a trailing one no final token"},
        {"a::b", "::", "a|b", "the delimiter is a whole string"},
        {"abc", "", "abc", "an empty delimiter gives the rest"},
        {"a\\,b,c", ",", "a,b|c", "an escaped delimiter stays in the token"},
        {"x\\y,z", ",", "x\\y|z", "only a backslash right before the delimiter escapes it"},
        {"a\\,", ",", "a,", "an escaped delimiter at the end"},
        {"", ",", "", "empty text: no token"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        const ovrin_wstring text = W(c.text);
        std::string tokens;
        int position = 0;
        // The limit of 20 ends the loop if Tokenize ever stopped moving the position forward, so
        // such an error shows as a wrong token list and not as a hang.
        for (int guard = 0; position != -1 && guard < 20; ++guard)
        {
            // The position is both input and output: it tells where to go on and is set to -1 when
            // no tokens are left.
            const ovrin_wstring token = text.Tokenize(position, W(c.delimiter));
            if (token.IsNull())
                break;
            // The separator is left out just before the first token. Testing for an empty result
            // alone would not do, because after an empty first token the result is still empty
            // although the second token needs its "|".
            tokens += (tokens.empty() && 0 == guard ? "" : "|") + Utf8(token);
        }
        EXPECT_EQ(c.tokens, tokens);
    }
    int position = 0;
    const ovrin_wstring text = W("a,,b,");
    EXPECT_EQ("a", Utf8(text.Tokenize(position, W(","))));
    // The first token ends at the delimiter at index 1, and the position moves past it to 2. The
    // empty token moves it to 3, and "b" to 5.
    EXPECT_EQ(2, position);
    EXPECT_EQ("", Utf8(text.Tokenize(position, W(","))));
    EXPECT_EQ("b", Utf8(text.Tokenize(position, W(","))));
    EXPECT_EQ(5, position); // the length: the next call ends
    EXPECT_TRUE(text.Tokenize(position, W(",")).IsNull());
    EXPECT_EQ(-1, position);
    // The position has to be set back by hand, as -1 marks a finished run.
    position = 0;
    EXPECT_TRUE(NULL_WSTRING.Tokenize(position, W(",")).IsNull());
    EXPECT_EQ(-1, position);
}

TEST(WStringCase, FoldingComparisons)
{
    // The locale is fixed so that the results do not depend on the settings of the machine running
    // the tests.
    WithDefaultLocale("en_US", [] {
        const struct
        {
            const char* left;
            const char* right;
            ovrin_wstring::CaseInsensitiveBehaviour behaviour;
            bool equal;
            const char* pins;
        } cases[] = {
            {"FILE", "file", ovrin_wstring::DEFAULT_CASE_FOLDING, true, "plain folding"},
            {"\xC4\xB0", "i", ovrin_wstring::DEFAULT_CASE_FOLDING, false, "dotted capital I is not i in English"},
            {"\xC4\xB0STANBUL", "istanbul", ovrin_wstring::TURKISH_CASE_FOLDING, true, "Turkish folding"},
            {"ISTANBUL", "istanbul", ovrin_wstring::TURKISH_CASE_FOLDING, true, "I still folds to i"},
            {"\xC4\xB1", "i", ovrin_wstring::TURKISH_CASE_FOLDING, false, "dotless i stays distinct"},
            {"\xC4\xB1", "i", ovrin_wstring::DEFAULT_CASE_FOLDING, false, "dotless i stays distinct"},
            {"stra\xC3\x9F" "e", "STRASSE", ovrin_wstring::DEFAULT_CASE_FOLDING, true, "full folding"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.pins);
            // Both functions are checked on each row, because they must agree: equal exactly when
            // Compare gives 0.
            EXPECT_EQ(c.equal, W(c.left).IsEqual(W(c.right), c.behaviour));
            EXPECT_EQ(c.equal, 0 == W(c.left).Compare(W(c.right), c.behaviour));
        }
    });
    // In this overload the flag means case-sensitive, so false ignores case.
    EXPECT_TRUE(W("Abc").IsEqual(W("aBC"), false));
    EXPECT_FALSE(W("Abc").IsEqual(W("aBC"), true));
    EXPECT_TRUE(NULL_WSTRING.IsEqual(NULL_WSTRING, false));
    // NULL equals just NULL and sorts before the empty string, in either order of the arguments,
    // as the next lines show.
    EXPECT_FALSE(NULL_WSTRING.IsEqual(W(""), ovrin_wstring::TURKISH_CASE_FOLDING));
    EXPECT_EQ(-1, NULL_WSTRING.Compare(W(""), ovrin_wstring::DEFAULT_CASE_FOLDING));
    EXPECT_EQ(1, W("").Compare(NULL_WSTRING, ovrin_wstring::DEFAULT_CASE_FOLDING));
    EXPECT_EQ(0, NULL_WSTRING.Compare(NULL_WSTRING, ovrin_wstring::TURKISH_CASE_FOLDING));
    // With case folded, a comes before b. By bare character codes the result would be the
    // opposite, as 'a' is 97 and 'B' is 66.
    EXPECT_EQ(-1, W("a").Compare(W("B"), ovrin_wstring::DEFAULT_CASE_FOLDING));
    // A value outside the enumeration is reported and does not fall back to one of the known
    // behaviours.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion(
        [] { W("a").Compare(W("b"), static_cast<ovrin_wstring::CaseInsensitiveBehaviour>(5)); },
        "Invalid enum value 5"));
}

TEST(WStringCase, LengthLimitedCompareIsAsymmetric)
{
    const ovrin_wstring abc = W("abc");
    // With case-sensitive comparison the limit shortens just the object the method is called on.
    // "abc" becomes "ab" and equals the whole argument "ab", but in the next line it is less than
    // "abd", although the first two letters agree.
    EXPECT_EQ(0, abc.Compare(W("ab"), 2, true));   // this side cut to 2, the other whole
    EXPECT_EQ(-1, abc.Compare(W("abd"), 2, true)); // "ab" < "abd"
    EXPECT_EQ(0, abc.Compare(W("ABD"), 2, false)); // case-insensitively both sides are cut
    // A negative limit counts as 0, which leaves nothing on either side to compare.
    EXPECT_EQ(0, abc.Compare(W("x"), -1, false));  // two empty prefixes
    EXPECT_EQ(-1, NULL_WSTRING.Compare(abc, 2, true));
    EXPECT_EQ(1, abc.Compare(NULL_WSTRING, 2, false));
}

TEST(WStringCase, ComparatorOrdersMapsWithoutCase)
{
    // The comparator carries the folding behaviour as a value, so an object of it has to be passed
    // to the map when the map is made.
    std::map<ovrin_wstring, int, ovrin_wstring::CaseInsensitiveComparator> settings{
        ovrin_wstring::CaseInsensitiveComparator(ovrin_wstring::DEFAULT_CASE_FOLDING)};
    settings[W("Driver")] = 1;
    settings[W("DRIVER")] = 2;
    settings[W("server")] = 3;
    // "DRIVER" finds the entry made for "Driver" and overwrites its value, so two entries remain,
    // and the lookup below gives 2.
    EXPECT_EQ(2u, settings.size());
    EXPECT_EQ(2, settings[W("driver")]);
    std::map<ovrin_wstring, int, ovrin_wstring::CaseInsensitiveComparator> turkish{
        ovrin_wstring::CaseInsensitiveComparator(ovrin_wstring::TURKISH_CASE_FOLDING)};
    turkish[W("\xC4\xB0L")] = 1;
    EXPECT_EQ(1u, turkish.count(W("il")));
}

TEST(WStringCase, Mapping)
{
    // The literal is split because e is a hexadecimal digit: written together, the compiler would
    // read it as part of the escape before it.
    ovrin_wstring street = W("stra\xC3\x9F" "e");
    street.ToUpper(ovrin_wstring::US_LOCALE);
    EXPECT_EQ("STRASSE", Utf8(street)); // the length grows
    // Lower case does not bring the sharp s back, since the upper-case text no longer shows where
    // it was.
    street.ToLower();
    EXPECT_EQ("strasse", Utf8(street));
    // The default-locale form follows whatever ICU's default is at the time of the call, so the
    // Turkish setting gives a dotted capital I. The US form ignores that default, which makes it
    // the one with a fixed result.
    WithDefaultLocale("tr_TR", [] {
        ovrin_wstring i = W("i");
        i.ToUpper(ovrin_wstring::DEFAULT_LOCALE);
        EXPECT_EQ("\xC4\xB0", Utf8(i)); // the default locale's rules
        ovrin_wstring us = W("i");
        us.ToUpper(ovrin_wstring::US_LOCALE);
        EXPECT_EQ("I", Utf8(us));
    });
    ovrin_wstring text = W("x");
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { text.ToLower(static_cast<ovrin_wstring::Locale>(2)); },
                                           "Invalid enum value 2"));
}

TEST(WStringCharacters, CodePointsAndProperties)
{
    // The emoji takes two UTF-16 units, at index 3 and 4, so the length is 5 and the valid range
    // in the messages below is [0, 5).
    const ovrin_wstring text = W("a1 \xF0\x9F\x98\x80");
    EXPECT_EQ(U'a', text.CharAt(0));
    EXPECT_EQ(U'\U0001F600', text.CharAt(3)); // the lead surrogate
    EXPECT_EQ(U'\U0001F600', text.Char32At(4)); // the trail surrogate: the whole code point
    EXPECT_TRUE(text.IsAlpha(0));
    EXPECT_FALSE(text.IsAlpha(1));
    EXPECT_TRUE(text.IsAlphaNumeric(1));
    EXPECT_TRUE(text.IsWhitespace(2));
    // The property tests answer false for an index past the end and for a NULL string, whereas
    // CharAt and Char32At assert in those cases.
    EXPECT_FALSE(text.IsWhitespace(7));
    EXPECT_FALSE(NULL_WSTRING.IsAlpha(0));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { NULL_WSTRING.CharAt(0); }, "Object is NULL"));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { text.CharAt(5); }, "Index 5 not in valid range [0, 5)"));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { text.Char32At(-1); }, "Index -1 not in valid range [0, 5)"));
}

TEST(WStringRegex, MatchAndReplace)
{
    // start is both input and output: it gives the position at which the search begins and
    // receives that of the match, so it must be set again before each new search.
    int start = 0, length = 0;
    EXPECT_TRUE(W("abbbc").RegexMatch(W("b+"), start, length));
    EXPECT_EQ(1, start);
    EXPECT_EQ(3, length);
    start = 2;
    // The capital B at index 1 would match without regard to case, but it lies before the start,
    // so the match covers just the two letters from index 2.
    EXPECT_TRUE(W("aBbbc").RegexMatch(W("b+"), start, length, OVRIN_REGEX_CASE_INSENSITIVE));
    EXPECT_EQ(2, start);
    EXPECT_EQ(2, length);
    start = 0;
    length = 9;
    EXPECT_FALSE(W("xyz").RegexMatch(W("b"), start, length));
    EXPECT_EQ(9, length); // no match leaves the outputs alone
    EXPECT_FALSE(NULL_WSTRING.RegexMatch(W("b"), start, length));
    // The flag makes sense for replacing alone, and RegexMatch rejects it instead of ignoring it.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { W("a").RegexMatch(W("a"), start, length, OVRIN_REGEX_REPLACE_FIRST_ONLY); },
                                           "!(in_flags & (~OVRIN_REGEX_VALID_FLAGS))"));
    // A NULL pattern is an error of the caller and asserts, while a NULL text, as above, just does
    // not match.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { W("a").RegexMatch(NULL_WSTRING, start, length); },
                                           "!in_regexPattern.IsNull()"));
    // Index 7 lies outside the three characters of "abc". Unlike Find, which adjusts such a start,
    // the regular expression search throws.
    start = 7;
    ErrorException outOfRange = OvrinTest::CaughtErrorException([&] { W("abc").RegexMatch(W("a"), start, length); });
    EXPECT_EQ("ICURegexError", outOfRange.GetMessageKeyOrText().GetAsUTF8());

    ovrin_wstring text = W("aaa");
    text.RegexReplace(W("a"), W("X"), OVRIN_REGEX_REPLACE_FIRST_ONLY);
    EXPECT_EQ("Xaa", Utf8(text));
    // $1 stands for the text of the first group, so each remaining "a" is wrapped in angle
    // brackets. Without the flag all matches are replaced.
    text.RegexReplace(W("(a)"), W("<$1>"));
    EXPECT_EQ("X<a><a>", Utf8(text));
    ovrin_wstring null;
    null.RegexReplace(W("a"), W("b"));
    EXPECT_TRUE(null.IsNull());
    // The open bracket is never closed, so the pattern is invalid, and the error has to surface
    // before the text is touched.
    const ErrorException bad = OvrinTest::CaughtErrorException([&] { text.RegexReplace(W("["), W("x")); });
    EXPECT_EQ("ICURegexError", bad.GetMessageKeyOrText().GetAsUTF8());
    ASSERT_EQ(1u, bad.GetMessageParams().size());
    EXPECT_EQ("[", bad.GetMessageParams()[0].GetAsUTF8()); // the pattern is the parameter
    EXPECT_EQ("X<a><a>", Utf8(text));                     // unchanged by the failure
}
} // namespace
