// Placeholder substitution of the message source: the rules for out-of-range, repeated, unused and malformed
// placeholders and the warnings they log.
#include "DSI/DSIMessageSource.h"
#include "Support/ILogger.h"
#include "Support/SupportTestDoubles.h"

#include <gtest/gtest.h>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using OvrinTest::RecordingLogger;

namespace
{
// Counts lines, not occurrences: a line that contains the part twice still adds 1. That fits the
// warnings, which come one to a line.
int CountContaining(const std::vector<std::string>& in_lines, const std::string& in_part)
{
    int count = 0;
    for (const std::string& line : in_lines)
        count += std::string::npos != line.find(in_part) ? 1 : 0;
    return count;
}

TEST(MessageSubstitution, FollowsThePlaceholderRules)
{
    struct Case
    {
        const char* text;
        std::vector<const char*> params;
        const char* expected;
        int outOfRange; // warnings "is out of range"
        int repeated;   // warnings "used multiple times"
        int unused;     // warnings "has not been used"
        const char* pins;
    };
    // Placeholders count from 1, and every parameter that no placeholder used gives its own
    // warning: "%3%" with two parameters gives one out of range and two unused. In "50% of %1%"
    // the text between the first two percent signs is no number, so the first sign stays and the
    // second can still open the placeholder. In the case with "%2%" as a parameter the result
    // looks like a placeholder, yet "z" counts as unused.
    const Case cases[] = {
        {"Error %1% in %2%", {"a", "b"}, "Error a in b", 0, 0, 0, "in order"},
        {"%2% %1%", {"a", "b"}, "b a", 0, 0, 0, "any order"},
        {"100%% done", {}, "100%% done", 0, 0, 0, "two percent signs with nothing between stay"},
        {"%3%", {"a", "b"}, "%3%", 1, 0, 2, "beyond the parameters the placeholder stays"},
        {"%1% %1%", {"a"}, "a a", 0, 1, 0, "a parameter used twice"},
        {"%0%", {}, "%0%", 0, 0, 0, "zero is not a placeholder and is not warned about"},
        {"%-1% x", {"a"}, "%-1% x", 1, 0, 1, "a negative number is out of range"},
        {"No placeholders", {"a", "b"}, "No placeholders", 0, 0, 2, "every unused parameter is warned about"},
        {"50% of %1%", {"x"}, "50% of x", 0, 0, 0, "a percent sign before a placeholder stays"},
        {"%1%", {"%2%", "z"}, "%2%", 0, 0, 1, "parameters are not substituted again"},
        {"tail %1", {"a"}, "tail %1", 0, 0, 1, "an unclosed placeholder stays"},
        {"", {}, "", 0, 0, 0, "empty text"},
    };
    RecordingLogger warnings(LOG_WARNING);
    ILogger::RegisterGlobalLoggerSink(warnings);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pins);
        // Without this the warnings of earlier cases would add to the counts of this one.
        warnings.lines.clear();
        std::vector<ovrin_wstring> params;
        for (const char* param : c.params)
            params.emplace_back(param);
        EXPECT_EQ(c.expected, DSIMessageSource::GetParameterizedMessage(ovrin_wstring(c.text), params).GetAsUTF8());
        EXPECT_EQ(c.outOfRange, CountContaining(warnings.lines, "is out of range"));
        EXPECT_EQ(c.repeated, CountContaining(warnings.lines, "used multiple times"));
        EXPECT_EQ(c.unused, CountContaining(warnings.lines, "has not been used"));
    }
    // The sink is local, so its global registration must end before it goes out of scope.
    ILogger::UnregisterGlobalLoggerSink(warnings);
}

TEST(MessageSubstitution, WarningsNameTheMessageHead)
{
    RecordingLogger warnings(LOG_WARNING);
    ILogger::RegisterGlobalLoggerSink(warnings);
    DSIMessageSource::GetParameterizedMessage(ovrin_wstring("[V][C] (5) Text %3%"), {ovrin_wstring("a")});
    DSIMessageSource::GetParameterizedMessage(ovrin_wstring("no head"), {ovrin_wstring("a")});
    // Done before the ASSERT below, which returns from the test on failure and would otherwise
    // leave a dead logger registered.
    ILogger::UnregisterGlobalLoggerSink(warnings);
    ASSERT_EQ(3u, warnings.lines.size());
    // Warnings count from 0, so "%3%" is reported as index 2. The message's own out-of-range
    // warning comes before that for its unused parameter. A text without a leading "[V][C] (5)" is
    // called <Unknown>.
    EXPECT_EQ("WARNING:The parameter with index = 2 is out of range in error message [V][C] (5).", warnings.lines[0]);
    EXPECT_EQ("WARNING:The parameter with index = 0 has not been used in error message [V][C] (5).", warnings.lines[1]);
    EXPECT_EQ("WARNING:The parameter with index = 0 has not been used in error message <Unknown>.", warnings.lines[2]);
}

TEST(MessageSubstitution, FindsPlaceholderPositions)
{
    int open = 0;
    int close = 0;
    // In "ab %2% c" the percent signs are at 3 and 5. The result is the index from 0, so "%2%"
    // gives 1.
    EXPECT_EQ(1, DSIMessageSource::GetParameterIndex(ovrin_wstring("ab %2% c"), 0, open, close));
    EXPECT_EQ(3, open);
    EXPECT_EQ(5, close);
    // Starting at 4 skips the opening sign, so the closing one at 5 is taken as an opening one
    // with no partner: open is 5, close is -1, and no index is found.
    EXPECT_EQ(-1, DSIMessageSource::GetParameterIndex(ovrin_wstring("ab %2% c"), 4, open, close));
    EXPECT_EQ(5, open);
    EXPECT_EQ(-1, close);
    EXPECT_EQ(-1, DSIMessageSource::GetParameterIndex(ovrin_wstring("none"), 0, open, close));
    // Without any percent sign open is -1 as well, which tells this apart from the unclosed case.
    EXPECT_EQ(-1, open);
}
} // namespace
