// Interval-literal parser: the edge table (text -> result, kind, sign, quoted text, precisions), the fields a
// failed parse leaves, when a precision overflow is met, and the facade across parses.
#include "Support/IntervalParser/IntervalData.h"
#include "Support/IntervalParser/IntervalParserFacade.h"

#include "Support/ErrorException.h"
#include "Support/Exceptions/NumberConversionOutOfRangeException.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Ovrin::Support;
using OvrinTest::Utf8;

namespace
{
const std::optional<std::string> NO_VALUE;

struct IntervalCase
{
    std::string text;
    bool result;
    int type;
    bool negative;
    std::optional<std::string> value; // NO_VALUE when no quoted text is reported
    unsigned leading;
    bool hasLeading;
    unsigned fractional;
    bool hasFractional;
};

std::string Describe(const IntervalData& in_data, bool in_result)
{
    return std::string(in_result ? "true" : "false") + " type=" + std::to_string(in_data.m_intervalType) +
           (in_data.m_isNegative ? " negative" : " positive") + " value=" +
           (in_data.m_intervalValue
                ? "[" + std::string(in_data.m_intervalValue->begin(), in_data.m_intervalValue->end()) + "]"
                : std::string("none")) +
           " leading=" + std::to_string(in_data.m_leadingPrecision) +
           (in_data.m_hasLeadingPrecision ? "(written)" : "") +
           " fractional=" + std::to_string(in_data.m_fractionalPrecision) +
           (in_data.m_hasFractionalPrecision ? "(written)" : "");
}

std::string Describe(const IntervalCase& in_case)
{
    IntervalData expected;
    expected.m_intervalType = static_cast<IntervalType>(in_case.type);
    expected.m_isNegative = in_case.negative;
    if (in_case.value)
        expected.m_intervalValue = std::span<const char>(in_case.value->data(), in_case.value->size());
    expected.m_leadingPrecision = in_case.leading;
    expected.m_hasLeadingPrecision = in_case.hasLeading;
    expected.m_fractionalPrecision = static_cast<std::uint16_t>(in_case.fractional);
    expected.m_hasFractionalPrecision = in_case.hasFractional;
    return Describe(expected, in_case.result);
}

TEST(IntervalParser, EdgeTable)
{
    const IntervalCase cases[] = {
        // text, result, type, negative, value, leading, written, fractional, written
        // a TO qualifier without SECOND: fractional precision 0, neither written
        {"INTERVAL '1-2' YEAR TO MONTH", true, 2, false, "1-2", 2, false, 0, false},
        // minus sign, lower case, a written leading precision
        {"interval -'5' day(3)", true, 3, true, "5", 3, true, 0, false},
        // braces; the end field's fractional precision
        {"{INTERVAL '1 02:03:04.5' DAY TO SECOND(3)}", true, 9, false, "1 02:03:04.5", 2, false, 3, true},
        // SECOND with both precisions, with the leading one only, with none
        {"INTERVAL '10.25' SECOND(2,4)", true, 6, false, "10.25", 2, true, 4, true},
        {"INTERVAL '10' SECOND(2)", true, 6, false, "10", 2, true, 6, false},
        {"INTERVAL '10' SECOND", true, 6, false, "10", 2, false, 6, false},
        // the start field's leading precision
        {"INTERVAL '10:20' HOUR(3) TO MINUTE", true, 10, false, "10:20", 3, true, 0, false},
        // a plus sign; SECOND as end field without precision
        {"INTERVAL + '1' HOUR TO SECOND", true, 11, false, "1", 2, false, 6, false},
        {"{interval '1:2' minute to second(70000)}", true, 12, false, "1:2", 2, false, 4464, true}, // low 16 bits
        // pairs that name no kind still parse
        {"INTERVAL '1' MONTH TO YEAR", true, -1, false, "1", 2, false, 0, false},
        {"INTERVAL '1' DAY TO DAY", true, -1, false, "1", 2, false, 0, false},
        // keywords need no word boundary: TODAY is TO DAY
        {"INTERVAL '1' DAY TODAY", true, -1, false, "1", 2, false, 0, false},
        // doubled quotes stay doubled; an empty text; a line feed inside the quotes
        {"INTERVAL 'it''s' DAY", true, 3, false, "it''s", 2, false, 0, false},
        {"INTERVAL '1''' DAY", true, 3, false, "1''", 2, false, 0, false},
        {"INTERVAL '' YEAR", true, 1, false, "", 2, false, 0, false},
        {"INTERVAL 'a\nb' MONTH", true, 0, false, "a\nb", 2, false, 0, false},
        // tabs and line feeds separate tokens, and nothing has to
        {"INTERVAL\t'1'\nMINUTE", true, 5, false, "1", 2, false, 0, false},
        {"{INTERVAL-'7'YEAR(0004)}", true, 1, true, "7", 4, true, 0, false},
        {"INTERVAL '1' DAY(2147483647)", true, 3, false, "1", 2147483647, true, 0, false},

        // false: the single field is reduced before the stray S, . or word is met
        {"INTERVAL '1' DAYS", false, 3, false, NO_VALUE, 2, false, 0, false},
        {"INTERVAL '1' DAY extra", false, 3, false, NO_VALUE, 2, false, 0, false},
        {"INTERVAL '1' DAY.", false, 3, false, NO_VALUE, 2, false, 0, false},
        {"INTERVAL '1' DAY\r", false, 3, false, NO_VALUE, 2, false, 0, false}, // a carriage return is no blank
        {"INTERVAL '1' DAY}", false, 3, false, NO_VALUE, 2, false, 0, false},
        {"{INTERVAL '1' DAY", false, 3, false, NO_VALUE, 2, false, 0, false},
        {"INTERVAL -'1' HOUR(2", false, -1, true, NO_VALUE, 2, false, 6, false},
        // false before the quoted text: the start values (the sign reduced)
        {"INTERVAL 1 DAY", false, -1, false, NO_VALUE, 2, false, 6, false},
        {"'1' DAY", false, -1, false, NO_VALUE, 2, false, 6, false},
        {"INTERVAL '1 DAY", false, -1, false, NO_VALUE, 2, false, 6, false}, // unterminated quote
        {"", false, -1, false, NO_VALUE, 2, false, 6, false},
        // an end field takes at most one precision, and only SECOND takes one
        {"INTERVAL '1' DAY TO SECOND(2,3)", false, -1, false, NO_VALUE, 2, false, 0, false},
        {"INTERVAL '1-2' YEAR(2) TO MONTH(2)", false, 2, false, NO_VALUE, 2, true, 0, false},
        // a NUL byte outside the quotes is no blank and no end
        {std::string("INTERVAL '1' DAY\0", 17), false, 3, false, NO_VALUE, 2, false, 0, false},
        // ... but inside them it is text
        {std::string("INTERVAL 'a\0b' DAY", 18), true, 3, false, std::string("a\0b", 3), 2, false, 0, false},
    };
    IntervalParserFacade parser;
    for (const IntervalCase& c : cases)
    {
        IntervalData data;
        data.m_intervalType = INTERVAL_TYPE_MINUTE_TO_SECOND; // the parse must set every field itself
        data.m_isNegative = !c.negative;
        const bool result = parser.Parse(std::span<const char>(c.text.data(), c.text.size()), data);
        EXPECT_EQ(Describe(c), Describe(data, result)) << "text: " << c.text;
    }
}

NumberConversionOutOfRangeException CaughtOverflow(IntervalParserFacade& io_parser, const std::string& in_text)
{
    IntervalData data;
    try
    {
        io_parser.Parse(std::span<const char>(in_text.data(), in_text.size()), data);
    }
    catch (const NumberConversionOutOfRangeException& e)
    {
        return e;
    }
    ADD_FAILURE() << "no overflow for " << in_text;
    return NumberConversionOutOfRangeException(LocalizableDiagnostic(3, ovrin_wstring(L"none")));
}

TEST(IntervalParser, APrecisionOverflowThrowsWhenTheGrammarReadsItAndTheParserStaysUsable)
{
    IntervalParserFacade parser;
    const NumberConversionOutOfRangeException e = CaughtOverflow(parser, "INTERVAL '1' DAY(99999999999)");
    EXPECT_EQ("StrToNumConvFailedOverflow", Utf8(e.GetMessageKeyOrText()));
    ASSERT_EQ(1u, e.GetMessageParams().size());
    EXPECT_EQ("99999999999", Utf8(e.GetMessageParams()[0]));

    // the token after INTERVAL is read to choose the sign, so the digits are converted there
    CaughtOverflow(parser, "INTERVAL 99999999999 DAY");
    // a text that fails at its first token never reads the digits after it
    IntervalData data;
    const std::string early = "'1' 99999999999";
    EXPECT_FALSE(parser.Parse(std::span<const char>(early.data(), early.size()), data));

    const std::string good = "INTERVAL '42' HOUR";
    ASSERT_TRUE(parser.Parse(std::span<const char>(good.data(), good.size()), data));
    EXPECT_EQ(INTERVAL_TYPE_HOUR, data.m_intervalType);
    EXPECT_EQ("42", std::string(data.m_intervalValue->begin(), data.m_intervalValue->end()));
}

TEST(IntervalParser, ATextTooLongForTheScanBufferFailsTheNumberCastBeforeItIsRead)
{
    IntervalParserFacade parser;
    IntervalData data;
    const char byte = 'I';
    // Only the size is looked at: 2^31 - 2 bytes plus the two zero bytes do not fit a signed 32-bit count.
    const ErrorException e = OvrinTest::CaughtErrorException(
        [&] { parser.Parse(std::span<const char>(&byte, static_cast<std::size_t>(0x7FFFFFFE)), data); });
    EXPECT_EQ("NumberCastError", Utf8(e.GetMessageKeyOrText()));
}

TEST(IntervalParser, TheReportedTextLiesInTheParsersOwnCopyUntilTheNextParse)
{
    IntervalParserFacade parser;
    std::string first = "INTERVAL 'aaaa' DAY";
    IntervalData firstData;
    ASSERT_TRUE(parser.Parse(std::span<const char>(first.data(), first.size()), firstData));
    const std::span<const char> firstValue = *firstData.m_intervalValue;
    EXPECT_TRUE(firstValue.data() < first.data() || firstValue.data() >= first.data() + first.size());
    first.assign(first.size(), 'x'); // the caller's text may change at once
    EXPECT_EQ("aaaa", std::string(firstValue.begin(), firstValue.end()));

    const std::string second = "INTERVAL 'bb' DAY";
    IntervalData secondData;
    ASSERT_TRUE(parser.Parse(std::span<const char>(second.data(), second.size()), secondData));
    EXPECT_EQ("bb", std::string(secondData.m_intervalValue->begin(), secondData.m_intervalValue->end()));
    // the shorter text was copied over the first one
    EXPECT_NE("aaaa", std::string(firstValue.begin(), firstValue.end()));
}
} // namespace
