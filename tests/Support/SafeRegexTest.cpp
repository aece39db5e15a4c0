// SafeRegex: the library's failures as SDK exceptions, the subject-text rule, group positions, anchored matches and
// clones that share one compiled pattern.
#include "Support/PlatformAbstraction/SafeRegex.h"

#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Ovrin::Support::ovrin_wstring;
using Ovrin::Support::SafeRegex;
using OvrinTest::Utf8;

namespace
{
// Checks the form that a failed ICU call takes: the key "ICUError" with two parameters, the ICU
// function and the name of its status.
void ExpectIcuError(const Ovrin::Support::ErrorException& in_exception, const char* in_function, const char* in_status)
{
    EXPECT_EQ("ICUError", Utf8(in_exception.GetMessageKeyOrText()));
    // A fatal check, because the next lines index the parameters. It leaves this helper only; the
    // calling test goes on.
    ASSERT_EQ(2u, in_exception.GetMessageParams().size());
    EXPECT_EQ(in_function, Utf8(in_exception.GetMessageParams()[0]));
    EXPECT_EQ(in_status, Utf8(in_exception.GetMessageParams()[1]));
}

TEST(SafeRegex, LibraryFailuresBecomeTheIcuErrorWithFunctionAndStatus)
{
    // The pattern is compiled in the constructor, so the unclosed group fails there and no object
    // comes into being.
    ExpectIcuError(OvrinTest::CaughtErrorException([] { SafeRegex regex("(a", 0); }), "uregex_openC",
                   "U_REGEX_MISMATCHED_PAREN");

    SafeRegex regex("a", 0);
    const ovrin_wstring text(L"abc");
    regex.SetText(text);
    ExpectIcuError(OvrinTest::CaughtErrorException([&] { regex.Find(-2); }), "uregex_find",
                   "U_INDEX_OUTOFBOUNDS_ERROR");
    // The text has three characters, so 3 (its end) is the last start allowed and 4 is the first
    // one beyond it.
    ExpectIcuError(OvrinTest::CaughtErrorException([&] { regex.Find(4); }), "uregex_find", "U_INDEX_OUTOFBOUNDS_ERROR");
}

TEST(SafeRegex, SearchesNeedASubjectText)
{
    SafeRegex regex("a", 0);
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { regex.Find(0); }, "m_setText"));
    const ovrin_wstring text(L"a");
    regex.SetText(text);
    EXPECT_TRUE(regex.Find(0));
    // Clearing brings back the state before SetText: the match found above is gone too, so even
    // the group positions assert.
    regex.ClearText();
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { regex.Find(0); }, "m_setText"));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { regex.MatchAt(0); }, "m_setText"));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { regex.GetGroupStart(0); }, "m_setText"));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { regex.GetGroupEnd(0); }, "m_setText"));
}

TEST(SafeRegex, AnEmptyMatchIsFoundAtEveryStart)
{
    SafeRegex regex("x*", 0);
    const ovrin_wstring text(L"abc");
    regex.SetText(text);
    // The loop includes the length itself: "x*" matches zero characters at 0, 1, 2 and also at 3,
    // the end of the text.
    for (int start = 0; start <= text.GetLength(); ++start)
    {
        ASSERT_TRUE(regex.Find(start)) << start;
        EXPECT_EQ(start, regex.GetGroupStart(0)) << start;
        EXPECT_EQ(start, regex.GetGroupEnd(0)) << start;
    }
}

TEST(SafeRegex, AGroupThatTookNoPartHasNoPositions)
{
    SafeRegex regex("(a)?(b)", 0);
    const ovrin_wstring text(L"xb");
    regex.SetText(text);
    ASSERT_TRUE(regex.Find(0));
    // The match starts at 1, where the optional "(a)?" is skipped and "(b)" covers 1 to 2.
    // Position -1 tells a skipped group from one that matched an empty text.
    EXPECT_EQ(-1, regex.GetGroupStart(1));
    EXPECT_EQ(-1, regex.GetGroupEnd(1));
    EXPECT_FALSE(regex.HasGroup(1));
    EXPECT_TRUE(regex.HasGroup(2));
    EXPECT_EQ(1, regex.GetGroupStart(2));
    EXPECT_EQ(2, regex.GetGroupEnd(2));
}

TEST(SafeRegex, MatchAtAgreesWithAFindThatStartsThere)
{
    // Look-behind and word boundaries see the text before the start, as a search from there does.
    const struct
    {
        const char* pattern;
        const wchar_t* text;
    } cases[] = {
        {"(?<=a)b", L"abab"},          // look-behind into the text before the start
        {"\\bLIKE\\b", L"xLIKE LIKE"}, // a word boundary at the start
        {"b+", L"abbcb"},              // a later match is not a match at the start
        {"(?i)like \\s* '[^']*'", L"x LIKE 'a' like"},
    };
    for (const auto& c : cases)
    {
        // Two objects, because each keeps its own last match. Flag 4 is ICU's free-spacing mode:
        // blanks in the last pattern are layout and match nothing, and the "(?i)" inside it
        // ignores case.
        SafeRegex searcher(c.pattern, 4);
        SafeRegex anchored(c.pattern, 4);
        const ovrin_wstring text(c.text);
        searcher.SetText(text);
        anchored.SetText(text);
        for (int start = 0; start <= text.GetLength(); ++start)
        {
            // Find goes on past the start, so its hit counts only when it begins there. For "b+"
            // on "abbcb", Find(0) hits at 1 and MatchAt(0) must fail, while from 2 both must match
            // 2 to 3.
            const bool found = searcher.Find(start) && searcher.GetGroupStart(0) == start;
            ASSERT_EQ(found, anchored.MatchAt(start)) << c.pattern << " at " << start;
            // Without a match there are no positions to compare.
            if (found)
            {
                EXPECT_EQ(searcher.GetGroupEnd(0), anchored.GetGroupEnd(0)) << c.pattern << " at " << start;
            }
        }
    }
}
// A clone shares the compiled pattern and its flags but nothing of the matcher: each has its own subject and last
// match, a clone outlives its original, and threads clone one original at the same time. Nothing is compiled again.
TEST(SafeRegex, ClonesShareTheCompiledPatternButNotTheMatcher)
{
    auto original = std::make_unique<SafeRegex>("(a b)+ (c)?", 6); // case-insensitive, free-spacing
    // Read after the original was compiled, so that any later compilation would show in the
    // comparison at the end.
    const std::uint64_t compiled = SafeRegex::GetCompileCount();
    Ovrin::Support::AutoPtr<SafeRegex> first = original->ClonePattern();
    Ovrin::Support::AutoPtr<SafeRegex> second = original->ClonePattern();
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { first->Find(0); }, "m_setText")) << "a clone takes no subject";

    // Free-spacing makes the pattern "(ab)+(c)?". On "xABab" it matches 1 to 5 without the second
    // group; on "abC" it matches 0 to 3 with the second group at 2.
    const ovrin_wstring one(L"xABab"), other(L"abC");
    first->SetText(one);
    second->SetText(other);
    ASSERT_TRUE(first->Find(0));
    ASSERT_TRUE(second->Find(0));
    EXPECT_EQ(1, first->GetGroupStart(0));
    EXPECT_EQ(5, first->GetGroupEnd(0));
    EXPECT_FALSE(first->HasGroup(2));
    EXPECT_EQ(0, second->GetGroupStart(0));
    EXPECT_EQ(2, second->GetGroupStart(2));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { original->Find(0); }, "m_setText")) << "the original has no subject";

    // A clone of a clone, taken while its source has a subject. It must still work after the
    // original is destroyed and the source is cleared.
    Ovrin::Support::AutoPtr<SafeRegex> third = first->ClonePattern();
    original.reset();
    first->ClearText();
    third->SetText(other);
    ASSERT_TRUE(third->MatchAt(0));
    EXPECT_EQ(3, third->GetGroupEnd(0));
    EXPECT_EQ(3, second->GetGroupEnd(0)) << "the second clone keeps its own last match";

    std::vector<std::thread> threads;
    // One element per thread, sized before the threads start, so no two threads write the same int
    // and the vector does not move.
    std::vector<int> found(4, 0);
    // The lambda takes t by value, since the loop changes it while earlier threads run.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&, t]
            {
                const ovrin_wstring text(L"zzABABc");
                for (int i = 0; i < 200; ++i)
                {
                    Ovrin::Support::AutoPtr<SafeRegex> mine = third->ClonePattern();
                    mine->SetText(text);
                    // In "zzABABc" the repeated group covers 2 to 6 and the "c" ends the match at
                    // 7. The threads just count; the expectations stay in the main thread.
                    if (mine->Find(0) && 2 == mine->GetGroupStart(0) && 7 == mine->GetGroupEnd(0))
                        ++found[t];
                }
            });
    // The counters may be read only after the threads have ended.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::vector<int>(4, 200), found);
    EXPECT_EQ(compiled, SafeRegex::GetCompileCount());
}
} // namespace
