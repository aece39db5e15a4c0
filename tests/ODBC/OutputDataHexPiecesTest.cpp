// Binary values delivered as hexadecimal text in pieces: every buffer length against every value length, as a
// client that copies BufferLength less the terminator reassembles them, and buffers changing between calls.
#include "ODBC/OutputDataMultipartConverterTestSupport.h"

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using namespace OutputDataMultipartConverterTestSupport;

namespace hex_pieces_test
{
/// The upper-case hexadecimal text of bytes, written independently of the converters.
std::string HexText(const std::string& in_bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const unsigned char byte : in_bytes)
    {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

/// The first in_units code units of a buffer as narrow text: each unit's low byte (little-endian encodings), the
/// others zero; "?" in place of a unit that is not so.
std::string UnitsAsText(const unsigned char* in_data, std::size_t in_units, std::size_t in_unit)
{
    std::string text;
    for (std::size_t i = 0; i < in_units; ++i)
    {
        char c = static_cast<char>(in_data[i * in_unit]);
        for (std::size_t b = 1; b < in_unit; ++b)
        {
            if (0 != in_data[i * in_unit + b])
                c = '?';
        }
        text += c;
    }
    return text;
}

// Binary values read as hexadecimal text in pieces, by a client that keeps BufferLength less the terminator of each
// truncated piece (or the reported length when shorter) and the reported length of the last one: for every buffer
// length, odd or even, the pieces give exactly the value's digits, a piece may end between a byte's two digits,
// each call reports the digits (times the code unit) from its piece's start to the value's end (or SQL_NO_TOTAL
// when the source cannot tell them), every piece is terminated and nothing is written past the buffer. A buffer
// without room for one digit makes no progress; the next call with room goes on where the last one stopped.
TEST_P(OutputDataMultipartConverterTest, HexPiecesReassembleAsClientsCopyThem)
{
    const std::size_t wideUnit = ENC_UTF_16LE == GetParam() ? 2 : 4;
    // Buffer lengths in bytes: room for no digit (1, and below two code units for WCHAR), a digit alone, odd and
    // even counts of digits, the 255 and 256 of clients' usual pieces.
    const std::size_t bufferLengths[] = {1, 2, 3, 4, 5, 7, 8, 255, 256, 257};
    // Value lengths: empty, one byte, 127 and 128 bytes (either side of a 256-byte piece), and a long value (a tenth
    // as long under AddressSanitizer, where its one-digit pieces would take most of the program's time).
    const std::size_t valueLengths[] = {0, 1, 127, 128, OVRIN_TEST_ASAN ? 10000 : 100000};
    for (const std::int16_t cType : {std::int16_t{SQL_C_CHAR}, std::int16_t{SQL_C_WCHAR}})
    {
        const std::size_t unit = SQL_C_WCHAR == cType ? wideUnit : 1;
        for (const std::size_t bufferLength : bufferLengths)
        {
            const std::size_t room = bufferLength >= unit ? bufferLength / unit - 1 : 0; // digits a piece holds
            for (const std::size_t valueLength : valueLengths)
            {
                for (const bool tellsLength : {true, false})
                {
                    std::string value;
                    for (std::size_t i = 0; i < valueLength; ++i)
                        value += static_cast<char>((i * 37 + 11) & 0xFF); // every digit in either place
                    const std::string expected = HexText(value);
                    const std::string where = std::string(SQL_C_CHAR == cType ? "CHAR" : "WCHAR") + " buffer " +
                                              std::to_string(bufferLength) + ", " + std::to_string(valueLength) +
                                              " bytes" + (tellsLength ? "" : ", the rest untold");
                    ScriptedAdaptor* adaptor = nullptr;
                    std::unique_ptr<OutputDataMultipartConverter> converter =
                        OverBinaryScript(value, tellsLength, adaptor);
                    converter->InitializeStrategy(cType);
                    ASSERT_NE(nullptr, dynamic_cast<OutputDataAnsiBinaryStrategy*>(converter->GetStrategy())) << where;
                    converter->StartNewValue();
                    GuardedBuffer given(CFactory(), cType, bufferLength);
                    GuardedBuffer roomy(CFactory(), cType, 256);
                    std::string delivered;
                    std::size_t calls = 0;
                    ConverterOutput output = CONVERTER_OUTPUT_MORE_DATA;
                    while (CONVERTER_OUTPUT_MORE_DATA == output && calls <= expected.size() + 2)
                    {
                        // No room for a digit: two calls that deliver nothing, then the rest in 256-byte pieces.
                        GuardedBuffer& buffer = 0 == room && calls >= 2 ? roomy : given;
                        const std::size_t size = &buffer == &roomy ? 256 : bufferLength;
                        const std::size_t fits = size >= unit ? size / unit - 1 : 0;
                        long length = -777;
                        output = converter->Convert(buffer.Target(), 1, &length, nullptr);
                        ++calls;
                        const std::string at = where + ", call " + std::to_string(calls);
                        ASSERT_TRUE(buffer.GuardsIntact()) << at;
                        const std::size_t left = expected.size() - delivered.size();
                        if (SQL_NO_TOTAL != length || tellsLength || CONVERTER_OUTPUT_DONE == output)
                        {
                            ASSERT_EQ(static_cast<long>(left * unit), length) << at << ": the digits from here on";
                        }
                        std::size_t kept = left;
                        if (CONVERTER_OUTPUT_MORE_DATA == output)
                        {
                            ASSERT_LT(fits, left) << at << ": a cut piece leaves digits";
                            kept = fits;
                        }
                        const std::string piece = UnitsAsText(buffer.Data(), kept, unit);
                        ASSERT_EQ(expected.substr(delivered.size(), kept), piece) << at;
                        delivered += piece;
                        if (size >= unit)
                        {
                            ASSERT_EQ(std::string(unit, '\0'),
                                      std::string(reinterpret_cast<const char*>(buffer.Data()) + kept * unit, unit))
                                << at << ": the terminator after the piece";
                        }
                    }
                    EXPECT_EQ(CONVERTER_OUTPUT_DONE, output) << where;
                    EXPECT_EQ(expected, delivered) << where;
                    const std::size_t perPiece = 0 == room ? (256 / unit - 1) : room;
                    const std::size_t pieces = (expected.size() + perPiece - 1) / perPiece;
                    EXPECT_EQ(std::max<std::size_t>(pieces, 1) + (0 == room && !expected.empty() ? 2 : 0), calls)
                        << where;
                }
            }
        }
    }
}

// A piece may change its buffer length from call to call; a value read again from its start forgets a byte whose
// second digit was still to come; a bound cell cut after a byte's first digit reports the whole length.
TEST_P(OutputDataMultipartConverterTest, HexPiecesOfChangingLengthsAndANewValue)
{
    const std::size_t unit = ENC_UTF_16LE == GetParam() ? 2 : 4;
    std::string value;
    for (int i = 0; i < 1000; ++i)
        value += static_cast<char>(i * 7 + 3);
    const std::string expected = HexText(value);
    for (const std::int16_t cType : {std::int16_t{SQL_C_CHAR}, std::int16_t{SQL_C_WCHAR}})
    {
        const std::size_t u = SQL_C_WCHAR == cType ? unit : 1;
        ScriptedAdaptor* adaptor = nullptr;
        std::unique_ptr<OutputDataMultipartConverter> converter = OverBinaryScript(value, true, adaptor);
        converter->InitializeStrategy(cType);
        converter->StartNewValue();
        // The first piece ends after the first digit of a byte; the same value from its start then reads whole.
        GuardedBuffer small(CFactory(), cType, 4 * u);
        long length = 0;
        ASSERT_EQ(CONVERTER_OUTPUT_MORE_DATA, converter->Convert(small.Target(), 1, &length, nullptr)) << cType;
        EXPECT_EQ(expected.substr(0, 3), UnitsAsText(small.Data(), 3, u)) << cType;
        converter->StartNewValue();
        GuardedBuffer whole(CFactory(), cType, (expected.size() + 1) * u);
        ASSERT_EQ(CONVERTER_OUTPUT_DONE, converter->Convert(whole.Target(), 1, &length, nullptr)) << cType;
        EXPECT_EQ(static_cast<long>(expected.size() * u), length) << cType;
        EXPECT_EQ(expected, UnitsAsText(whole.Data(), expected.size(), u)) << cType;

        converter->StartNewValue();
        const std::size_t sizes[] = {2, 257, 3, 1, 8, 255, 4, 5, 256}; // bytes, in turn
        std::string delivered;
        ConverterOutput output = CONVERTER_OUTPUT_MORE_DATA;
        for (std::size_t call = 0; CONVERTER_OUTPUT_MORE_DATA == output && call < 10000; ++call)
        {
            const std::size_t size = sizes[call % std::size(sizes)] * u;
            GuardedBuffer buffer(CFactory(), cType, size);
            output = converter->Convert(buffer.Target(), 1, &length, nullptr);
            ASSERT_TRUE(buffer.GuardsIntact()) << cType << " call " << call;
            ASSERT_EQ(static_cast<long>((expected.size() - delivered.size()) * u), length) << cType << " call " << call;
            const std::size_t kept =
                CONVERTER_OUTPUT_DONE == output ? expected.size() - delivered.size() : size / u - 1;
            delivered += UnitsAsText(buffer.Data(), kept, u);
        }
        EXPECT_EQ(expected, delivered) << cType;

        // A bound cell whose source cannot tell the rest is measured to its end, the byte begun included.
        ScriptedAdaptor* untold = nullptr;
        std::unique_ptr<OutputDataMultipartConverter> bound = OverBinaryScript(value, false, untold);
        bound->InitializeStrategy(cType);
        bound->GetStrategy()->SetComputeLength(true);
        bound->StartNewValue();
        GuardedBuffer cell(CFactory(), cType, 8 * u);
        ASSERT_EQ(CONVERTER_OUTPUT_MORE_DATA, bound->Convert(cell.Target(), 1, &length, nullptr)) << cType;
        EXPECT_EQ(static_cast<long>(expected.size() * u), length) << cType;
        EXPECT_EQ(expected.substr(0, 7), UnitsAsText(cell.Data(), 7, u)) << cType;
        EXPECT_TRUE(cell.GuardsIntact()) << cType;
    }
}
} // namespace hex_pieces_test
