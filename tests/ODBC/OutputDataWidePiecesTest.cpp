// Text re-encoded into pieces of SQLGetData: UTF-8 values read as C WCHAR under both driver-manager encodings, as
// C CHAR of a multi-byte application encoding and as C BINARY, by a client that copies BufferLength less the
// terminator of every cut piece; a surrogate pair may be split between two pieces, and every call with room for one
// code unit moves on.
#include "ODBC/OutputDataMultipartConverterTestSupport.h"

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using namespace OutputDataMultipartConverterTestSupport;

namespace wide_pieces_test
{
/// The code points of valid UTF-8 text, decoded independently of the converters.
std::u32string CodePoints(const std::string& in_utf8)
{
    std::u32string points;
    for (std::size_t i = 0; i < in_utf8.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(in_utf8[i]);
        const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = bytes == 1 ? lead : lead & (0x7F >> bytes);
        for (std::size_t b = 1; b < bytes; ++b)
            point = point << 6 | (static_cast<unsigned char>(in_utf8[i + b]) & 0x3F);
        points.push_back(point);
        i += bytes;
    }
    return points;
}

/// The text in UTF-16LE (in_unit 2: pairs above U+FFFF) or UTF-32LE (in_unit 4), little-endian units.
std::string WideBytes(const std::string& in_utf8, std::size_t in_unit)
{
    std::string bytes;
    const auto put = [&](char32_t in_value)
    {
        for (std::size_t b = 0; b < in_unit; ++b)
            bytes.push_back(static_cast<char>(in_value >> (8 * b) & 0xFF));
    };
    for (const char32_t point : CodePoints(in_utf8))
    {
        if (2 == in_unit && point > 0xFFFF)
        {
            put(0xD800 + ((point - 0x10000) >> 10));
            put(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
        else
        {
            put(point);
        }
    }
    return bytes;
}

std::string Repeat(const std::string& in_text, std::size_t in_count)
{
    std::string text;
    for (std::size_t i = 0; i < in_count; ++i)
        text += in_text;
    return text;
}

const std::string SMILE = "\xF0\x9F\x99\x82"; // U+1F642, a surrogate pair in UTF-16
const std::string MIXED = "\xC3\x84\xC3\x96\xC3\xBC\xE2\x82\xAC\xE6\xBC\xA2\xE5\xAD\x97" + SMILE; // ÄÖü€漢字🙂

/// A converter's pieces of one value read by a client that keeps BufferLength less the terminator of a cut piece
/// and the reported length of the last one, checking each call; the bytes kept.
class PieceReader
{
public:
    PieceReader(OutputDataMultipartConverter& io_converter, SqlCTypeMetadataFactory& in_factory, std::int16_t in_cType,
                std::size_t in_unit, const std::string& in_expected, std::string in_where)
        : m_converter(io_converter), m_factory(in_factory), m_cType(in_cType), m_unit(in_unit), m_expected(in_expected),
          m_where(std::move(in_where))
    {
    }

    /// One call into a buffer of in_size bytes: a cut piece holds exactly what fits before the terminator (nothing
    /// when not even one code unit fits, which moves nothing on); the length is the bytes from the piece's start to
    /// the value's end; the piece is terminated and nothing is written past the buffer. False once a check failed.
    bool Call(std::size_t in_size)
    {
        GuardedBuffer buffer(m_factory, m_cType, in_size);
        long length = -777;
        m_output = m_converter.Convert(buffer.Target(), 1, &length, nullptr);
        ++m_calls;
        const std::string at = m_where + ", call " + std::to_string(m_calls) + " of " + std::to_string(in_size);
        const std::size_t left = m_expected.size() - m_delivered.size();
        EXPECT_TRUE(buffer.GuardsIntact()) << at;
        EXPECT_EQ(static_cast<long>(left), length) << at << ": the bytes from the piece's start on";
        const std::size_t fits = in_size >= 2 * m_unit ? (in_size / m_unit - 1) * m_unit : 0;
        std::size_t kept = left;
        if (CONVERTER_OUTPUT_MORE_DATA == m_output)
        {
            EXPECT_LT(fits, left) << at << ": a cut piece leaves data";
            kept = fits;
        }
        else
        {
            EXPECT_EQ(CONVERTER_OUTPUT_DONE, m_output) << at;
            EXPECT_LE(left + m_unit, in_size) << at << ": the last piece fits";
        }
        const std::string piece(reinterpret_cast<const char*>(buffer.Data()), std::min(kept, in_size));
        EXPECT_EQ(Hex(m_expected.substr(m_delivered.size(), kept)), Hex(piece)) << at;
        if (in_size >= m_unit)
        {
            EXPECT_EQ(std::string(m_unit, '\0'),
                      std::string(reinterpret_cast<const char*>(buffer.Data()) + kept, m_unit))
                << at << ": the terminator after the piece";
        }
        if (in_size < m_unit)
        {
            EXPECT_EQ(std::string(in_size, static_cast<char>(OutputDataMultipartConverterTestSupport::GUARD)),
                      std::string(reinterpret_cast<const char*>(buffer.Data()), in_size))
                << at << ": nothing written without room for the terminator";
        }
        m_delivered += piece;
        return !::testing::Test::HasFailure();
    }

    /// Calls of in_size bytes until the value ends, at most one more than its code units.
    void ReadToTheEnd(std::size_t in_size)
    {
        const std::size_t bound = m_calls + m_expected.size() / m_unit + 2;
        while (CONVERTER_OUTPUT_MORE_DATA == m_output && m_calls < bound && Call(in_size))
        {
        }
    }

    const std::string& Delivered() const { return m_delivered; }
    std::size_t Calls() const { return m_calls; }
    ConverterOutput Output() const { return m_output; }

    /// Upper-case hex of bytes, for readable failures.
    static std::string Hex(const std::string& in_bytes)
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

private:
    OutputDataMultipartConverter& m_converter;
    SqlCTypeMetadataFactory& m_factory;
    std::int16_t m_cType;
    std::size_t m_unit;
    const std::string& m_expected;
    std::string m_where;
    std::string m_delivered;
    std::size_t m_calls = 0;
    ConverterOutput m_output = CONVERTER_OUTPUT_MORE_DATA;
};

// UTF-8 text read as C WCHAR in pieces of one size, by a client that keeps BufferLength less the terminator of each
// cut piece: the pieces are the value exactly, each call moves on and reports the bytes from its piece's start to the
// value's end, and the value takes as many calls as its code units need at the units a piece holds. In UTF-16 a pair
// whose first half is the last unit that fits is split (the next piece opens with its second half); in UTF-32 a unit
// is a code point. The values put a pair at each unit position around the ends of small pieces, of 4,096-byte and
// 4,098-byte pieces (units 2,046 and 4,094, 2,047 and 4,095) and at the value's end, and a four-byte character
// across the source's 65,532-byte pieces; the source tells the rest or not. A bound cell (reading ahead) is cut where
// the first piece is and reports the whole length.
TEST_P(OutputDataMultipartConverterTest, WidePiecesReassembleAsClientsCopyThem)
{
    const std::size_t unit = ENC_UTF_16LE == GetParam() ? 2 : 4;
    const std::vector<std::size_t> small = {4, 5, 6, 7, 8, 9, 10, 12, 13};
    const std::vector<std::size_t> large = {4, 8, 4096, 4097, 4098};
    struct Case
    {
        std::string value; // UTF-8
        std::vector<std::size_t> sizes;
        std::string pins;
    };
    std::vector<Case> cases = {
        {"", small, "the empty value: one call"},
        {SMILE, small, "a pair alone"},
        {SMILE + SMILE + SMILE, small, "pairs only: one unit per call in 4 bytes"},
        {MIXED + MIXED, small, "two, three and four UTF-8 bytes"},
    };
    for (std::size_t p = 0; p <= 6; ++p)
    {
        cases.push_back({std::string(p, 'a') + SMILE + "bc", small, "a pair at unit " + std::to_string(p)});
        cases.push_back({std::string(p, 'a') + SMILE, small, "a pair ending the value at unit " + std::to_string(p)});
    }
    for (const std::size_t p : {2044, 2045, 2046, 2047, 2048, 4092, 4093, 4094, 4095, 4096, 4097})
        cases.push_back({std::string(p, 'a') + SMILE + std::string(10, 'b'), large,
                         "a pair at unit " + std::to_string(p) + " of long pieces"});
    cases.push_back({std::string(2046, 'a') + SMILE + std::string(10, 'b') + SMILE, large,
                     "a pair split by the first piece, another ending the value"});
    cases.push_back({std::string(4094, 'a') + SMILE, large, "a pair ending the value after two long pieces"});
    cases.push_back({Repeat(MIXED, 1000), {8, 4096, 4097, 4098}, "mixed widths across pieces"});
    cases.push_back({"a" + Repeat(SMILE, OVRIN_TEST_ASAN ? 17000 : 20000),
                     {OVRIN_TEST_ASAN ? std::size_t{4096} : std::size_t{4}, 4096, 4098},
                     "a four-byte character across the source's pieces"});
    for (const Case& c : cases)
    {
        const std::string expected = WideBytes(c.value, unit);
        for (const std::size_t size : c.sizes)
        {
            const std::size_t perPiece = size / unit - 1; // units a cut piece holds
            if (0 == perPiece)
                continue; // no room for a unit under UTF-32: WidePiecesOfChangingLengthsAndNoRoom
            for (const bool tellsLength : {true, false})
            {
                const std::string where =
                    c.pins + ", " + std::to_string(size) + "-byte pieces" + (tellsLength ? "" : ", the rest untold");
                ScriptedAdaptor* adaptor = nullptr;
                std::unique_ptr<OutputDataMultipartConverter> converter =
                    OverScript(c.value, tellsLength, adaptor, ENC_UTF_8);
                converter->InitializeStrategy(SQL_C_WCHAR);
                ASSERT_NE(nullptr, dynamic_cast<OutputDataWStreamStrategy*>(converter->GetStrategy())) << where;
                converter->StartNewValue();
                PieceReader reader(*converter, CFactory(), SQL_C_WCHAR, unit, expected, where);
                reader.ReadToTheEnd(size);
                ASSERT_EQ(CONVERTER_OUTPUT_DONE, reader.Output()) << where;
                ASSERT_EQ(PieceReader::Hex(expected), PieceReader::Hex(reader.Delivered())) << where;
                const std::size_t units = expected.size() / unit;
                ASSERT_EQ(std::max<std::size_t>((units + perPiece - 1) / perPiece, 1), reader.Calls()) << where;
            }
            if (expected.size() + unit <= size)
                continue;
            // The same value as a bound cell: the first piece's cut, the whole length.
            ScriptedAdaptor* adaptor = nullptr;
            std::unique_ptr<OutputDataMultipartConverter> bound = OverScript(c.value, false, adaptor, ENC_UTF_8, true);
            bound->InitializeStrategy(SQL_C_WCHAR);
            bound->StartNewValue();
            GuardedBuffer cell(CFactory(), SQL_C_WCHAR, size);
            long length = 0;
            ASSERT_EQ(CONVERTER_OUTPUT_MORE_DATA, bound->Convert(cell.Target(), 1, &length, nullptr)) << c.pins;
            EXPECT_EQ(static_cast<long>(expected.size()), length) << c.pins << ", bound in " << size;
            EXPECT_EQ(PieceReader::Hex(expected.substr(0, perPiece * unit) + std::string(unit, '\0')),
                      PieceReader::Hex(std::string(reinterpret_cast<const char*>(cell.Data()), (perPiece + 1) * unit)))
                << c.pins << ", bound in " << size;
            EXPECT_TRUE(cell.GuardsIntact()) << c.pins;
        }
    }
}

// Buffers that change from call to call: a piece that holds only the terminator (or not even that) moves nothing on
// and reports what remains, a split pair's second half waits for the next piece with room, and the value read again
// from its start forgets it.
TEST_P(OutputDataMultipartConverterTest, WidePiecesOfChangingLengthsAndNoRoom)
{
    const std::size_t unit = ENC_UTF_16LE == GetParam() ? 2 : 4;
    const std::string value = "a" + SMILE + "b" + MIXED + SMILE + SMILE + "c" + MIXED;
    const std::string expected = WideBytes(value, unit);
    ScriptedAdaptor* adaptor = nullptr;
    std::unique_ptr<OutputDataMultipartConverter> converter = OverScript(value, true, adaptor, ENC_UTF_8);
    converter->InitializeStrategy(SQL_C_WCHAR);
    converter->StartNewValue();
    {
        // The first piece ends inside the first pair in UTF-16; the value from its start then reads whole.
        PieceReader first(*converter, CFactory(), SQL_C_WCHAR, unit, expected, "first");
        ASSERT_TRUE(first.Call(3 * unit));
        converter->StartNewValue();
        PieceReader whole(*converter, CFactory(), SQL_C_WCHAR, unit, expected, "again");
        ASSERT_TRUE(whole.Call(expected.size() + unit));
        EXPECT_EQ(CONVERTER_OUTPUT_DONE, whole.Output());
    }
    for (const std::size_t start : {std::size_t{0}, std::size_t{1}, std::size_t{4}})
    {
        converter->StartNewValue();
        const std::size_t sizes[] = {0, 1, unit, unit + 1, 2 * unit, 2 * unit - 1, 3 * unit + 1, 2 * unit, unit, 0};
        PieceReader reader(*converter, CFactory(), SQL_C_WCHAR, unit, expected, "from size " + std::to_string(start));
        for (std::size_t call = start; CONVERTER_OUTPUT_MORE_DATA == reader.Output() && call < 1000; ++call)
            ASSERT_TRUE(reader.Call(sizes[call % std::size(sizes)]));
        EXPECT_EQ(PieceReader::Hex(expected), PieceReader::Hex(reader.Delivered()));
    }
}

// C CHAR of an application encoding that the text re-encodes into, with characters of more than one byte (Shift_JIS
// from UTF-8, UTF-8 from UTF-16LE): pieces of BufferLength less the terminator byte, a character split between
// pieces as the copied UTF-8 text is, so that a 2-byte buffer moves on a byte a call.
TEST_P(OutputDataMultipartConverterTest, AnsiPiecesOfMultiByteCharactersMoveOnByteByByte)
{
    struct Case
    {
        EncodingType application;
        EncodingType source;
        std::string value;    // in the source encoding
        std::string expected; // in the application encoding
        const char* pins;
    };
    const Case cases[] = {
        {ENC_SJIS, ENC_UTF_8,
         "a\xE3\x81\x82"
         "b\xE6\xBC\xA2\xE5\xAD\x97",
         "a\x82\xA0"
         "b\x8A\xBF\x8E\x9A",
         "Shift_JIS through ICU"},
        {ENC_UTF_8, ENC_UTF_16LE, std::string("a\0\xE9\0\xAC\x20\x3D\xD8\x42\xDE", 10), "a\xC3\xA9\xE2\x82\xAC" + SMILE,
         "UTF-8 from UTF-16 through the fast routines"},
    };
    for (const Case& c : cases)
    {
        DSIConn().SetProperty(Ovrin::DSI::DSI_CONN_APP_CHAR_ENCODING,
                              AutoPtr<AttributeData>(AttributeData::MakeNewInt16AttributeData(c.application)));
        for (const std::size_t size : {2, 3, 4, 6})
        {
            const std::string where = std::string(c.pins) + ", " + std::to_string(size) + "-byte pieces";
            ScriptedAdaptor* adaptor = nullptr;
            std::unique_ptr<OutputDataMultipartConverter> converter = OverScript(c.value, false, adaptor, c.source);
            converter->InitializeStrategy(SQL_C_CHAR);
            ASSERT_NE(nullptr, dynamic_cast<OutputDataWStreamStrategy*>(converter->GetStrategy())) << where;
            converter->StartNewValue();
            PieceReader reader(*converter, CFactory(), SQL_C_CHAR, 1, c.expected, where);
            reader.ReadToTheEnd(size);
            EXPECT_EQ(PieceReader::Hex(c.expected), PieceReader::Hex(reader.Delivered())) << where;
            EXPECT_EQ((c.expected.size() + size - 2) / (size - 1), reader.Calls()) << where;
        }
    }
}
} // namespace wide_pieces_test

namespace wide_pieces_test
{
// Text into C BINARY moves on a byte a call, re-encoded into the string data encoding (a surrogate pair's bytes split
// between calls) or as the source's bytes; each call reports the bytes from its piece's start on.
TEST_P(OutputDataMultipartConverterTest, BinaryPiecesOfTextMoveOnByteByByte)
{
    const std::string value = "a" + SMILE;
    for (const bool reEncoded : {true, false})
    {
        DSIConn().SetProperty(Ovrin::DSI::DSI_CONN_ENABLE_DEFAULT_ENCODING_FOR_BINARY_CONVERSION,
                              AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(reEncoded ? 1 : 0)));
        DSIConn().SetProperty(Ovrin::DSI::DSI_CONN_STRING_DATA_ENCODING,
                              AutoPtr<AttributeData>(AttributeData::MakeNewInt16AttributeData(ENC_UTF_16LE)));
        const std::string expected = reEncoded ? WideBytes(value, 2) : value;
        ScriptedAdaptor* adaptor = nullptr;
        std::unique_ptr<OutputDataMultipartConverter> converter = OverScript(value, true, adaptor, ENC_UTF_8);
        converter->InitializeStrategy(SQL_C_BINARY);
        ASSERT_EQ(reEncoded, nullptr != dynamic_cast<OutputDataWStreamStrategy*>(converter->GetStrategy()));
        converter->StartNewValue();
        std::string delivered;
        ConverterOutput output = CONVERTER_OUTPUT_MORE_DATA;
        for (std::size_t call = 0; CONVERTER_OUTPUT_MORE_DATA == output && call <= expected.size(); ++call)
        {
            GuardedBuffer buffer(CFactory(), SQL_C_BINARY, 1);
            long length = 0;
            output = converter->Convert(buffer.Target(), 1, &length, nullptr);
            EXPECT_EQ(static_cast<long>(expected.size() - delivered.size()), length) << reEncoded << " call " << call;
            EXPECT_TRUE(buffer.GuardsIntact()) << reEncoded;
            delivered += static_cast<char>(buffer.Data()[0]);
        }
        EXPECT_EQ(CONVERTER_OUTPUT_DONE, output) << reEncoded;
        EXPECT_EQ(PieceReader::Hex(expected), PieceReader::Hex(delivered)) << reEncoded;
    }
}
} // namespace wide_pieces_test
