// Number casts: the rules and their failed-check texts, the raised error and the fatal behaviour.
#include "Support/NumberCast.h"

#include "Support/ErrorException.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

using namespace Ovrin::Support;
using OvrinTest::Utf8;

namespace
{
// These texts are compared in full, so a changed wording fails the tests. A negative source for an
// unsigned type gives the first. The maximum and minimum texts belong to values whose sign flips
// when truncated: 2147483648 becomes -2147483648 as an int. When the sign survives, as with
// 4294967296 becoming 0, only the general bound text is given.
const std::string NEGATIVE = "trying to assign a negative number to an unsigned type.";
const std::string MAXIMUM = "due to being outside the maximum bound of the new type.";
const std::string MINIMUM = "due to being outside the minimum bound of the new type.";
const std::string BOUND = "due to being outside the bound of the new type.";

/// The failed-check text of the cast ("" when it passes).
template <typename To, typename From>
std::function<std::string()> Cast(From in_value)
{
    // The value is captured by copy and the cast runs only when the function is called, so a table
    // of failing casts can be built without anything being thrown.
    return [in_value]() -> std::string
    {
        try
        {
            const To converted = OVRIN_NUMBER_CAST_THROW(To, in_value);
            // Casting back finds a cast that returned without raising but changed the value: 65536
            // let through as an unsigned short would be 0, and 0 is not 65536.
            if (static_cast<From>(converted) != in_value)
                return "<converted value differs>";
            return "";
        }
        catch (const ErrorException& e)
        {
            const std::vector<ovrin_wstring>& params = e.GetMessageParams();
            // The broken rule is the fourth parameter. The size is tested before the access, and a
            // wrong count becomes a text that matches no expected one.
            return params.size() == 4 ? Utf8(params[3]) : "<wrong parameter count>";
        }
    };
}

TEST(NumberCast, RulesAndTexts)
{
    struct Case
    {
        // What the row pins down, printed when it fails.
        const char* pins;
        std::function<std::string()> cast;
        std::string expected;
    };
    // The rows sit on both sides of each limit. As a short, 32768 truncates to -32768 and breaks
    // the maximum, while -32769 truncates to 32767 and breaks the minimum. 8589934593 is 2 times
    // 2^32 plus 1 and truncates to 1 as an int, so it keeps its sign and gets the general text.
    const Case cases[] = {
        {"int from long: maximum passes", Cast<int, long>(2147483647L), ""},
        {"int from long: minimum passes", Cast<int, long>(-2147483648L), ""},
        {"int from long: just above the maximum truncates negative", Cast<int, long>(2147483648L), MAXIMUM},
        {"int from long: just below the minimum truncates positive", Cast<int, long>(-2147483649L), MINIMUM},
        {"int from long: far above truncates positive", Cast<int, long>(4294967296L), BOUND},
        {"int from long: far below truncates negative", Cast<int, long>(-4294967297L), BOUND},
        {"int from unsigned long long: 3e9", Cast<int, unsigned long long>(3000000000ULL), MAXIMUM},
        {"int from unsigned long long: 2^33 + 1", Cast<int, unsigned long long>(8589934593ULL), BOUND},
        {"unsigned int from long: -1", Cast<unsigned int, long>(-1L), NEGATIVE},
        {"unsigned int from long: maximum passes", Cast<unsigned int, long>(4294967295L), ""},
        {"unsigned int from long: 2^32", Cast<unsigned int, long>(4294967296L), BOUND},
        {"unsigned short from int: maximum passes", Cast<unsigned short, int>(65535), ""},
        {"unsigned short from int: 65536", Cast<unsigned short, int>(65536), BOUND},
        {"unsigned short from int: -1", Cast<unsigned short, int>(-1), NEGATIVE},
        {"short from int: 32768", Cast<short, int>(32768), MAXIMUM},
        {"short from int: -32769", Cast<short, int>(-32769), MINIMUM},
        {"short from unsigned long long: 65535", Cast<short, unsigned long long>(65535ULL), MAXIMUM},
        {"int from unsigned long: maximum passes", Cast<int, unsigned long>(2147483647UL), ""},
        {"int from unsigned long: 2^31", Cast<int, unsigned long>(2147483648UL), MAXIMUM},
        {"unsigned long from long: 0 passes", Cast<unsigned long, long>(0L), ""},
    };
    // A failing row does not stop the loop, so one run reports all of them.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.cast()) << c.pins;
}

// The value, the types and the broken rule; where the cast failed (function, file, line) is for the trace, never for
// the text an application is shown.
TEST(NumberCast, RaisedErrorCarriesFourParametersAndNoSourcePlace)
{
    // The suffix makes the source a long, one above the largest int. The parameters are, in order,
    // the value, the source type, the destination type and the rule; "l" and "i" are the
    // compiler's short type names for long and int.
    const ErrorException e = OvrinTest::CaughtErrorException([] { OVRIN_NUMBER_CAST_THROW(int, 2147483648L); });
    EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
    EXPECT_EQ(SUPPORT_ERROR, e.GetComponentId());
    EXPECT_EQ("NumberCastError", Utf8(e.GetMessageKeyOrText()));
    const std::vector<ovrin_wstring>& params = e.GetMessageParams();
    // Stops the test before the indexed reads below if the count is wrong.
    ASSERT_EQ(4u, params.size());
    EXPECT_EQ("2147483648", Utf8(params[0]));
    EXPECT_EQ("l", Utf8(params[1]));
    EXPECT_EQ("i", Utf8(params[2]));
    EXPECT_EQ(MAXIMUM, Utf8(params[3]));
    // The row number stays at -1, so the line of the cast does not travel with the error.
    EXPECT_EQ(-1, e.GetRowNumber());
}

TEST(NumberCastDeathTest, ReleaseBehaviourEndsTheProcess)
{
    // The statement runs in a child process whose error output is matched as a regular expression,
    // hence the escaped parentheses. 4294967296 truncates to 0 and breaks the general bound; "m"
    // is the short name of unsigned long.
    EXPECT_DEATH(OVRIN_NUMBER_CAST_RELEASE(int, 4294967296UL),
                 "The cast failed: source value: \\(4294967296\\), source type: \\(m\\), destination type: \\(i\\). "
                 "Failed Check: \\(due to being outside the bound of the new type.\\).");
    // A value that fits comes back converted and the process goes on.
    EXPECT_EQ(5UL, OVRIN_NUMBER_CAST_RELEASE(unsigned long, 5));
}
} // namespace
