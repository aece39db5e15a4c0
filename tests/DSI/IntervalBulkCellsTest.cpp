// The interval cells of the bulk tables, made by the connection's table as the cursor asks for them: per row the
// field text with and without padding, wide text in each driver-manager encoding, the fit and cut rules, values
// beyond the declared leading precision, redistributions over the C interval fields with exact totals, fractions
// rescaled, NUMERIC, the integers and the binary images; each value in both segment layouts between two NULL rows
// and again without a buffer; the padding flag and the wide encoding as the converter was built.
#include "DSI/DSIConnPropertyKey.h"
#include "Support/AttributeData.h"
#include "Support/ovrin_wstring.h"
#include "TestDataStore.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "TypedDataWrapper/BulkSegmentRunner.h"
#include "TypedDataWrapper/NumberToCTest.h"
#include "TypedDataWrapper/SqlToCConversionTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using OvrinTest::BulkRowOutcome;

/// The value image of a SQL interval type: its fields from the leading one down (the fraction last for the kinds
/// with seconds), the sign byte, zero padding.
std::string Image(TDWType in_sqlType, std::initializer_list<std::uint32_t> in_fields, bool in_negative = false)
{
    const IntervalKindTraits& kind = *GetIntervalKindForTDWType(in_sqlType);
    const std::size_t words = 1u + kind.followingFields + (kind.hasSeconds ? 1u : 0u);
    EXPECT_EQ(words, in_fields.size()) << "fields of " << in_sqlType;
    std::string image(4 * words + 4, '\0');
    std::size_t at = 0;
    for (std::uint32_t field : in_fields)
    {
        std::memcpy(&image[at], &field, 4);
        at += 4;
    }
    image[4 * words] = in_negative ? '\1' : '\0';
    return image;
}

/// The bytes of a text as code units of the width, the character in the first byte or the last, and a terminating
/// unit when asked.
std::string Units(const std::string& in_text, int in_unit, bool in_bigEndian, bool in_terminated = true)
{
    const std::string widened = OvrinTest::Widened(in_text, in_unit, in_bigEndian);
    return in_terminated ? widened : widened.substr(0, widened.size() - static_cast<std::size_t>(in_unit));
}

/// What a binding sets beyond the C type's defaults.
struct Binding
{
    long octetLength = 64;
    int leadingPrecision = -1; // -1: the default
    short precision = -1;
    short scale = -1;
    EncodingType encoding = ENC_INVALID; // the C description's; the wide cells do not read it
    bool variableLength = false;         // described as a buffer of its octet length, not of the type's size
};

/// The column: its leading and seconds precisions.
struct Column
{
    int leadingPrecision = 2;
    short precision = 6;
};

class IntervalBulkCellsTest : public OvrinTest::DataStoreTest
{
protected:
    void TearDown() override
    {
        ovrin_wstring::s_driverManagerEncoding = m_driverManagerEncoding;
        OvrinTest::DataStoreTest::TearDown();
    }

    void SetPadding(bool in_pad)
    {
        m_connection->SetProperty(DSI_CONN_PAD_LEADING_INTERVAL_FIELD,
                                  AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(in_pad ? 1 : 0)));
    }

    /// The converter the connection's bulk table makes for the column and the binding (C types without an ODBC code
    /// of their own, and variable-length bindings, take C BINARY's description with their type code); fails the test
    /// when the table has none.
    AutoPtr<ISqlToCBulkConverter> Make(TDWType in_sqlType, TDWType in_cType, const Column& in_column = {},
                                       const Binding& in_binding = {})
    {
        AutoPtr<SqlTypeMetadata> source = m_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(
            GetIntervalKindForTDWType(in_sqlType)->odbcCode);
        EXPECT_EQ(in_sqlType, source->GetTDWType());
        source->SetIntervalPrecision(in_column.leadingPrecision);
        if (GetIntervalKindForTDWType(in_sqlType)->hasSeconds)
            source->SetPrecision(in_column.precision);
        const std::int16_t code = TypeConversionInfo::GetSqlTypeForTDWType(in_cType);
        AutoPtr<SqlCTypeMetadata> target = m_connection->GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(
            0 == code || in_binding.variableLength ? SQL_C_BINARY : code);
        target->SetTDWType(in_cType);
        target->SetOctetLength(in_binding.octetLength);
        if (in_binding.leadingPrecision >= 0)
            target->SetIntervalPrecision(in_binding.leadingPrecision);
        if (in_binding.precision >= 0)
            target->SetPrecision(in_binding.precision);
        if (in_binding.scale >= 0)
            target->SetScale(in_binding.scale);
        if (ENC_INVALID != in_binding.encoding)
            target->SetEncoding(in_binding.encoding);
        OvrinTest::RecordingWarningListener warnings;
        AutoPtr<ISqlToCBulkConverter> converter =
            m_connection->GetSqlToCBulkConverterFactory()->Create(*source, *target, warnings);
        EXPECT_FALSE(converter.IsNull()) << "no cell " << in_sqlType << "/" << in_cType;
        return converter;
    }

    /// The value through the converter as the cursor passes a binding: a fixed-length type's buffer is its size.
    static BulkRowOutcome Run(ISqlToCBulkConverter& io_converter, const std::string& in_value, long in_capacity,
                              bool in_withBuffer = true)
    {
        return OvrinTest::RunBulkValue(io_converter, in_value, in_capacity, in_withBuffer);
    }

    const EncodingType m_driverManagerEncoding = ovrin_wstring::s_driverManagerEncoding;
};

// Text into C CHAR, every kind: the leading field padded to the column's leading precision only when the
// connection's padding property holds 1, two digits for each later field, the fraction in as many digits as the
// column's seconds precision. Without a buffer each cell reports the whole text's length and posts nothing (22015
// apart, which does not depend on the buffer).
TEST_F(IntervalBulkCellsTest, TextOfEveryRowWithAndWithoutPadding)
{
    // clang-format off
    const struct
    {
        TDWType sqlType;
        std::string value;
        Column column;
        bool pad;
        long capacity;
        const char* text;   // what the buffer holds, up to its terminator ("<untouched>" when nothing was written)
        long length;
        const char* posts;
        long nullLength;    // reported without a buffer
    } cases[] = {
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {5}), {}, false, 8, "5", 1, "", 1},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {5}), {}, true, 8, "05", 2, "", 2},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {5}, true), {}, false, 8, "-5", 2, "", 2},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {5}, true), {}, true, 8, "-05", 3, "", 3},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {0}, true), {}, false, 8, "-0", 2, "", 2},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {123}), {}, true, 8, "123", 3, "", 3},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {5}), {.leadingPrecision = 4}, true, 8, "0005", 4, "", 4},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, Image(TDW_SQL_INTERVAL_DAY_TO_HOUR, {3, 4}), {}, false, 8, "3 04", 4, "", 4},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, Image(TDW_SQL_INTERVAL_DAY_TO_HOUR, {3, 4}, true), {}, true, 8, "-03 04", 6, "",
         6},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, Image(TDW_SQL_INTERVAL_DAY_TO_HOUR, {0, 0}), {}, false, 8, "0 00", 4, "", 4},
        {TDW_SQL_INTERVAL_DAY_TO_MINUTE, Image(TDW_SQL_INTERVAL_DAY_TO_MINUTE, {3, 4, 5}), {}, false, 8, "3 04:05", 7,
         "", 7},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 5}), {}, false, 18,
         "1 02:03:04.000005", 17, "", 17},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 5}), {.precision = 0},
         false, 18, "1 02:03:04", 10, "", 10},
        {TDW_SQL_INTERVAL_HOUR, Image(TDW_SQL_INTERVAL_HOUR, {7}), {}, false, 8, "7", 1, "", 1},
        {TDW_SQL_INTERVAL_HOUR, Image(TDW_SQL_INTERVAL_HOUR, {7}), {}, true, 8, "07", 2, "", 2},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, Image(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {0, 5}), {}, false, 8, "0:05", 4, "",
         4},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, Image(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {12, 30}, true), {}, false, 8,
         "-12:30", 6, "", 6},
        {TDW_SQL_INTERVAL_HOUR_TO_SECOND, Image(TDW_SQL_INTERVAL_HOUR_TO_SECOND, {25, 3, 4, 50}), {.precision = 2},
         false, 16, "25:03:04.50", 11, "", 11},
        {TDW_SQL_INTERVAL_MINUTE, Image(TDW_SQL_INTERVAL_MINUTE, {7}, true), {}, true, 8, "-07", 3, "", 3},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Image(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {5, 7, 500000}), {}, false, 12,
         "5:07.500000", 11, "", 11},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Image(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {5, 7, 500000}), {}, true, 16,
         "05:07.500000", 12, "", 12},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Image(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {5, 7, 0}), {.precision = 0},
         false, 12, "5:07", 4, "", 4},
        {TDW_SQL_INTERVAL_MONTH, Image(TDW_SQL_INTERVAL_MONTH, {14}), {}, false, 8, "14", 2, "", 2},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {90, 0}), {.precision = 0}, false, 8, "90", 2, "", 2},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {5, 25}), {.leadingPrecision = 3, .precision = 2},
         true, 8, "005.25", 6, "", 6},
        {TDW_SQL_INTERVAL_YEAR, Image(TDW_SQL_INTERVAL_YEAR, {7}, true), {}, false, 8, "-7", 2, "", 2},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, Image(TDW_SQL_INTERVAL_YEAR_TO_MONTH, {5, 3}), {}, false, 8, "5-03", 4, "", 4},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, Image(TDW_SQL_INTERVAL_YEAR_TO_MONTH, {12, 11}), {}, true, 8, "12-11", 5, "",
         5},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, Image(TDW_SQL_INTERVAL_YEAR_TO_MONTH, {5, 0}), {}, true, 8, "05-00", 5, "", 5},
        // The kinds without seconds need the whole text and its terminator: no partial text, the length all the same.
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {5}), {}, false, 1, "<untouched>", 1, "22003 invalid", 1},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {5}), {}, false, 2, "5", 1, "", 1},
        {TDW_SQL_INTERVAL_DAY_TO_MINUTE, Image(TDW_SQL_INTERVAL_DAY_TO_MINUTE, {3, 4, 5}), {}, false, 7, "<untouched>",
         7, "22003 invalid", 7},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, Image(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {3, 7}), {}, false, 4, "<untouched>",
         4, "22003 invalid", 4},
        // The kinds with seconds cut within the fraction (01S07 by sign), never before the point nor right after it,
        // and never into a buffer of at most the leading precision plus one: 22003, the length at the buffer's.
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 5}), {}, false, 17,
         "1 02:03:04.00000", 17, "01S07 down", 17},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 5}), {}, false, 12,
         "1 02:03:04", 17, "01S07 down", 17},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 5}), {}, false, 4,
         "<untouched>", 4, "22003 invalid", 17},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 5}), {}, false, 3,
         "<untouched>", 3, "22003 invalid", 17},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Image(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {5, 7, 500000}), {}, false, 11,
         "5:07.50000", 11, "01S07 down", 11},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Image(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {5, 7, 500000}, true), {}, false,
         12, "-5:07.50000", 12, "01S07 up", 12},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Image(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {5, 7, 500000}), {}, false, 3,
         "<untouched>", 3, "22003 invalid", 11},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {12, 345678}), {}, false, 9, "12.34567", 9,
         "01S07 down", 9},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {12, 345678}), {}, false, 3, "<untouched>", 3,
         "22003 invalid", 9},
        // Beyond the places of the text (more digits than the leading precision allows with the sign, a later field
        // of 100, a fraction of more digits than the column's precision): 22015, nothing written, with or without a
        // buffer, the length at the buffer's.
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {100}, true), {}, false, 8, "<untouched>", 8,
         "22015 invalid", 8},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {1000}), {}, false, 8, "<untouched>", 8, "22015 invalid",
         8},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, Image(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {1, 100}), {}, false, 8,
         "<untouched>", 8, "22015 invalid", 8},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {7, 500}), {.precision = 2}, false, 8, "<untouched>",
         8, "22015 invalid", 8},
        {TDW_SQL_INTERVAL_YEAR, Image(TDW_SQL_INTERVAL_YEAR, {999999999}), {.leadingPrecision = 9}, false, 12,
         "999999999", 9, "", 9},
        {TDW_SQL_INTERVAL_YEAR, Image(TDW_SQL_INTERVAL_YEAR, {4294967295u}), {.leadingPrecision = 9}, false, 12,
         "4294967295", 10, "", 10},
        {TDW_SQL_INTERVAL_YEAR, Image(TDW_SQL_INTERVAL_YEAR, {4294967295u}, true), {.leadingPrecision = 9}, false, 12,
         "<untouched>", 12, "22015 invalid", 12},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SetPadding(c.pad);
        AutoPtr<ISqlToCBulkConverter> converter = Make(c.sqlType, TDW_C_CHAR, c.column, {.octetLength = c.capacity});
        ASSERT_FALSE(converter.IsNull());
        const std::string what = std::to_string(c.sqlType) + " '" + c.text + "' in " + std::to_string(c.capacity);
        const BulkRowOutcome row = Run(*converter, c.value, c.capacity);
        EXPECT_EQ(c.text, OvrinTest::TextOf(row.bytes)) << what;
        EXPECT_EQ(c.length, row.length) << what;
        EXPECT_EQ(c.posts, row.posts) << what;
        const BulkRowOutcome none = Run(*converter, c.value, c.capacity, false);
        EXPECT_EQ(c.nullLength, none.length) << what << " without a buffer";
        EXPECT_EQ(std::string("22015 invalid") == c.posts ? c.posts : "", none.posts) << what << " without a buffer";
    }
}

// Wide text in the driver manager's encoding of the converter's build, whatever the C description names: one code
// unit a character in the encoding's byte order and a terminating unit. The kinds without seconds need the whole
// wide text (22003 once when only the narrow text fits, twice when not even that does); the kinds with seconds cut
// as the text does within the characters the buffer holds (nothing fits in less than one unit: 22003, the length at
// the buffer's); a buffer of more than 1008 characters takes the whole text.
TEST_F(IntervalBulkCellsTest, WideTextInEachEncoding)
{
    // clang-format off
    const struct
    {
        TDWType sqlType;
        std::string value;
        Column column;
        long units;         // the buffer in code units, and bytes more
        long extra;
        const char* text;   // the characters written ("" nothing), always terminated
        long characters;    // the length reported, in characters (-1: the buffer's length in bytes)
        const char* posts;
    } cases[] = {
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {5}), {}, 2, 0, "5", 1, ""},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {5}), {}, 1, 1, "", 1, "22003 invalid"},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, Image(TDW_SQL_INTERVAL_DAY_TO_HOUR, {3, 4}, true), {}, 6, 0, "-3 04", 5, ""},
        {TDW_SQL_INTERVAL_DAY_TO_MINUTE, Image(TDW_SQL_INTERVAL_DAY_TO_MINUTE, {3, 4, 5}), {}, 7, 1, "", 7,
         "22003 invalid"},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, Image(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {5, 7}), {}, 5, 0, "5:07", 4, ""},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, Image(TDW_SQL_INTERVAL_YEAR_TO_MONTH, {12, 11}), {}, 6, 0, "12-11", 5, ""},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 5}), {}, 18, 0,
         "1 02:03:04.000005", 17, ""},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 5}), {}, 17, 1,
         "1 02:03:04.00000", 17, "01S07 down"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 5}), {}, 5000, 0,
         "1 02:03:04.000005", 17, ""},
        {TDW_SQL_INTERVAL_HOUR_TO_SECOND, Image(TDW_SQL_INTERVAL_HOUR_TO_SECOND, {5, 6, 7, 0}), {.precision = 0}, 8, 0,
         "5:06:07", 7, ""},
        {TDW_SQL_INTERVAL_HOUR_TO_SECOND, Image(TDW_SQL_INTERVAL_HOUR_TO_SECOND, {25, 3, 4, 50}, true),
         {.precision = 2}, 12, 0, "-25:03:04.5", 12, "01S07 up"},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Image(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {5, 7, 500000}), {}, 3, 0, "", -1,
         "22003 invalid"},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Image(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {5, 7, 500000}), {}, 0, 1, "", -1,
         "22003 invalid"},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {7, 50}), {.precision = 2}, 5, 0, "7.50", 4, ""},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {1000}), {}, 30, 0, "", -1, "22015 invalid"},
    };
    // clang-format on
    const struct
    {
        EncodingType encoding;
        int unit;
        bool bigEndian;
    } encodings[] = {
        {ENC_UTF_16LE, 2, false}, {ENC_UTF_16BE, 2, true}, {ENC_UTF_32LE, 4, false}, {ENC_UTF_32BE, 4, true}};
    for (const auto& e : encodings)
    {
        for (const auto& c : cases)
        {
            const long capacity = c.units * e.unit + c.extra;
            const std::string what = std::to_string(c.sqlType) + " '" + c.text + "' in " + std::to_string(capacity) +
                                     " bytes of encoding " + std::to_string(e.encoding);
            ovrin_wstring::s_driverManagerEncoding = e.encoding;
            // The C description names another encoding: the cell does not read it.
            AutoPtr<ISqlToCBulkConverter> converter =
                Make(c.sqlType, TDW_C_WCHAR, c.column, {.octetLength = capacity, .encoding = ENC_UTF_8});
            ASSERT_FALSE(converter.IsNull());
            ovrin_wstring::s_driverManagerEncoding = ENC_UTF_16LE == e.encoding ? ENC_UTF_32BE : ENC_UTF_16LE;
            const BulkRowOutcome row = Run(*converter, c.value, capacity);
            const std::string written(row.bytes.begin(), row.bytes.end());
            const std::string expected = *c.text ? Units(c.text, e.unit, e.bigEndian) : "";
            EXPECT_EQ(OvrinTest::Hex(expected.data(), expected.size()),
                      OvrinTest::Hex(written.data(), std::min(written.size(), expected.size())))
                << what;
            EXPECT_EQ(std::string(written.size() - expected.size(), static_cast<char>(OvrinTest::BULK_FILL)),
                      written.substr(expected.size()))
                << what << ": the bytes after the text";
            EXPECT_EQ(c.characters < 0 ? capacity : c.characters * e.unit, row.length) << what;
            EXPECT_EQ(c.posts, row.posts) << what;
        }
    }
}

// The C intervals of the row's family: the value spread over the target's fields (a finer leading field takes the
// whole value in its unit, a coarser one the quotient and its next field the remainder), 01S07 by sign for a
// non-zero part the target drops, fractions rescaled from the column's seconds precision to the binding's, and
// 22015 by sign when the leading field's exact total has more digits than the binding's leading precision, posted
// after any 01S07, the structure written all the same (a total beyond 32 bits as the largest 32-bit value).
// Without a buffer: the same length and posts.
TEST_F(IntervalBulkCellsTest, RedistributionsOverTheCIntervalFields)
{
    // clang-format off
    const struct
    {
        TDWType sqlType;
        std::string value;
        Column column;
        TDWType cType;
        Binding binding;
        const char* structure; // type/sign/the five fields
        const char* posts;
    } cases[] = {
        {TDW_SQL_INTERVAL_HOUR, Image(TDW_SQL_INTERVAL_HOUR, {48}), {}, TDW_C_INTERVAL_DAY, {}, "3/0/2/0/0/0/0", ""},
        {TDW_SQL_INTERVAL_HOUR, Image(TDW_SQL_INTERVAL_HOUR, {49}), {}, TDW_C_INTERVAL_DAY, {}, "3/0/2/0/0/0/0",
         "01S07 down"},
        {TDW_SQL_INTERVAL_HOUR, Image(TDW_SQL_INTERVAL_HOUR, {49}, true), {}, TDW_C_INTERVAL_DAY, {}, "3/1/2/0/0/0/0",
         "01S07 up"},
        {TDW_SQL_INTERVAL_HOUR, Image(TDW_SQL_INTERVAL_HOUR, {49}), {}, TDW_C_INTERVAL_DAY_TO_HOUR, {},
         "8/0/2/1/0/0/0", ""},
        {TDW_SQL_INTERVAL_HOUR, Image(TDW_SQL_INTERVAL_HOUR, {240}), {}, TDW_C_INTERVAL_DAY_TO_HOUR,
         {.leadingPrecision = 1}, "8/0/10/0/0/0/0", "22015 large"},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {90, 0}), {.precision = 0}, TDW_C_INTERVAL_MINUTE, {},
         "5/0/0/0/1/0/0", "01S07 down"},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {90, 0}), {.precision = 0},
         TDW_C_INTERVAL_MINUTE_TO_SECOND, {}, "13/0/0/0/1/30/0", ""},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {90, 0}), {.precision = 0}, TDW_C_INTERVAL_DAY, {},
         "3/0/0/0/0/0/0", "01S07 down"},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {90000, 0}), {.precision = 0}, TDW_C_INTERVAL_HOUR,
         {}, "4/0/0/25/0/0/0", ""},
        {TDW_SQL_INTERVAL_MONTH, Image(TDW_SQL_INTERVAL_MONTH, {14}), {}, TDW_C_INTERVAL_YEAR_TO_MONTH, {}, "7/0/1/2/0/0/0",
         ""},
        {TDW_SQL_INTERVAL_MONTH, Image(TDW_SQL_INTERVAL_MONTH, {14}), {}, TDW_C_INTERVAL_YEAR, {}, "1/0/1/0/0/0/0",
         "01S07 down"},
        {TDW_SQL_INTERVAL_MONTH, Image(TDW_SQL_INTERVAL_MONTH, {14}, true), {}, TDW_C_INTERVAL_YEAR, {}, "1/1/1/0/0/0/0",
         "01S07 up"},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, Image(TDW_SQL_INTERVAL_YEAR_TO_MONTH, {1, 2}), {}, TDW_C_INTERVAL_MONTH,
         {.leadingPrecision = 2}, "2/0/0/14/0/0/0", ""},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {3}), {}, TDW_C_INTERVAL_HOUR, {}, "4/0/0/72/0/0/0", ""},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {3}), {}, TDW_C_INTERVAL_HOUR, {.leadingPrecision = 1},
         "4/0/0/72/0/0/0", "22015 large"},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {3}, true), {}, TDW_C_INTERVAL_HOUR,
         {.leadingPrecision = 1}, "4/1/0/72/0/0/0", "22015 small"},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {0}), {}, TDW_C_INTERVAL_DAY, {.leadingPrecision = 0},
         "3/0/0/0/0/0/0", "22015 large"},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, Image(TDW_SQL_INTERVAL_DAY_TO_HOUR, {3, 5}), {}, TDW_C_INTERVAL_DAY, {},
         "3/0/3/0/0/0/0", "01S07 down"},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, Image(TDW_SQL_INTERVAL_DAY_TO_HOUR, {1, 23}), {}, TDW_C_INTERVAL_HOUR,
         {.leadingPrecision = 1}, "4/0/0/47/0/0/0", "22015 large"},
        {TDW_SQL_INTERVAL_DAY_TO_MINUTE, Image(TDW_SQL_INTERVAL_DAY_TO_MINUTE, {3, 4, 5}), {},
         TDW_C_INTERVAL_SECOND, {.leadingPrecision = 6}, "6/0/0/0/0/273900/0", ""},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, Image(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {2, 30}), {}, TDW_C_INTERVAL_HOUR, {},
         "4/0/0/2/0/0/0", "01S07 down"},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, Image(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {2, 30}), {},
         TDW_C_INTERVAL_MINUTE, {.leadingPrecision = 3}, "5/0/0/0/150/0/0", ""},
        {TDW_SQL_INTERVAL_HOUR_TO_SECOND, Image(TDW_SQL_INTERVAL_HOUR_TO_SECOND, {2, 30, 15, 0}), {},
         TDW_C_INTERVAL_MINUTE, {.leadingPrecision = 3}, "5/0/0/0/150/0/0", "01S07 down"},
        {TDW_SQL_INTERVAL_MINUTE, Image(TDW_SQL_INTERVAL_MINUTE, {1441}), {}, TDW_C_INTERVAL_DAY_TO_MINUTE, {},
         "9/0/1/0/1/0/0", ""},
        {TDW_SQL_INTERVAL_MINUTE, Image(TDW_SQL_INTERVAL_MINUTE, {90}, true), {}, TDW_C_INTERVAL_HOUR_TO_MINUTE, {},
         "11/1/0/1/30/0/0", ""},
        {TDW_SQL_INTERVAL_MINUTE, Image(TDW_SQL_INTERVAL_MINUTE, {150}), {}, TDW_C_INTERVAL_MINUTE, {},
         "5/0/0/0/150/0/0", "22015 large"},
        // Fractions from the column's seconds precision p to the binding's q: scaled up, cut with 01S07 by sign.
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 123456}), {},
         TDW_C_INTERVAL_DAY_TO_SECOND, {.precision = 3}, "10/0/1/2/3/4/123", "01S07 down"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 123000}), {},
         TDW_C_INTERVAL_DAY_TO_SECOND, {.precision = 3}, "10/0/1/2/3/4/123", ""},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 123456}), {},
         TDW_C_INTERVAL_DAY_TO_SECOND, {.precision = 9}, "10/0/1/2/3/4/123456000", ""},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 0, 0, 1, 0}), {},
         TDW_C_INTERVAL_SECOND, {.leadingPrecision = 5}, "6/0/0/0/0/86401/0", ""},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 0, 0, 0}, true), {},
         TDW_C_INTERVAL_DAY, {}, "3/1/1/0/0/0/0", "01S07 up"},
        {TDW_SQL_INTERVAL_HOUR_TO_SECOND, Image(TDW_SQL_INTERVAL_HOUR_TO_SECOND, {1, 2, 3, 456789}), {},
         TDW_C_INTERVAL_MINUTE_TO_SECOND, {.precision = 3}, "13/0/0/0/62/3/456", "01S07 down"},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Image(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {2, 3, 5}), {.precision = 1},
         TDW_C_INTERVAL_MINUTE_TO_SECOND, {.precision = 6}, "13/0/0/0/2/3/500000", ""},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Image(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {2, 3, 5}), {.precision = 1},
         TDW_C_INTERVAL_MINUTE_TO_SECOND, {.precision = 0}, "13/0/0/0/2/3/0", "01S07 down"},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Image(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {2, 3, 5}), {.precision = 1},
         TDW_C_INTERVAL_MINUTE, {}, "5/0/0/0/2/0/0", "01S07 down"},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {5, 25}), {.precision = 2}, TDW_C_INTERVAL_SECOND,
         {.precision = 6}, "6/0/0/0/0/5/250000", ""},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {5, 25}), {.precision = 2}, TDW_C_INTERVAL_SECOND,
         {.precision = 1}, "6/0/0/0/0/5/2", "01S07 down"},
        // Exact totals beyond 32 bits: the field holds the largest 32-bit value (no silent wrap to a small one), and
        // 22015 comes whatever the binding's leading precision up to 9; the warning of a dropped part comes first.
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {178956971}), {}, TDW_C_INTERVAL_HOUR,
         {.leadingPrecision = 9}, "4/0/0/4294967295/0/0/0", "22015 large"},
        {TDW_SQL_INTERVAL_MINUTE, Image(TDW_SQL_INTERVAL_MINUTE, {71582789}), {}, TDW_C_INTERVAL_SECOND,
         {.leadingPrecision = 9}, "6/0/0/0/0/4294967295/0", "22015 large"},
        {TDW_SQL_INTERVAL_HOUR, Image(TDW_SQL_INTERVAL_HOUR, {1193047}), {}, TDW_C_INTERVAL_SECOND,
         {.leadingPrecision = 9}, "6/0/0/0/0/4294967295/0", "22015 large"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {49711, 0, 0, 0, 0}, true), {},
         TDW_C_INTERVAL_SECOND, {.leadingPrecision = 9}, "6/1/0/0/0/4294967295/0", "22015 small"},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, Image(TDW_SQL_INTERVAL_DAY_TO_HOUR, {123, 5}), {}, TDW_C_INTERVAL_DAY, {},
         "3/0/123/0/0/0/0", "22015 large"}, // the error alone: one result a value
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {178956971, 0, 0, 0, 7}), {},
         TDW_C_INTERVAL_HOUR, {.leadingPrecision = 9}, "4/0/0/4294967295/0/0/0", "22015 large"},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, Image(TDW_SQL_INTERVAL_YEAR_TO_MONTH, {999999999, 11}), {},
         TDW_C_INTERVAL_MONTH, {.leadingPrecision = 9}, "2/0/0/4294967295/0/0/0", "22015 large"},
        {TDW_SQL_INTERVAL_YEAR, Image(TDW_SQL_INTERVAL_YEAR, {999999999}), {}, TDW_C_INTERVAL_YEAR_TO_MONTH,
         {.leadingPrecision = 9}, "7/0/999999999/0/0/0/0", ""},
        {TDW_SQL_INTERVAL_YEAR, Image(TDW_SQL_INTERVAL_YEAR, {999999999}, true), {}, TDW_C_INTERVAL_MONTH,
         {.leadingPrecision = 9}, "2/1/0/4294967295/0/0/0", "22015 small"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        AutoPtr<ISqlToCBulkConverter> converter = Make(c.sqlType, c.cType, c.column, c.binding);
        ASSERT_FALSE(converter.IsNull());
        const std::string what = std::to_string(c.sqlType) + " to " + std::to_string(c.cType) + ": " + c.structure;
        const BulkRowOutcome row = Run(*converter, c.value, sizeof(SQL_INTERVAL_STRUCT));
        EXPECT_EQ(c.structure, OvrinTest::ShowIntervalStruct(row.bytes)) << what;
        EXPECT_EQ(28, row.length) << what;
        EXPECT_EQ(c.posts, row.posts) << what;
        const BulkRowOutcome none = Run(*converter, c.value, sizeof(SQL_INTERVAL_STRUCT), false);
        EXPECT_EQ(28, none.length) << what << " without a buffer";
        EXPECT_EQ(c.posts, none.posts) << what << " without a buffer";
    }
}

// NUMERIC from the single-field rows: the field with scale 0 and the column's leading precision as the precision
// byte, bounded by the binding's precision less its scale (22003 by sign, nothing written, length 19); from SECOND
// the seconds and fraction at the binding's precision and scale, and on 22003 or 22015 the slot keeps the buffer
// length the cursor passed. The integers: the binding's buffer length first (22003 invalid when below the type's
// width, whatever the value), then the range by sign; SECOND's fraction posts 01S07 after the value. The binary
// images: the value's bytes, its zero padding included, into a buffer of at least their size.
TEST_F(IntervalBulkCellsTest, NumericIntegersAndBinaryImages)
{
    const std::string zeros12(24, '0');
    // clang-format off
    const struct
    {
        TDWType sqlType;
        std::string value;
        Column column;
        TDWType cType;
        Binding binding;
        long bufferLength;  // what the cursor passes to Convert
        std::string bytes;  // hexadecimal, the bytes after them untouched (AB)
        long length;
        const char* posts;
    } cases[] = {
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {123}), {}, TDW_C_NUMERIC, {.precision = 3, .scale = 0}, 19,
         "020001" "7B000000" + zeros12, 19, ""},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {123}), {}, TDW_C_NUMERIC, {.precision = 2, .scale = 0}, 19,
         "", 19, "22003 large"},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {123}, true), {}, TDW_C_NUMERIC,
         {.precision = 2, .scale = 0}, 19, "", 19, "22003 small"},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {123}, true), {.leadingPrecision = 5}, TDW_C_NUMERIC,
         {.precision = 5, .scale = 2}, 19, "050000" "7B000000" + zeros12, 19, ""},
        {TDW_SQL_INTERVAL_HOUR, Image(TDW_SQL_INTERVAL_HOUR, {99}), {}, TDW_C_NUMERIC, {.precision = 2, .scale = 0}, 19,
         "020001" "63000000" + zeros12, 19, ""},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {5, 25}), {.precision = 2}, TDW_C_NUMERIC,
         {.precision = 5, .scale = 2}, 19, "050201" "0D020000" + zeros12, 19, ""},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {5, 0}), {.precision = 3}, TDW_C_NUMERIC,
         {.precision = 5, .scale = 2}, 19, "050201" "F4010000" + zeros12, 19, ""},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {5, 25}), {.precision = 2}, TDW_C_NUMERIC,
         {.precision = 5, .scale = 1}, 19, "050101" "34000000" + zeros12, 19, "01S07 down"},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {123, 0}), {.precision = 0}, TDW_C_NUMERIC,
         {.precision = 4, .scale = 2}, 40, "", 40, "22003 large"},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {5, 250}), {.precision = 2}, TDW_C_NUMERIC,
         {.precision = 5, .scale = 2}, 40, "050201" + std::string(32, '0'), 40, "22015 invalid"},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {127}), {}, TDW_C_STINYINT, {}, 1, "7F", 1, ""},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {128}, true), {}, TDW_C_STINYINT, {}, 1, "80", 1, ""},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {128}), {}, TDW_C_STINYINT, {}, 1, "AB", 1, "22003 large"},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {129}, true), {}, TDW_C_STINYINT, {}, 1, "AB", 1,
         "22003 small"},
        {TDW_SQL_INTERVAL_HOUR, Image(TDW_SQL_INTERVAL_HOUR, {0}, true), {}, TDW_C_UTINYINT, {}, 1, "AB", 1,
         "22003 small"},
        {TDW_SQL_INTERVAL_HOUR, Image(TDW_SQL_INTERVAL_HOUR, {0}, true), {}, TDW_C_STINYINT, {}, 1, "00", 1, ""},
        {TDW_SQL_INTERVAL_MINUTE, Image(TDW_SQL_INTERVAL_MINUTE, {65536}), {}, TDW_C_USHORT, {}, 2, "ABAB", 2,
         "22003 large"},
        {TDW_SQL_INTERVAL_MINUTE, Image(TDW_SQL_INTERVAL_MINUTE, {999999999}, true), {}, TDW_C_SBIGINT, {}, 8,
         "013665C4FFFFFFFF", 8, ""},
        {TDW_SQL_INTERVAL_MONTH, Image(TDW_SQL_INTERVAL_MONTH, {2147483648u}, true), {}, TDW_C_SLONG, {}, 4,
         "00000080", 4, ""},
        {TDW_SQL_INTERVAL_YEAR, Image(TDW_SQL_INTERVAL_YEAR, {1}, true), {}, TDW_C_ULONG, {}, 4, "ABABABAB", 4,
         "22003 small"},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {5, 250000}, true), {}, TDW_C_SSHORT, {}, 2, "FBFF",
         2, "01S07 up"},
        // A binding whose buffer is below the type's width takes nothing, whatever the value: the length first.
        {TDW_SQL_INTERVAL_YEAR, Image(TDW_SQL_INTERVAL_YEAR, {500}), {}, TDW_C_STINYINT,
         {.octetLength = 0, .variableLength = true}, 0, "", 0,
         "22003 invalid"},
        {TDW_SQL_INTERVAL_MINUTE, Image(TDW_SQL_INTERVAL_MINUTE, {5}), {}, TDW_C_SLONG,
         {.octetLength = 3, .variableLength = true}, 3,
         "ABABAB", 3, "22003 invalid"},
        // The images, 8 to 24 bytes, padding as the segment holds it (zeros here).
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {7}, true), {}, TDW_C_BINARY, {.octetLength = 8}, 8,
         "0700000001000000", 8, ""},
        {TDW_SQL_INTERVAL_DAY, Image(TDW_SQL_INTERVAL_DAY, {7}), {}, TDW_C_BINARY, {.octetLength = 7}, 7,
         "ABABABABABABAB", 7, "22003 invalid"},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, Image(TDW_SQL_INTERVAL_YEAR_TO_MONTH, {1, 2}), {}, TDW_C_BINARY,
         {.octetLength = 16}, 16, "010000000200000000000000ABABABAB", 12, ""},
        {TDW_SQL_INTERVAL_SECOND, Image(TDW_SQL_INTERVAL_SECOND, {5, 25}), {}, TDW_C_BINARY, {.octetLength = 11}, 11,
         "ABABABABABABABABABABAB", 11, "22003 invalid"},
        {TDW_SQL_INTERVAL_DAY_TO_MINUTE, Image(TDW_SQL_INTERVAL_DAY_TO_MINUTE, {3, 4, 5}, true), {}, TDW_C_BINARY,
         {.octetLength = 16}, 16, "03000000040000000500000001000000", 16, ""},
        {TDW_SQL_INTERVAL_HOUR_TO_SECOND, Image(TDW_SQL_INTERVAL_HOUR_TO_SECOND, {1, 2, 3, 4}), {}, TDW_C_BINARY,
         {.octetLength = 19}, 19, "ABABABABABABABABABABABABABABABABABABAB", 19, "22003 invalid"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 5}), {}, TDW_C_BINARY,
         {.octetLength = 24}, 24, "010000000200000003000000040000000500000000000000", 24, ""},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, Image(TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 5}), {}, TDW_C_BINARY,
         {.octetLength = 23}, 23, "ABABABABABABABABABABABABABABABABABABABABABABAB", 23, "22003 invalid"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        AutoPtr<ISqlToCBulkConverter> converter = Make(c.sqlType, c.cType, c.column, c.binding);
        ASSERT_FALSE(converter.IsNull());
        const std::string what = std::to_string(c.sqlType) + " to " + std::to_string(c.cType) + ": " + c.bytes;
        const BulkRowOutcome row = Run(*converter, c.value, c.bufferLength);
        std::string bytes = c.bytes;
        while (bytes.size() < 2 * row.bytes.size())
            bytes += "AB";
        EXPECT_EQ(bytes, OvrinTest::Hex(row.bytes)) << what;
        EXPECT_EQ(c.length, row.length) << what;
        EXPECT_EQ(c.posts, row.posts) << what;
        const BulkRowOutcome none = Run(*converter, c.value, c.bufferLength, false);
        EXPECT_EQ(c.length, none.length) << what << " without a buffer";
        EXPECT_EQ(c.posts, none.posts) << what << " without a buffer";
    }
}

// The padding flag and the driver manager's encoding are the converter's from its build: a later change of the
// connection property or of the process's encoding reaches only converters built afterwards.
TEST_F(IntervalBulkCellsTest, PaddingAndEncodingAreCapturedWhenBuilt)
{
    const std::string five = Image(TDW_SQL_INTERVAL_DAY, {5});
    SetPadding(false);
    ovrin_wstring::s_driverManagerEncoding = ENC_UTF_16LE;
    AutoPtr<ISqlToCBulkConverter> plain = Make(TDW_SQL_INTERVAL_DAY, TDW_C_CHAR);
    AutoPtr<ISqlToCBulkConverter> wide = Make(TDW_SQL_INTERVAL_DAY, TDW_C_WCHAR);
    SetPadding(true);
    ovrin_wstring::s_driverManagerEncoding = ENC_UTF_32BE;
    AutoPtr<ISqlToCBulkConverter> padded = Make(TDW_SQL_INTERVAL_DAY, TDW_C_CHAR);
    AutoPtr<ISqlToCBulkConverter> paddedWide = Make(TDW_SQL_INTERVAL_DAY, TDW_C_WCHAR);
    SetPadding(false);
    ovrin_wstring::s_driverManagerEncoding = ENC_UTF_16BE;
    EXPECT_EQ("5", OvrinTest::TextOf(Run(*plain, five, 8).bytes));
    EXPECT_EQ("05", OvrinTest::TextOf(Run(*padded, five, 8).bytes));
    EXPECT_EQ("35000000", OvrinTest::Hex(Run(*wide, five, 4).bytes));
    EXPECT_EQ("000000300000003500000000", OvrinTest::Hex(Run(*paddedWide, five, 12).bytes));
    EXPECT_EQ(8, Run(*paddedWide, five, 12).length);
}
} // namespace
