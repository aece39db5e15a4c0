// The bulk converters into C CHAR and C WCHAR: the choice each character row makes once per binding (identity copy,
// optimised pair, general path) under both driver-manager encodings, what each capacity rule reads, the edges of the
// identity copy, negative octet lengths and the general path's one stream converter.
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkCharacterConverters.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"

#include "BulkSegmentRunner.h"
#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::BulkRow;
using OvrinTest::BulkRowOutcome;
using OvrinTest::Bytes;
using OvrinTest::CTarget;
using OvrinTest::Hex;

/// The bulk converter over a functor, as a template of one parameter.
template <typename F> using BulkConverter = SqlToCBulkConverter<F>;

/// The six character rows, as their ODBC codes.
constexpr short CHARACTER_ROWS[] = {SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR, SQL_WCHAR, SQL_WVARCHAR, SQL_WLONGVARCHAR};

class CharacterBulkTest : public OvrinTest::SqlToCConversionTest
{
protected:
    /// The descriptions of a column of in_sqlType in in_source and a binding of in_cType (in in_target unless
    /// ENC_INVALID: the C type's default) of in_octetLength bytes.
    struct Binding
    {
        AutoPtr<SqlTypeMetadata> source;
        AutoPtr<SqlCTypeMetadata> target;
    };
    Binding Bind(short in_sqlType, EncodingType in_source, short in_cType, EncodingType in_target,
                 long in_octetLength = 64)
    {
        Binding binding{m_sqlFactory.CreateNewSqlTypeMetadata(in_sqlType),
                        m_cFactory.CreateNewSqlCTypeMetadata(in_cType)};
        binding.source->SetEncoding(in_source);
        if (ENC_INVALID != in_target)
            binding.target->SetEncoding(in_target);
        binding.target->SetOctetLength(in_octetLength);
        return binding;
    }

    /// The kind of a bulk converter: "identity1/2/4", "optimised", "general".
    static std::string KindOf(ISqlToCBulkConverter& in_converter)
    {
        return OvrinTest::CharacterPathOf<BulkConverter>(in_converter);
    }
};

// The choice of every character row, for the edge lists of the character cells: the same on all six rows, and for
// C WCHAR left at its default (the driver manager's encoding) under UTF-16LE and UTF-32LE.
TEST_F(CharacterBulkTest, ChoiceOnEveryCharacterRow)
{
    // clang-format off
    const struct
    {
        EncodingType source;
        EncodingType target;
        const char* kind;
    } cases[] = {
        {ENC_UTF_8, ENC_UTF_8, "identity1"},         // equal encodings
        {ENC_UTF_16LE, ENC_UTF_16LE, "identity2"},   // the code unit follows the target
        {ENC_UTF_16BE, ENC_UTF_16BE, "identity2"},
        {ENC_UTF_32BE, ENC_UTF_32BE, "identity4"},
        {ENC_LATIN1, ENC_LATIN1, "identity1"},
        {ENC_CP1252, ENC_IBM_5348, "identity1"},     // cp1252 and ibm-5348 either way
        {ENC_IBM_5348, ENC_CP1252, "identity1"},
        {ENC_US_ASCII, ENC_UTF_8, "identity1"},      // US-ASCII into ASCII-compatible targets
        {ENC_US_ASCII, ENC_LATIN1, "identity1"},
        {ENC_US_ASCII, ENC_CP1252, "identity1"},
        {ENC_US_ASCII, ENC_CESU_8, "identity1"},
        {ENC_US_ASCII, ENC_IBM_1253, "identity1"},   // ibm-1253 is marked
        {ENC_US_ASCII, ENC_CP1253, "general"},       // cp1253 is not
        {ENC_US_ASCII, ENC_UTF_16LE, "general"},     // UTF-16 is not, and US-ASCII has no pair
        {ENC_US_ASCII, static_cast<EncodingType>(141), "general"}, // beyond the table: no ASCII rule
        {ENC_UTF_8, ENC_US_ASCII, "general"},        // the ASCII rule is one-sided
        {ENC_UTF_8, ENC_UTF_16LE, "optimised"},
        {ENC_UTF_8, ENC_UTF_32LE, "optimised"},
        {ENC_UTF_16LE, ENC_UTF_8, "optimised"},
        {ENC_LATIN1, ENC_UTF_32BE, "optimised"},
        {ENC_IBM_5348, ENC_LATIN1, "optimised"},
        {ENC_UTF_16LE, ENC_UTF_16BE, "general"},     // no pair between the UTF-16 orders
        {ENC_UTF_16BE, ENC_UTF_16LE, "general"},
        {ENC_UTF_16LE, ENC_UTF_32LE, "general"},
        {ENC_UTF_32LE, ENC_UTF_8, "general"},        // no pair from UTF-32
        {ENC_CP1252, ENC_UTF_32LE, "general"},
    };
    // clang-format on
    for (short sqlType : CHARACTER_ROWS)
    {
        for (const auto& c : cases)
        {
            const short cType = CharacterCodeUnitWidth(c.target) > 1 ? SQL_C_WCHAR : SQL_C_CHAR;
            const Binding binding = Bind(sqlType, c.source, cType, c.target);
            AutoPtr<ISqlToCBulkConverter> converter =
                MakeCharacterToCharacterBulkConverter(*binding.source, *binding.target);
            EXPECT_EQ(c.kind, KindOf(*converter)) << sqlType << ": " << c.source << " to " << c.target;
            EXPECT_TRUE(converter->UsesODBCConventionsForOutputLengths());
        }
        for (const OptimizedEncodingPair& pair : OPTIMIZED_ENCODING_PAIRS)
        {
            const Binding binding = Bind(sqlType, pair.source, SQL_C_CHAR, pair.target);
            EXPECT_EQ("optimised", KindOf(*MakeCharacterToCharacterBulkConverter(*binding.source, *binding.target)))
                << pair.source << " to " << pair.target;
        }
        for (EncodingType driverManager : {ENC_UTF_16LE, ENC_UTF_32LE})
        {
            SetDriverManagerEncoding(driverManager);
            const Binding fromUtf8 = Bind(sqlType, ENC_UTF_8, SQL_C_WCHAR, ENC_INVALID);
            EXPECT_EQ(driverManager, fromUtf8.target->GetEncoding());
            EXPECT_EQ("optimised", KindOf(*MakeCharacterToCharacterBulkConverter(*fromUtf8.source, *fromUtf8.target)));
            const Binding same = Bind(sqlType, driverManager, SQL_C_WCHAR, ENC_INVALID);
            EXPECT_EQ(ENC_UTF_16LE == driverManager ? "identity2" : "identity4",
                      KindOf(*MakeCharacterToCharacterBulkConverter(*same.source, *same.target)));
        }
    }
}

// The identity copy tests the octet length it captured; the optimised and general converters the length the loop
// presets from the buffer length of Convert. A binding of 4 bytes converted with a buffer length of 64 tells them
// apart.
TEST_F(CharacterBulkTest, WhichCapacityEachConverterReads)
{
    const struct
    {
        EncodingType source;
        EncodingType target;
        std::string value;
        const char* bytes; // the first bytes written, hex
        long length;
        const char* posts;
    } cases[] = {
        {ENC_UTF_8, ENC_UTF_8, "abcdef", "61626300", 6, "01004"},      // identity: 4 bytes captured
        {ENC_UTF_8, ENC_LATIN1, "abcdef", "61626364656600", 6, ""},    // optimised: 64 preset
        {ENC_LATIN1, ENC_US_ASCII, "abcdef", "61626364656600", 6, ""}, // general: 64 preset
    };
    for (const auto& c : cases)
    {
        const Binding binding = Bind(SQL_VARCHAR, c.source, SQL_C_CHAR, c.target, 4);
        AutoPtr<ISqlToCBulkConverter> converter =
            MakeCharacterToCharacterBulkConverter(*binding.source, *binding.target);
        const BulkRowOutcome outcome = OvrinTest::RunBulkValue(*converter, c.value, 64);
        EXPECT_EQ(c.bytes, Hex(outcome.bytes).substr(0, std::string(c.bytes).size())) << c.source << " to " << c.target;
        EXPECT_EQ(c.length, outcome.length) << c.source << " to " << c.target;
        EXPECT_EQ(c.posts, outcome.posts) << c.source << " to " << c.target;
    }
}

// The identity copy's edges on every character row (bytes, length, warning), as the single-value converter gives them
// (SqlToCConversionTest runs each case in bulk too).
TEST_F(CharacterBulkTest, IdentityEdgesOnEveryCharacterRow)
{
    // clang-format off
    const struct
    {
        EncodingType encoding;
        std::string value;
        long capacity;
        const char* written; // the buffer afterwards, hex
        const char* result;
        long length;
    } cases[] = {
        {ENC_UTF_16LE, Bytes("41004200430044004500"), 10, "41004200430044000000", "01004", 10}, // 8 bytes and the terminator
        {ENC_UTF_8, "abc", 1, "00", "01004", 3},     // a 1-byte buffer holds only the terminator
        {ENC_UTF_8, "abc", 0, "", "01004", 3},       // none at all
        {ENC_UTF_8, "", 0, "", "01004", 0},          // even an empty value needs its terminator
        {ENC_UTF_8, "", 1, "00", "", 0},
        {ENC_UTF_32LE, Bytes("41000000"), 3, "ABABAB", "01004", 4}, // below one code unit: nothing written
        {ENC_UTF_32LE, Bytes("41000000"), 1, "AB", "01004", 4},
        {ENC_UTF_32LE, Bytes("41000000"), 8, "4100000000000000", "", 4},
    };
    // clang-format on
    for (short sqlType : CHARACTER_ROWS)
    {
        for (const auto& c : cases)
        {
            const short cType = CharacterCodeUnitWidth(c.encoding) > 1 ? SQL_C_WCHAR : SQL_C_CHAR;
            const OvrinTest::ConversionOutcome outcome =
                Convert(sqlType, c.value, cType, CTarget{.capacity = c.capacity, .encoding = c.encoding}, c.encoding);
            EXPECT_EQ(c.written, Hex(outcome.buffer)) << sqlType << " '" << Hex(c.value.data(), c.value.size()) << "'";
            EXPECT_EQ(c.result, outcome.result) << sqlType << " in " << c.capacity;
            EXPECT_EQ(c.length, outcome.length) << sqlType << " in " << c.capacity;
        }
    }
}

// An octet length of -1 or INT64_MIN (the binding's and Convert's) writes nothing and still reports each value's full
// length, on every path.
TEST_F(CharacterBulkTest, NegativeOctetLengthsWriteNothing)
{
    const struct
    {
        EncodingType source;
        EncodingType target;
        std::string value;
        long length;
    } cases[] = {
        {ENC_UTF_8, ENC_UTF_8, "abc", 3},               // identity
        {ENC_UTF_16LE, ENC_UTF_16LE, Bytes("4100"), 2}, // identity, 2-byte units
        {ENC_UTF_8, ENC_UTF_16LE, "abc", 6},            // optimised
        {ENC_UTF_16LE, ENC_UTF_32LE, Bytes("4100"), 4}, // general
    };
    for (const auto& c : cases)
    {
        for (long octetLength : {-1L, LONG_MIN})
        {
            const short cType = CharacterCodeUnitWidth(c.target) > 1 ? SQL_C_WCHAR : SQL_C_CHAR;
            const Binding binding = Bind(SQL_WVARCHAR, c.source, cType, c.target, octetLength);
            AutoPtr<ISqlToCBulkConverter> converter =
                MakeCharacterToCharacterBulkConverter(*binding.source, *binding.target);
            const BulkRowOutcome outcome = OvrinTest::RunBulkValue(*converter, c.value, octetLength);
            EXPECT_EQ(c.length, outcome.length) << c.source << " to " << c.target << " in " << octetLength;
            EXPECT_EQ("01004", outcome.posts) << c.source << " to " << c.target << " in " << octetLength;
        }
    }
}

// The general converter makes its stream converter at the first non-NULL value and keeps it for every later row and
// segment; a column of NULLs makes none.
TEST_F(CharacterBulkTest, GeneralPathMakesOneStreamConverter)
{
    const Binding binding = Bind(SQL_WVARCHAR, ENC_UTF_16LE, SQL_C_WCHAR, ENC_UTF_32LE);
    AutoPtr<ISqlToCBulkConverter> converter = MakeCharacterToCharacterBulkConverter(*binding.source, *binding.target);
    auto& functor = dynamic_cast<SqlToCBulkConverter<CharToFromWCharCvtFunctor>&>(*converter).GetFunctor();
    const std::vector<BulkRow> nulls = {{"", true}, {"", true}, {"", true}};
    OvrinTest::RunBulkSegment(*converter, nulls, COLUMN_SEGMENT_DATA_LENGTH, 64);
    EXPECT_TRUE(functor.converter.IsNull());

    const std::vector<BulkRow> rows = {{"", true}, {Bytes("41004200")}, {Bytes("4300")}};
    const std::vector<BulkRowOutcome> first =
        OvrinTest::RunBulkSegment(*converter, rows, COLUMN_SEGMENT_DATA_LENGTH, 64);
    ASSERT_FALSE(functor.converter.IsNull());
    const IWStreamConverter* made = functor.converter.Get();
    EXPECT_EQ("410000004200000000000000", Hex(first[1].bytes).substr(0, 24));
    EXPECT_EQ(8, first[1].length);
    EXPECT_EQ(4, first[2].length);
    const std::vector<BulkRowOutcome> second =
        OvrinTest::RunBulkSegment(*converter, rows, COLUMN_SEGMENT_FIXED_ROW_SIZE, 64, true, 4);
    EXPECT_EQ(made, functor.converter.Get());
    EXPECT_EQ(first[1].bytes, second[1].bytes);
}
} // namespace
