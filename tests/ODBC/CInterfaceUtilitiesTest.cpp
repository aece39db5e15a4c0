// The buffer conversions and copies of the exported functions in both wide encodings of the driver managers.
#include "ODBC/CInterface/CInterfaceUtilities.h"

#include "DiagTestSupport.h"

#include <gtest/gtest.h>

#include <sql.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace CInterfaceUtilitiesTestSupport
{
class CInterfaceUtilitiesTest : public OvrinTest::DiagTest
{
protected:
    // The size is in bytes, two for UTF-16 and four for UTF-32. Buffer sizes and offsets in these
    // tests are multiplied by it, so the same test body serves both encodings.
    std::size_t Unit() const { return OvrinTest::WideBuffer::Unit(Encoding()); }

    /// ASCII text as little-endian code units of the driver manager's encoding, with a zero unit after it.
    std::vector<unsigned char> Wide(const std::string& in_text) const
    {
        // The vector starts zeroed and only the lowest byte of each unit is set, so the upper
        // bytes and the final unit are already right. "He" in UTF-16 becomes 48 00 65 00 00 00.
        // This works for ASCII only.
        std::vector<unsigned char> bytes((in_text.size() + 1) * Unit(), 0);
        for (std::size_t i = 0; i < in_text.size(); ++i)
            bytes[i * Unit()] = static_cast<unsigned char>(in_text[i]);
        return bytes;
    }

    /// The first in_units code units of a wide buffer back as ASCII ('.' for a zero unit).
    std::string Narrow(const unsigned char* in_bytes, std::size_t in_units) const
    {
        std::string text;
        // Just the lowest byte of each unit is looked at, which is enough for text made by Wide. A
        // unit still holding the '#' fill comes back as '#'.
        for (std::size_t i = 0; i < in_units; ++i)
            text += in_bytes[i * Unit()] ? static_cast<char>(in_bytes[i * Unit()]) : '.';
        return text;
    }
};
} // namespace CInterfaceUtilitiesTestSupport

using namespace CInterfaceUtilitiesTestSupport;

namespace
{
TEST_P(CInterfaceUtilitiesTest, WideToAnsiWritesWhatFitsWithAZeroByte)
{
    struct Case
    {
        std::string text;
        short inLength; // SQL_NTS, or characters
        short outLength;
        std::string written; // the output's bytes up to its end, '.' for zero, '#' untouched
        short length;
        bool truncated;
        const char* pins;
    };
    // The reported length is that of the whole converted text, not of what was written. "Hello"
    // with room for 3 writes 'H', 'e' and a zero byte, reports 5 and sets the flag. With room for
    // 5 the text alone would fit, but the zero byte takes the last place, so one character is lost
    // and the flag is set as well.
    const Case cases[] = {
        {"Hello", SQL_NTS, 3, "He.###", 5, true, "two characters and a zero byte"},
        {"Hello", SQL_NTS, 6, "Hello.", 5, false, "all five and a zero byte"},
        {"Hello", SQL_NTS, 5, "Hell.#", 5, true, "no room for the zero byte cuts one character"},
        {"Hello", SQL_NTS, 0, "######", 5, true, "no room at all writes nothing"},
        {"Hello", SQL_NTS, -4, "######", 5, true, "a negative room writes nothing"},
        {"Hello", 3, 6, "Hel.##", 3, false, "an explicit length"},
        {std::string("He\0lo", 5), 5, 6, "He.###", 2, false, "an explicit length ends at a NUL character"},
        {"", SQL_NTS, 1, ".#####", 0, false, "empty text"},
    };
    for (const Case& c : cases)
    {
        const std::vector<unsigned char> input = Wide(c.text);
        unsigned char output[6];
        // The array is as large as the biggest room in the table, so the '#' bytes left over show
        // exactly where writing stopped.
        std::memset(output, '#', sizeof(output));
        short length = -1;
        // The flag starts as the opposite of the expected value, so the check fails unless the
        // call sets it in both directions.
        bool truncated = !c.truncated;
        // The cast only satisfies the parameter type. The units behind the pointer are two or four
        // bytes wide by the test's encoding, whatever the width of wchar_t.
        CInterfaceUtilities::ConvertSQLWCHARBufferToSQLCHARBuffer(reinterpret_cast<const wchar_t*>(input.data()),
                                                                  c.inLength, output, c.outLength, &length, false,
                                                                  ENC_UTF_8, truncated);
        std::string written;
        for (unsigned char byte : output)
            written += byte ? static_cast<char>(byte) : '.';
        EXPECT_EQ(c.written, written) << c.pins;
        EXPECT_EQ(c.length, length) << c.pins;
        EXPECT_EQ(c.truncated, truncated) << c.pins;
    }

    const std::vector<unsigned char> input = Wide("Hello");
    // The starting values 77 and true are ones this call would not produce for "Hello" with room
    // for 10, which would give 5 and false, so finding them unchanged proves that neither output
    // was touched.
    short length = 77;
    bool truncated = true;
    CInterfaceUtilities::ConvertSQLWCHARBufferToSQLCHARBuffer(reinterpret_cast<const wchar_t*>(input.data()), SQL_NTS,
                                                              nullptr, 10, &length, false, ENC_UTF_8, truncated);
    EXPECT_EQ(77, length) << "a null output does nothing at all";
    EXPECT_TRUE(truncated);
}

// Regression: lengths were computed in 16 bits, so a text of 32767 bytes or more made the copy count negative.
TEST_P(CInterfaceUtilitiesTest, WideToAnsiKeepsLongTextsWithinTheOutput)
{
    struct Case
    {
        std::size_t textBytes;
        short outLength;
        std::size_t copied;
        short length;
        const char* pins;
    };
    // Every text is at least as long as its room, so each case truncates and copies one byte less
    // than the room, leaving the last for the zero byte. In 16 bits, 32767 + 1 would become
    // -32768, and 70000 would become 4464, a believable but wrong length. The reported length
    // stops at 32767, the largest value of a short.
    const Case cases[] = {
        {32767, 100, 99, 32767, "the largest 16-bit length: L + 1 no longer wraps"},
        {32767, 32767, 32766, 32767, "an output of the largest 16-bit size"},
        {40000, 200, 199, 32767, "the reported length is held at its field's largest value"},
        {70000, 32767, 32766, 32767, "a text past 65535 bytes"},
    };
    for (const Case& c : cases)
    {
        const std::vector<unsigned char> input = Wide(std::string(c.textBytes, 'x'));
        // The 16 extra bytes lie past the room the call is told about. The first of them must
        // still be '#' at the end.
        std::vector<unsigned char> output(static_cast<std::size_t>(c.outLength) + 16, '#');
        short length = -1;
        bool truncated = false;
        CInterfaceUtilities::ConvertSQLWCHARBufferToSQLCHARBuffer(reinterpret_cast<const wchar_t*>(input.data()),
                                                                  SQL_NTS, output.data(), c.outLength, &length, false,
                                                                  ENC_UTF_8, truncated);
        EXPECT_EQ(c.length, length) << c.pins;
        EXPECT_TRUE(truncated) << c.pins;
        EXPECT_EQ(std::string(c.copied, 'x'), std::string(output.begin(), output.begin() + c.copied)) << c.pins;
        EXPECT_EQ(0, output[c.copied]) << c.pins;
        EXPECT_EQ('#', output[static_cast<std::size_t>(c.outLength)]) << c.pins << ": nothing past the output";
    }
}

TEST_P(CInterfaceUtilitiesTest, AnsiToWideCutsBeforeATerminator)
{
    // The buffer holds eight units of either encoding, and the fill shows whether the null input
    // below writes anything.
    std::vector<unsigned char> output(8 * Unit(), '#');
    bool truncated = true;
    EXPECT_EQ(0, CInterfaceUtilities::ConvertSQLCHARBufferToSQLWCHARBuffer(
                     nullptr, SQL_NTS, reinterpret_cast<wchar_t*>(output.data()), 8, false, truncated));
    EXPECT_TRUE(truncated) << "a null input leaves the flag alone";
    EXPECT_EQ('#', output[0]);

    const unsigned char text[] = "abcdef";
    // The result counts characters without the terminator, although the terminator is written: the
    // seventh unit reads back as '.'.
    EXPECT_EQ(6, CInterfaceUtilities::ConvertSQLCHARBufferToSQLWCHARBuffer(
                     text, SQL_NTS, reinterpret_cast<wchar_t*>(output.data()), 8, false, truncated));
    EXPECT_FALSE(truncated);
    EXPECT_EQ("abcdef.", Narrow(output.data(), 7));

    EXPECT_EQ(3, CInterfaceUtilities::ConvertSQLCHARBufferToSQLWCHARBuffer(
                     text, 3, reinterpret_cast<wchar_t*>(output.data()), 8, false, truncated))
        << "an explicit byte count";
    // With lengths in bytes, room for three units holds two characters and the zero unit, so the
    // result is 4 in UTF-16 and 8 in UTF-32. Here the result is what was written, not the full
    // length of "abcdef", so a caller learns of the cut only from the flag.
    EXPECT_EQ(static_cast<int>(2 * Unit()), CInterfaceUtilities::ConvertSQLCHARBufferToSQLWCHARBuffer(
                                                text, SQL_NTS, reinterpret_cast<wchar_t*>(output.data()),
                                                static_cast<int>(3 * Unit()), true, truncated))
        << "lengths in bytes";
    EXPECT_TRUE(truncated);
    EXPECT_EQ("ab.", Narrow(output.data(), 3));
}

TEST_P(CInterfaceUtilitiesTest, CopiesFromTheDriverManagerWithoutATerminator)
{
    const std::vector<unsigned char> input = Wide("xyz");
    AutoArrayPtr<unsigned char> buffer;
    EXPECT_EQ(3, CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(
                     reinterpret_cast<const wchar_t*>(input.data()), SQL_NTS, buffer));
    // The return value counts characters while the buffer's length counts bytes. The buffer has no
    // zero unit, so its content must be read by length and not up to a terminator.
    EXPECT_EQ(3 * Unit(), buffer.GetLength());
    EXPECT_EQ(0, std::memcmp(input.data(), buffer.Get(), 3 * Unit()));

    // The same buffer is passed again on purpose: its length has to follow the latest call, down
    // to two units here and to zero in the next one.
    EXPECT_EQ(2, CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(
                     reinterpret_cast<const wchar_t*>(input.data()), 2, buffer));
    EXPECT_EQ(2 * Unit(), buffer.GetLength());

    EXPECT_EQ(0, CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(
                     reinterpret_cast<const wchar_t*>(input.data()), 0, buffer));
    EXPECT_EQ(0u, buffer.GetLength());
    // A negative length other than SQL_NTS throws instead of being taken as a count.
    EXPECT_THROW(CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(
                     reinterpret_cast<const wchar_t*>(input.data()), -7, buffer),
                 std::runtime_error);
}

TEST_P(CInterfaceUtilitiesTest, CopiesToTheDriverManagerWithTruncation)
{
    const std::vector<unsigned char> content = Wide("abc");
    // The buffer also holds the zero unit of the text, four units in all, but the calls below pass
    // a length of three. The terminator is therefore not part of the text that has to fit.
    AutoArrayPtr<unsigned char> buffer(content.size());
    std::memcpy(buffer.Get(), content.data(), content.size());
    const int unit = static_cast<int>(Unit());
    struct Case
    {
        int outLength;
        bool inBytes;
        bool terminate;
        std::string written; // the first 4 units, '.' zero, '#' untouched
        bool truncated;
        const char* pins;
    };
    // Room for three units gives "ab" and a zero unit when a terminator is wanted, but all of
    // "abc" without truncation when it isn't. With no room, even the terminator is left out and
    // the flag alone reports the loss.
    const Case cases[] = {
        {4, false, true, "abc.", false, "room for all and the terminator"},
        {3, false, true, "ab.#", true, "two characters and a zero unit"},
        {3, false, false, "abc#", false, "no terminator asked for"},
        {2, false, false, "ab##", true, "cut without a terminator"},
        {0, false, true, "####", true, "no room for the terminator writes nothing"},
        {3 * unit, true, true, "ab.#", true, "lengths in bytes"},
        {4 * unit, true, true, "abc.", false, "lengths in bytes, all fits"},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> output(4 * Unit(), '#');
        bool truncated = !c.truncated;
        // One flag decides the unit of both lengths, so the input length has to switch between 3
        // characters and 3 * unit bytes together with the output length.
        CInterfaceUtilities::CopySQLWCHARBufferToDriverManager(buffer, c.inBytes ? 3 * unit : 3,
                                                               reinterpret_cast<wchar_t*>(output.data()), c.outLength,
                                                               c.inBytes, truncated, c.terminate);
        std::string written;
        for (std::size_t i = 0; i < 4; ++i)
        {
            // Untouched units are told from written ones by their first byte, which works because
            // the text has no '#'.
            const unsigned char first = output[i * Unit()];
            written += '#' == first ? '#' : (first ? static_cast<char>(first) : '.');
        }
        EXPECT_EQ(c.written, written) << c.pins;
        EXPECT_EQ(c.truncated, truncated) << c.pins;
    }
    bool truncated = false;
    // The stated room of 10 would hold all three characters, so the flag can only come from the
    // null output. This differs from the ANSI to wide conversion, where a null input leaves the
    // flag as it was.
    CInterfaceUtilities::CopySQLWCHARBufferToDriverManager(buffer, 3, nullptr, 10, false, truncated, true);
    EXPECT_TRUE(truncated) << "a null output only sets the flag";
}

INSTANTIATE_TEST_SUITE_P(DriverManagerEncodings, CInterfaceUtilitiesTest, ::testing::Values(ENC_UTF_16LE, ENC_UTF_32LE),
                         [](const ::testing::TestParamInfo<EncodingType>& in_info)
                         { return ENC_UTF_16LE == in_info.param ? std::string("UTF16") : std::string("UTF32"); });
} // namespace
