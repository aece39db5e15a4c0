// Character and wide-character columns delivered to C CHAR and C WCHAR: the choice of identity copy, optimised pair or
// general path, their cuts and terminators, and every source encoding against every target encoding with ICU as the
// oracle, swept over all buffer lengths with guard bytes (each case also through the bulk converter of its cell).
#include "Support/PlatformAbstraction/ICU/ICUUtils.h"
#include "TypedDataWrapper/ConversionFunctors/BinaryTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/Conversions/QelSqlToCConverter.h"

#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>
#include <unicode/ucnv.h>

#include <string>
#include <vector>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::Bytes;
using OvrinTest::CTarget;
using OvrinTest::Hex;

/// The UTF-16LE bytes of an ASCII text.
std::string Utf16(std::string_view in_ascii)
{
    std::string bytes;
    for (char c : in_ascii)
    {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

/// ICU's conversion of the bytes between two encodings (default callbacks).
std::string IcuConvert(std::string_view in_bytes, EncodingType in_from, EncodingType in_to)
{
    std::string out(in_bytes.size() * 4 + 16, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_convert(ICUUtils::GetEncoding(in_to), ICUUtils::GetEncoding(in_from), out.data(),
                     static_cast<int32_t>(out.size()), in_bytes.data(), static_cast<int32_t>(in_bytes.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

class CharacterToCharacterTest : public OvrinTest::SqlToCConversionTest
{
protected:
    /// The kind of converter the factory builds for the pair: "identity1/2/4", "optimised" or "general".
    std::string PathFor(EncodingType in_source, EncodingType in_target, short in_cType)
    {
        AutoPtr<SqlTypeMetadata> sourceType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_VARCHAR);
        sourceType->SetEncoding(in_source);
        AutoPtr<SqlData> source = m_dataFactory.CreateNewSqlData(*sourceType);
        SqlCData target(m_cFactory, in_cType);
        target.GetMetadata()->SetEncoding(in_target);
        AutoPtr<ISqlToCConverter> converter = m_factory.CreateNewSqlToCConverter(*source, target, &m_listener);
        return OvrinTest::CharacterPathOf<QelSqlToCConverter>(*converter);
    }
};

TEST_F(CharacterToCharacterTest, ChoiceOfPath)
{
    // clang-format off
    const struct
    {
        EncodingType source;
        EncodingType target;
        short cType;
        const char* path;
    } cases[] = {
        {ENC_UTF_8, ENC_UTF_8, SQL_C_CHAR, "identity1"},        // equal encodings
        {ENC_UTF_16LE, ENC_UTF_16LE, SQL_C_WCHAR, "identity2"}, // the terminator width follows the target
        {ENC_UTF_32LE, ENC_UTF_32LE, SQL_C_WCHAR, "identity4"},
        {ENC_CP1252, ENC_IBM_5348, SQL_C_CHAR, "identity1"},    // cp1252 and its alias, both ways
        {ENC_IBM_5348, ENC_CP1252, SQL_C_CHAR, "identity1"},
        {ENC_US_ASCII, ENC_LATIN1, SQL_C_CHAR, "identity1"},    // US-ASCII into an ASCII-compatible encoding
        {ENC_US_ASCII, ENC_UTF_8, SQL_C_CHAR, "identity1"},
        {ENC_US_ASCII, ENC_UTF_16LE, SQL_C_WCHAR, "general"},   // UTF-16 is not ASCII-compatible
        {ENC_LATIN1, ENC_US_ASCII, SQL_C_CHAR, "general"},      // the rule is one-sided
        {ENC_UTF_8, ENC_UTF_16LE, SQL_C_WCHAR, "optimised"},    // one of the thirty pairs
        {ENC_UTF_8, ENC_IBM_5348, SQL_C_CHAR, "optimised"},
        {ENC_IBM_5348, ENC_UTF_16BE, SQL_C_WCHAR, "optimised"},
        {ENC_CP1252, ENC_UTF_32LE, SQL_C_WCHAR, "general"},     // cp1252 has no UTF-32 pair
        {ENC_UTF_16LE, ENC_UTF_32LE, SQL_C_WCHAR, "general"},   // nor UTF-16 to UTF-32
        {ENC_UTF_16LE, ENC_UTF_16BE, SQL_C_WCHAR, "general"},
        {ENC_UTF_32LE, ENC_UTF_8, SQL_C_CHAR, "general"},       // UTF-32 sources have no pair
        {ENC_ISO_8859_2, ENC_UTF_8, SQL_C_CHAR, "general"},     // encodings outside the fast routines
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(c.path, PathFor(c.source, c.target, c.cType)) << c.source << " to " << c.target;
    for (const OptimizedEncodingPair& pair : OPTIMIZED_ENCODING_PAIRS)
    {
        const short cType = CharacterCodeUnitWidth(pair.target) > 1 ? SQL_C_WCHAR : SQL_C_CHAR;
        EXPECT_EQ("optimised", PathFor(pair.source, pair.target, cType)) << pair.source << " to " << pair.target;
    }
}

/// The cuts of each path at small buffers: what is written (hex, up to the bytes shown), the result and the length.
TEST_F(CharacterToCharacterTest, CutsAndTerminators)
{
    // clang-format off
    const struct
    {
        EncodingType source;
        EncodingType target;
        short cType;
        std::string value;
        long capacity;
        const char* written; // the first bytes of the buffer, hex
        const char* result;
        long length;
    } cases[] = {
        // Identity copy.
        {ENC_UTF_8, ENC_UTF_8, SQL_C_CHAR, "0123456789", 11, "3031323334353637383900", "", 10},                  // fits
        {ENC_UTF_8, ENC_UTF_8, SQL_C_CHAR, "0123456789", 10, "30313233343536373800", "01004", 10},        // C - 1 bytes
        {ENC_UTF_8, ENC_UTF_8, SQL_C_CHAR, "01234567\xC3\xA9", 10, "3031323334353637C300", "01004", 10},       // splits
        {ENC_UTF_16LE, ENC_UTF_16LE, SQL_C_WCHAR, Bytes("410042004300440045004600"), 10, "41004200430044000000",
         "01004", 12}, // 8 bytes and a 2-byte terminator
        {ENC_UTF_16LE, ENC_UTF_16LE, SQL_C_WCHAR, Bytes("410042004300440045004600"), 7, "410042000000AB", "01004",
         12}, // 4 bytes, the terminator at 4-5, byte 6 untouched
        {ENC_UTF_32LE, ENC_UTF_32LE, SQL_C_WCHAR, Bytes("410000004200000043000000"), 9, "4100000000000000AB", "01004",
         12}, // one unit and a 4-byte terminator
        {ENC_UTF_16LE, ENC_UTF_16LE, SQL_C_WCHAR, Bytes("4100420043"), 8, "41004200430000AB", "", 5},      // odd length
        {ENC_UTF_16LE, ENC_UTF_16LE, SQL_C_WCHAR, Bytes("41004200"), 1, "AB", "01004", 4},   // no room for a terminator
        {ENC_UTF_16LE, ENC_UTF_16LE, SQL_C_WCHAR, Bytes("41004200"), 0, "", "01004", 4},
        {ENC_CP1252, ENC_IBM_5348, SQL_C_CHAR, Bytes("80"), 2, "8000", "", 1},          // copied unchanged
        // Optimised pairs.
        {ENC_UTF_8, ENC_UTF_16LE, SQL_C_WCHAR, "abc", 8, "6100620063000000", "", 6},
        {ENC_UTF_8, ENC_UTF_16LE, SQL_C_WCHAR, "abc", 6, "610062000000", "01004", 6},   // the units before the terminator
        {ENC_UTF_8, ENC_UTF_16LE, SQL_C_WCHAR, "ab\xF0\x9F\x98\x80", 9, "610062003DD80000AB", "01004", 8}, // half a pair
        {ENC_UTF_8, ENC_UTF_16LE, SQL_C_WCHAR, "\xF0\x9F\x98\x80", 4, "3DD80000", "01004", 4}, // one unit: the first half
        {ENC_UTF_8, ENC_UTF_16BE, SQL_C_WCHAR, "\xF0\x9F\x98\x80", 5, "D83D0000AB", "01004", 4},
        {ENC_UTF_8, ENC_UTF_32LE, SQL_C_WCHAR, "\xF0\x9F\x98\x80", 7, "00000000ABABAB", "01004", 4}, // a UTF-32 unit is whole
        {ENC_UTF_16LE, ENC_UTF_8, SQL_C_CHAR, Bytes("4100E900"), 3, "41C300", "01004", 3},  // the first byte of a character
        {ENC_LATIN1, ENC_UTF_8, SQL_C_CHAR, Bytes("E9"), 2, "C300", "01004", 2},
        {ENC_UTF_8, ENC_LATIN1, SQL_C_CHAR, "\xC3\xA9", 1, "00", "01004", 1},
        {ENC_UTF_8, ENC_LATIN1, SQL_C_CHAR, "", 1, "00", "", 0},                  // an empty value: the terminator only
        {ENC_UTF_8, ENC_UTF_16LE, SQL_C_WCHAR, "", 1, "AB", "01004", 0},                // even empty, no room is a cut
        {ENC_UTF_8, ENC_LATIN1, SQL_C_CHAR, "\xE2\x82\xAC", 2, "1A00", "", 1},          // not in latin1: 0x1A
        {ENC_UTF_8, ENC_CP1252, SQL_C_CHAR, "\xE2\x82\xAC", 2, "8000", "", 1},          // the euro sign of cp1252
        {ENC_UTF_8, ENC_IBM_5348, SQL_C_CHAR, "\xE2\x82\xAC", 2, "8000", "", 1},
        {ENC_UTF_8, ENC_UTF_16LE, SQL_C_WCHAR, "\xFF", 4, "FDFF0000", "", 2},           // ill-formed: U+FFFD
        {ENC_CP1252, ENC_UTF_8, SQL_C_CHAR, Bytes("80"), 4, "E282AC00", "", 3},
        {ENC_CP1252, ENC_UTF_8, SQL_C_CHAR, Bytes("81"), 3, "C28100", "", 2},           // undefined: the C1 control
        {ENC_IBM_5348, ENC_UTF_8, SQL_C_CHAR, Bytes("80"), 4, "E282AC00", "", 3},
        {ENC_IBM_5348, ENC_UTF_8, SQL_C_CHAR, Bytes("81"), 3, "C28100", "", 2},
        {ENC_UTF_16BE, ENC_LATIN1, SQL_C_CHAR, Bytes("0041"), 2, "4100", "", 1},
        {ENC_LATIN1, ENC_UTF_32BE, SQL_C_WCHAR, Bytes("E9"), 8, "000000E900000000", "", 4},
        // General path.
        {ENC_UTF_16LE, ENC_UTF_32LE, SQL_C_WCHAR, Utf16("ab"), 12, "610000006200000000000000", "", 8},
        {ENC_UTF_16LE, ENC_UTF_32LE, SQL_C_WCHAR, Utf16("ab"), 11, "6100000000000000ABABAB", "01004", 8},
        {ENC_UTF_16LE, ENC_UTF_32LE, SQL_C_WCHAR, Utf16("ab"), 3, "ABABAB", "01004", 8},
        {ENC_UTF_32LE, ENC_UTF_8, SQL_C_CHAR, Bytes("00F60100"), 4, "F09F9800", "01004", 4},       // 3 of its 4 bytes
        {ENC_UTF_32LE, ENC_UTF_16LE, SQL_C_WCHAR, Bytes("00F60100"), 5, "3DD80000AB", "01004", 4}, // half a pair
        {ENC_UTF_32LE, ENC_UTF_16LE, SQL_C_WCHAR, Bytes("00F60100"), 3, "0000AB", "01004", 4},  // the terminator alone
        {ENC_LATIN1, ENC_US_ASCII, SQL_C_CHAR, Bytes("41E9"), 3, "411A00", "", 2},      // ICU's substitute
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const OvrinTest::ConversionOutcome outcome =
            Convert(SQL_VARCHAR, c.value, c.cType, CTarget{.capacity = c.capacity, .encoding = c.target}, c.source);
        const std::string written = std::string(c.written);
        EXPECT_EQ(written, Hex(outcome.buffer).substr(0, written.size()))
            << c.source << " to " << c.target << " '" << Hex(c.value.data(), c.value.size()) << "' in " << c.capacity;
        EXPECT_EQ(c.result, outcome.result) << c.source << " to " << c.target << " in " << c.capacity;
        EXPECT_EQ(c.length, outcome.length) << c.source << " to " << c.target << " in " << c.capacity;
    }
}

TEST_F(CharacterToCharacterTest, NullTargetReportsOnlyTheLength)
{
    // clang-format off
    const struct
    {
        EncodingType source;
        EncodingType target;
        short cType;
        std::string value;
        long length;
    } cases[] = {
        {ENC_UTF_8, ENC_UTF_8, SQL_C_CHAR, "abc", 3},                             // identity
        {ENC_UTF_8, ENC_UTF_16LE, SQL_C_WCHAR, "a\xE2\x82\xAC", 4},               // optimised
        {ENC_UTF_16LE, ENC_UTF_32LE, SQL_C_WCHAR, Utf16("abc"), 12},              // general
        {ENC_LATIN1, ENC_UTF_8, SQL_C_CHAR, std::string(100000, '\xE9'), 200000}, // counted through the stack buffer
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const OvrinTest::ConversionOutcome outcome = Convert(
            SQL_WVARCHAR, c.value, c.cType, CTarget{.capacity = 0, .encoding = c.target, .buffer = false}, c.source);
        EXPECT_EQ("", outcome.result) << c.source << " to " << c.target;
        EXPECT_EQ(c.length, outcome.length) << c.source << " to " << c.target;
    }
}

TEST_F(CharacterToCharacterTest, LongValuesReportTheirFullLength)
{
    // 100,000 latin1 bytes of U+00E9 into 10 bytes of UTF-8: nine bytes (a character's first byte last) and the
    // terminator.
    OvrinTest::ConversionOutcome outcome = Convert(SQL_VARCHAR, std::string(100000, '\xE9'), SQL_C_CHAR,
                                                   CTarget{.capacity = 10, .encoding = ENC_UTF_8}, ENC_LATIN1);
    EXPECT_EQ("C3A9C3A9C3A9C3A9C300", Hex(outcome.buffer));
    EXPECT_EQ("01004", outcome.result);
    EXPECT_EQ(200000, outcome.length);

    // The general path counts the rest in windows that a character may end across: 3,000 characters of four bytes
    // each from UTF-32 into a 10-byte UTF-8 buffer.
    std::string emoji;
    for (int i = 0; i < 3000; ++i)
        emoji += Bytes("00F60100");
    outcome = Convert(SQL_WVARCHAR, emoji, SQL_C_CHAR, CTarget{.capacity = 10, .encoding = ENC_UTF_8}, ENC_UTF_32LE);
    EXPECT_EQ("F09F9880F09F9880F000", Hex(outcome.buffer));
    EXPECT_EQ(12000, outcome.length);
}

TEST_F(CharacterToCharacterTest, OddUtf16SourceOnTheFastPathIsAnAssertion)
{
    for (EncodingType source : {ENC_UTF_16LE, ENC_UTF_16BE})
    {
        const OvrinTest::ThrownError error = OvrinTest::Thrown(
            [&] {
                Convert(SQL_WVARCHAR, Bytes("4100420043"), SQL_C_CHAR, CTarget{.capacity = 8, .encoding = ENC_UTF_8},
                        source);
            });
        EXPECT_EQ("runtime_error", error.type) << source;
        EXPECT_NE(std::string::npos, error.key.find("returned unexpected result -2")) << source << ": " << error.key;
    }
}

/// A holder of an empty value may hand out no bytes at all: every path writes just the terminator.
TEST_F(CharacterToCharacterTest, EmptyValueWithoutBytes)
{
    static const void* volatile s_noBytes = nullptr; // not a constant: the compiler sees no null argument
    const void* const none = s_noBytes;
    OvrinTest::LastResultListener listener;
    unsigned char buffer[4] = {0xAB, 0xAB, 0xAB, 0xAB};
    long length = 4;
    CharToCharIdentEncCvtFunctor<2>(4)(none, 0, buffer, length, listener);
    EXPECT_EQ("0000ABAB", Hex(buffer, 4));
    EXPECT_EQ(0, length);
    length = 4;
    OptimizedSqlToCEncodingConverter<ENC_UTF_8, ENC_UTF_32LE>()(none, 0, buffer, length, listener);
    EXPECT_EQ("00000000", Hex(buffer, 4));
    EXPECT_EQ(0, length);
    length = 4;
    BinaryTypesConversion::CopyBytes(none, 0, buffer, length, 4, listener);
    EXPECT_EQ(0, length);
    EXPECT_EQ(0, listener.count);
}

TEST_F(CharacterToCharacterTest, GeneralPathReusesItsStreamConverter)
{
    AutoPtr<SqlTypeMetadata> sourceType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_WVARCHAR);
    AutoPtr<SqlData> source = m_dataFactory.CreateNewSqlData(*sourceType);
    SqlCData target(m_cFactory, SQL_C_WCHAR);
    target.GetMetadata()->SetEncoding(ENC_UTF_32LE);
    target.GetMetadata()->SetOctetLength(64);
    unsigned char buffer[64];
    target.SetBuffer(buffer);
    AutoPtr<ISqlToCConverter> converter = m_factory.CreateNewSqlToCConverter(*source, target, &m_listener);
    auto& functor = dynamic_cast<QelSqlToCConverter<CharToFromWCharCvtFunctor>&>(*converter).GetFunctor();
    EXPECT_TRUE(functor.converter.IsNull()); // made at the first conversion
    const std::string values[] = {Utf16("first"), Utf16("second value")};
    const IWStreamConverter* made = nullptr;
    for (const std::string& value : values)
    {
        source->SetLength(static_cast<unsigned int>(value.size()));
        std::memcpy(source->GetBuffer(), value.data(), value.size());
        AutoPtr<ConversionResult> result(converter->Convert(*source, target));
        EXPECT_EQ(nullptr, result.Get());
        EXPECT_EQ(static_cast<long>(value.size() * 2), target.GetLength());
        EXPECT_EQ(IcuConvert(value, ENC_UTF_16LE, ENC_UTF_32LE), std::string(buffer, buffer + target.GetLength()));
        if (!made)
            made = functor.converter.Get();
        EXPECT_EQ(made, functor.converter.Get());
    }
}

/// Every source encoding to every target encoding of C CHAR and C WCHAR through the factory, against ICU, at every
/// buffer length from 0 to the whole value and its terminator: the reported length is the whole value, the buffer
/// holds the whole code units that fit before the terminator (a character may be cut, as the identity path cuts it)
/// and the terminator, nothing is written past the buffer.
TEST_F(CharacterToCharacterTest, EveryEncodingPairAgainstIcu)
{
    // Characters of one to four UTF-8 bytes; € and — are not in latin1 (ICU and the fast routines both give 0x1A).
    const std::string text = "Gr\xC3\xBC\xC3\x9F"
                             "e, \xE2\x82\xAC"
                             "100 \xE2\x80\x94 na\xC3\xAFve \xF0\x9F\x98\x80!";
    const std::string latinText = "Gr\xC3\xBC\xC3\x9F"
                                  "e na\xC3\xAFve \xC3\xA9t\xC3\xA9";
    const EncodingType sources[] = {ENC_UTF_8,    ENC_LATIN1,   ENC_CP1252,  ENC_IBM_5348,
                                    ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE};
    const struct
    {
        short cType;
        EncodingType encoding;
    } targets[] = {{SQL_C_CHAR, ENC_UTF_8},     {SQL_C_CHAR, ENC_LATIN1},    {SQL_C_CHAR, ENC_CP1252},
                   {SQL_C_CHAR, ENC_IBM_5348},  {SQL_C_WCHAR, ENC_UTF_16LE}, {SQL_C_WCHAR, ENC_UTF_16BE},
                   {SQL_C_WCHAR, ENC_UTF_32LE}, {SQL_C_WCHAR, ENC_UTF_32BE}};
    for (EncodingType sourceEncoding : sources)
    {
        // A source that cannot hold every character gets the text it can hold.
        const bool narrowSource =
            ENC_LATIN1 == sourceEncoding || ENC_CP1252 == sourceEncoding || ENC_IBM_5348 == sourceEncoding;
        const std::string utf8 = narrowSource ? latinText : text;
        const std::string value = IcuConvert(utf8, ENC_UTF_8, sourceEncoding);
        const short sqlType = CharacterCodeUnitWidth(sourceEncoding) > 1 ? SQL_WVARCHAR : SQL_VARCHAR;
        for (const auto& target : targets)
        {
            const std::string expected = IcuConvert(value, sourceEncoding, target.encoding);
            // A cut falls after the last code unit that fits before the terminator, on every path.
            const int unit = CharacterCodeUnitWidth(target.encoding);
            for (long capacity = 0; capacity <= static_cast<long>(expected.size()) + unit; ++capacity)
            {
                const OvrinTest::ConversionOutcome outcome =
                    Convert(sqlType, value, target.cType, CTarget{.capacity = capacity, .encoding = target.encoding},
                            sourceEncoding);
                const std::string where = std::to_string(sourceEncoding) + " to " + std::to_string(target.encoding) +
                                          " in " + std::to_string(capacity);
                ASSERT_EQ(static_cast<long>(expected.size()), outcome.length) << where;
                const bool fits = capacity >= static_cast<long>(expected.size()) + unit;
                ASSERT_EQ(fits ? "" : "01004", outcome.result) << where;
                if (capacity < unit)
                {
                    ASSERT_EQ(std::string(static_cast<std::size_t>(capacity), '\xAB'), outcome.Text()) << where;
                    continue;
                }
                const std::size_t kept =
                    std::min(expected.size(), static_cast<std::size_t>(capacity / unit - 1) * unit);
                ASSERT_EQ(Hex(expected.data(), kept) + std::string(2 * unit, '0'),
                          Hex(outcome.buffer).substr(0, 2 * (kept + unit)))
                    << where;
            }
        }
    }
}
} // namespace
