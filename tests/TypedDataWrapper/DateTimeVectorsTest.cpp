// Date-time, GUID and interval values against the reference vectors of gen_datetime_vectors.py (Python's datetime
// and uuid as oracles): date rules with leap and BC years, timestamp text, time text forms, GUID byte order, the
// day-to-second interval text and the interval text sizes.
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include "TestPaths.h"
#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin::Support;

// Splits a line at its tabs. An empty line gives no fields, so callers must skip blank lines
// before reading the first field.
std::vector<std::string> Fields(const std::string& in_line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream stream(in_line);
    while (std::getline(stream, field, '\t'))
        fields.push_back(field);
    // getline reports no field after a final tab, so "TS" followed by one tab would yield one
    // field. The empty one is added here, which keeps an empty last column addressable.
    if (!in_line.empty() && '\t' == in_line.back())
        fields.push_back("");
    return fields;
}

// Gives the seven fields as plain unpadded numbers, or the diagnostic's message key when
// construction throws, so one expected column covers both outcomes.
std::string TimestampResult(const std::string& in_text)
{
    std::string result;
    try
    {
        const TDWTimestamp value(in_text.data(), in_text.size(), true);
        char text[128];
        // The longest text is 11 characters for the year, 60 for six 32-bit numbers and 6 blanks,
        // 77 in all, so 128 leaves room.
        std::snprintf(text, sizeof text, "%d %u %u %u %u %u %u", value.Year, value.Month, value.Day, value.Hour,
                      value.Minute, value.Second, value.Fraction);
        result = text;
    }
    catch (const ErrorException& e)
    {
        result = OvrinTest::Text(e.GetLocalizableDiagnostic().GetMessageKey());
    }
    return result;
}

// Joins the object's bytes in memory order with its printed text, so a byte-order mistake shows
// even when parsing and printing would cancel it out.
std::string GuidResult(const std::string& in_text)
{
    TDWGuid value;
    if (!value.Set(in_text.data(), in_text.size(), false))
        return "invalid";
    std::string bytes;
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(&value);
    for (int i = 0; i < 16; ++i)
    {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", raw[i]);
        bytes += hex;
    }
    // Room for 32 digits, 4 hyphens and the terminator, which the concatenation below relies on.
    char printed[37];
    value.ToCharArray(printed, true);
    return bytes + " " + printed;
}

std::string IntervalShape(const TDWDaySecondInterval& in_value)
{
    return std::to_string(in_value.Day) + " " + std::to_string(in_value.Hour) + " " + std::to_string(in_value.Minute) +
           " " + std::to_string(in_value.Second) + " " + std::to_string(in_value.Fraction) + " " +
           std::to_string(in_value.IsNegative ? 1 : 0);
}

// Parses the text twice, once raising and once not, and joins both outcomes. A text refused both
// ways gives "err err".
std::string IntervalResult(const std::string& in_text)
{
    std::string withFlag;
    TDWDaySecondInterval strict;
    try
    {
        strict.Set(in_text.data(), in_text.size(), true);
        withFlag = IntervalShape(strict);
    }
    catch (const ErrorException& e)
    {
        // A wrong key fails the test here by itself; the returned text is still "err".
        EXPECT_EQ("InvalidDaySecondIntervalValue", OvrinTest::Text(e.GetLocalizableDiagnostic().GetMessageKey()));
        withFlag = "err";
    }
    TDWDaySecondInterval lenient;
    lenient.Set(in_text.data(), in_text.size(), false);
    // Without raising, a refusal is recognised by both fields holding the 32-bit maximum.
    const bool marked = UINT32_MAX == lenient.Day && UINT32_MAX == lenient.Fraction;
    return withFlag + " " + (marked ? std::string("err") : IntervalShape(lenient));
}

TEST(DateTimeVectorsTest, AgreesWithTheReferenceVectors)
{
    std::ifstream in(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/datetime_vectors.txt"));
    ASSERT_TRUE(in.good()) << "vectors/datetime_vectors.txt";
    std::string line;
    int lines = 0;
    int failures = 0;
    // Stopping after 20 failures keeps the output short, but usually makes the line count at the
    // end fail as well.
    while (std::getline(in, line) && failures < 20)
    {
        if (line.empty() || '#' == line[0])
            continue;
        ++lines;
        const std::vector<std::string> f = Fields(line);
        std::string actual;
        std::string expected;
        if ("D" == f[0])
        {
            const TDWDate date{static_cast<std::int16_t>(std::stoi(f[1])), static_cast<std::uint16_t>(std::stoi(f[2])),
                               static_cast<std::uint16_t>(std::stoi(f[3]))};
            // Tested on the number as written, because the cast above wraps: 32768 becomes year
            // -32768 and could pass as a valid date.
            const bool inRange = std::stoi(f[1]) >= INT16_MIN && std::stoi(f[1]) <= INT16_MAX;
            actual = std::string(inRange && date.IsValid() ? "1" : "0") + " " +
                     (inRange && date.IsValid() ? date.ToString() : "-");
            expected = f[4] + " " + f[5];
        }
        else if ("TS" == f[0])
        {
            actual = TimestampResult(f[1]);
            expected = f[2];
        }
        else if ("TM" == f[0])
        {
            TDWTime time;
            time.Hour = static_cast<std::uint16_t>(std::stoi(f[1]));
            time.Minute = static_cast<std::uint16_t>(std::stoi(f[2]));
            time.Second = static_cast<std::uint16_t>(std::stoi(f[3]));
            time.Fraction = static_cast<std::uint32_t>(std::stoul(f[4]));
            actual = time.ToString(static_cast<std::uint16_t>(std::stoi(f[5])), "1" == f[6]);
            expected = f[7];
        }
        else if ("G" == f[0])
        {
            actual = GuidResult(f[1]);
            expected = f[2];
        }
        else if ("I" == f[0])
        {
            actual = IntervalResult(f[1]);
            expected = f[2];
        }
        else if ("Z" == f[0])
        {
            // The vectors store a position in this table, so reordering its entries changes which
            // kind each line tests.
            const IntervalKindTraits& kind = INTERVAL_KINDS[std::stoi(f[1])];
            actual = std::to_string(
                ComputeCIntervalToSqlCharSize(kind.cType, std::stoi(f[2]), static_cast<std::int16_t>(std::stoi(f[3]))));
            expected = f[4];
        }
        if (actual != expected)
        {
            ADD_FAILURE() << line << "\n  actual: " << actual;
            ++failures;
        }
    }
    // Counts only vector lines, not blanks or # lines, and catches a shortened file. Update it
    // whenever vectors are added or removed.
    EXPECT_EQ(8300, lines);
}
} // namespace
