// The DSI type utilities: hexadecimal text, and character values delivered piece by piece with and without a change
// of encoding; random pieces, and pieces from every offset, re-assemble to the whole conversion.
#include "DSI/DSITestSupport.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <random>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;

namespace
{
// Converts text into a data cell, whole or in pieces, and compares the cell's bytes with a slice
// of the expected encoding. A test gets its target from Cell, calls the conversion with a byte
// offset and a maximum size, and reads the result through Bytes. Encoded builds the expected text
// in one go, without the piecewise code under test. The fixture owns the metadata of the cells it
// hands out, so it stays alive while a test uses them.
class TypeUtilitiesTest : public OvrinTest::WithTypeUtilities
{
protected:
    /// A character cell whose encoding is the given one (VARCHAR in UTF-8, WVARCHAR in a wide encoding).
    AutoPtr<SqlData> Cell(EncodingType in_encoding)
    {
        // The factory takes a narrow and a wide encoding. For a UTF-8 cell the wide one is just a
        // valid filler, since the cell is then a VARCHAR.
        SqlTypeMetadataFactory factory(ENC_UTF_8, ENC_UTF_8 == in_encoding ? ENC_UTF_16LE : in_encoding);
        AutoPtr<SqlTypeMetadata> metadata =
            factory.CreateNewSqlTypeMetadata(ENC_UTF_8 == in_encoding ? SQL_VARCHAR : SQL_WVARCHAR);
        // Held by the fixture, which outlives the cells local to a test. After the move the local
        // pointer is no longer usable, hence back() in the next line.
        m_metadata.push_back(std::move(metadata));
        return m_dataFactory.CreateNewSqlData(*m_metadata.back());
    }

    static std::string Bytes(SqlData& in_cell)
    {
        // The length is passed explicitly because UTF-16 and UTF-32 text contains zero bytes: "a"
        // in UTF-16LE is 61 00.
        return std::string(reinterpret_cast<const char*>(in_cell.GetBuffer()), in_cell.GetLength());
    }

    /// The UTF-8 text in the encoding.
    static std::string Encoded(const std::string& in_utf8, EncodingType in_encoding)
    {
        const ovrin_wstring text = ovrin_wstring::CreateFromUTF8(in_utf8);
        if (ENC_UTF_16LE == in_encoding)
            return std::string(reinterpret_cast<const char*>(text.GetConstBuffer()), text.GetLengthInBytes());
        std::string bytes;
        // Takes four bytes per wchar_t in memory order, which gives UTF-32LE where wchar_t is a
        // 4-byte little-endian code point.
        for (const wchar_t unit : text.GetAsPlatformWString())
            bytes.append(reinterpret_cast<const char*>(&unit), 4);
        // An encoding other than the two wide ones gets the UTF-8 input back unchanged.
        return ENC_UTF_32LE == in_encoding ? bytes : in_utf8;
    }

    SqlDataFactory m_dataFactory;
    std::vector<AutoPtr<SqlTypeMetadata>> m_metadata;
};

TEST_F(TypeUtilitiesTest, ConvertsBetweenBinaryAndHexText)
{
    unsigned char bytes[2] = {};
    // The count is in digits, two per byte. Mixed case is accepted here, while the way back below
    // produces upper case.
    DSITypeUtilities::HexStringToBinary("0aFf", 4, bytes);
    EXPECT_EQ(0x0A, bytes[0]);
    EXPECT_EQ(0xFF, bytes[1]);
    // Four digits and a terminator, which the string comparison needs.
    char text[5] = {};
    DSITypeUtilities::BinaryToHexString(bytes, 2, text);
    EXPECT_STREQ("0AFF", text);
    try
    {
        DSITypeUtilities::HexStringToBinary("0G", 2, bytes);
        // Without this the test would pass silently if the bad digit were accepted.
        ADD_FAILURE() << "G was taken for a digit";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("DSIHexToBinaryConversionInvalidCharacterError",
                  e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
        ASSERT_EQ(1u, e.GetMessageParams().size());
        EXPECT_EQ("G", e.GetMessageParams()[0].GetAsUTF8());
    }
    // All three characters are valid digits, so it is the count that is refused.
    EXPECT_THROW(DSITypeUtilities::HexStringToBinary("abc", 3, bytes), std::runtime_error) << "an odd count";
}

TEST_F(TypeUtilitiesTest, DeliversPiecesOfTheSameEncodingOnCodeUnitBoundaries)
{
    const std::string value = Encoded("abcde", ENC_UTF_16LE); // 10 bytes
    AutoPtr<SqlData> cell = Cell(ENC_UTF_16LE);
    struct Case
    {
        std::uint64_t offset;
        long maxSize;
        std::size_t delivered;
        std::int64_t result;
        const char* pins;
    };
    // The result is the number of bytes left from the offset, however many are delivered: 10 - 3 =
    // 7. With offset 3 and maximum 4, one byte completes the unit at bytes 2 and 3, and the
    // remaining 3 bytes hold one more unit, so 1 + 2 = 3 are delivered.
    const Case cases[] = {
        {0, 5, 4, 10, "cut to a whole code unit; the whole length returned"},
        {3, 10, 7, 7, "the rest fits"},
        {3, 4, 3, 7, "the unit the offset falls in is completed first"},
        {1, 1, 1, 9, "not above the missing bytes: the maximum"},
        {0, -1, 10, 10, "all"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pins);
        EXPECT_EQ(c.result, DSITypeUtilities::OutputConvertedStringData(value.data(), value.size(), ENC_UTF_16LE, *cell,
                                                                        c.offset, c.maxSize));
        // The cell is reused across cases, so this also shows that each call replaces the earlier
        // content and length.
        EXPECT_EQ(value.substr(c.offset, c.delivered), Bytes(*cell));
    }
    const ovrin_wstring text(L"abcde");
    EXPECT_TRUE(DSITypeUtilities::OutputWVarCharStringData(text, cell.Get(), 0, 5)) << "the value was cut";
    EXPECT_FALSE(DSITypeUtilities::OutputWVarCharStringData(text, cell.Get(), 0, -1));
    // A maximum of -1 means no limit, but -2 is refused.
    EXPECT_THROW(DSITypeUtilities::OutputConvertedStringData(value.data(), value.size(), ENC_UTF_16LE, *cell, 0, -2),
                 std::runtime_error);
}

TEST_F(TypeUtilitiesTest, ConvertsWholeValuesAndNulls)
{
    AutoPtr<SqlData> cell = Cell(ENC_UTF_8);
    const std::string value = Encoded("aé", ENC_UTF_16LE);
    // The result counts target bytes: 4 bytes of UTF-16 become 1 + 2 = 3 in UTF-8.
    EXPECT_EQ(3, DSITypeUtilities::OutputConvertedStringData(value.data(), value.size(), ENC_UTF_16LE, *cell, 0, -1));
    EXPECT_EQ("aé", Bytes(*cell));

    const ovrin_wstring null;
    EXPECT_EQ(0, DSITypeUtilities::OutputWVarCharStringData(&null, *cell, 0, -1));
    // The cell held text until now, so the null value must have replaced it.
    EXPECT_TRUE(cell->IsNull());
    EXPECT_EQ(0, DSITypeUtilities::OutputWVarCharStringData(static_cast<const ovrin_wstring*>(nullptr), *cell, 0, -1));
    // The overloads taking a cell pointer return whether the value was cut, and a null value is
    // not.
    EXPECT_FALSE(DSITypeUtilities::OutputWVarCharStringData(&null, cell.Get(), 0, -1));
    EXPECT_FALSE(DSITypeUtilities::OutputWVarCharStringData(null, cell.Get(), 0, -1));
}

// The literal is split before "b" and "c" because a hexadecimal escape takes in every hex digit
// that follows it.
TEST_F(TypeUtilitiesTest, PiecesOfAConversionReassembleToTheWhole)
{
    // One- to four-byte UTF-8 sequences; surrogate pairs in UTF-16.
    const std::string text = "a\xC3\xA9"
                             "\xE2\x82\xAC"
                             "b\xF0\x9F\x98\x80"
                             "c\xE4\xB8\xAD\xF0\x90\x8D\x88 end";
    struct Pair
    {
        EncodingType source;
        EncodingType target;
    };
    // A fixed seed repeats the same piece sizes on each run, so a failure can be reproduced.
    std::mt19937 random(1234);
    for (const Pair& pair : {Pair{ENC_UTF_8, ENC_UTF_16LE}, Pair{ENC_UTF_16LE, ENC_UTF_32LE}})
    {
        SCOPED_TRACE(std::to_string(pair.source) + " to " + std::to_string(pair.target));
        const std::string source = Encoded(text, pair.source);
        const std::string whole = Encoded(text, pair.target);
        AutoPtr<SqlData> cell = Cell(pair.target);

        // Pieces of random size, each from where the last one ended.
        for (int round = 0; round < 20; ++round)
        {
            std::string assembled;
            std::int64_t result = DSITypeUtilities::SQL_NO_TOTAL_LENGTH;
            long maxSize = 0;
            // SQL_NO_TOTAL_LENGTH means that more follows. The bound of 200 pieces ends the loop
            // if a conversion never advances.
            for (int pieces = 0; DSITypeUtilities::SQL_NO_TOTAL_LENGTH == result && pieces < 200; ++pieces)
            {
                // The random limit is 1 to 9, but not below the one carried over from an empty
                // piece. If 2 bytes are too few for a code point, the next limits are at least 3,
                // then 4, so progress is certain.
                maxSize = std::max<long>(maxSize, 1 + static_cast<long>(random() % 9));
                // The offset counts bytes of the converted text, not of the source, and the whole
                // source is passed each time.
                result = DSITypeUtilities::OutputConvertedStringData(source.data(), source.size(), pair.source, *cell,
                                                                     assembled.size(), maxSize);
                assembled += Bytes(*cell);
                maxSize = cell->GetLength() ? 0 : maxSize + 1; // a piece too small for a code point asks for more
            }
            EXPECT_EQ(whole, assembled);
            EXPECT_EQ(static_cast<std::int64_t>(cell->GetLength()), result) << "the last piece reports its length";
        }

        // Pieces from every offset, code points straddling the offset included.
        for (std::size_t offset = 1; offset < whole.size(); ++offset)
        {
            const std::int64_t result = DSITypeUtilities::OutputConvertedStringData(source.data(), source.size(),
                                                                                    pair.source, *cell, offset, 6);
            const std::string piece = Bytes(*cell);
            // Where a piece ends is left open; what it holds must match the whole at that offset.
            EXPECT_EQ(whole.substr(offset, piece.size()), piece) << "offset " << offset;
            EXPECT_LE(piece.size(), 6u);
            // Bytes always remain inside this loop, so an empty piece is a failure.
            EXPECT_TRUE(piece.size() > 0 || 0 == whole.size() - offset) << "offset " << offset;
            // The length is known exactly when the piece reaches the end. In a 28-byte text,
            // offset 20 with at most 6 bytes stops by 26 and must report no total.
            EXPECT_EQ(offset + piece.size() == whole.size(), DSITypeUtilities::SQL_NO_TOTAL_LENGTH != result)
                << "offset " << offset;
        }
    }
}
} // namespace
