// C BINARY, C BIT and C GUID parameters: bytes taken as they stand (an exact-numeric image validated), the BIT byte
// held to 0 and 1 for every target, and the GUID text never cut.
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"
#include "TypedDataWrapper/TDWTime.h"

#include "CToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::CSource;
using OvrinTest::SqlOutcome;
using OvrinTest::SqlTarget;

// Drives C BINARY, C BIT and C GUID parameter bytes through the conversion fixture and compares
// the result, the value and the length with the expected ones. Most tests describe a source and a
// target and let the inherited Convert do the whole round. The interval test builds source, target
// and converter itself, because it needs old data in the target before the conversion runs.
class FixedSourceToSqlTest : public OvrinTest::CToSqlConversionTest
{
protected:
    // The string's size is the parameter's length, so a zero byte counts as data. Build such input
    // with std::string(n, '\0'), since a plain literal ends at its first zero.
    SqlOutcome FromBinary(const std::string& in_bytes, const SqlTarget& in_target)
    {
        return Convert({SQL_C_BINARY, in_bytes}, in_target);
    }
};

/// Every SQL type with a fixed-size value, by ODBC code (intervals with their default precisions).
const short FIXED_TARGETS[] = {SQL_BIT,
                               SQL_NUMERIC,
                               SQL_DECIMAL,
                               SQL_TINYINT,
                               SQL_SMALLINT,
                               SQL_INTEGER,
                               SQL_BIGINT,
                               SQL_REAL,
                               SQL_FLOAT,
                               SQL_DOUBLE,
                               SQL_TYPE_DATE,
                               SQL_TYPE_TIME,
                               SQL_TYPE_TIMESTAMP,
                               SQL_INTERVAL_YEAR,
                               SQL_INTERVAL_MONTH,
                               SQL_INTERVAL_DAY,
                               SQL_INTERVAL_HOUR,
                               SQL_INTERVAL_MINUTE,
                               SQL_INTERVAL_SECOND,
                               SQL_INTERVAL_YEAR_TO_MONTH,
                               SQL_INTERVAL_DAY_TO_HOUR,
                               SQL_INTERVAL_DAY_TO_MINUTE,
                               SQL_INTERVAL_DAY_TO_SECOND,
                               SQL_INTERVAL_HOUR_TO_MINUTE,
                               SQL_INTERVAL_HOUR_TO_SECOND,
                               SQL_INTERVAL_MINUTE_TO_SECOND,
                               SQL_GUID};

TEST_F(FixedSourceToSqlTest, BinaryToFixedSizeTargetsNeedsTheExactImage)
{
    // Four different bytes, taken in the machine's own order, so a swapped or shifted copy would
    // show: 1 * 16777216 + 2 * 65536 + 3 * 256 + 4 = 16909060.
    const std::int32_t four = 0x01020304;
    EXPECT_EQ("16909060", FromBinary(OvrinTest::ValueBytes(four), {SQL_INTEGER}).Brief());
    // One byte fewer and one more than the four of an INTEGER: neither padded nor cut.
    for (const std::string& bytes : {std::string(3, '\1'), std::string(5, '\1')})
    {
        const SqlOutcome outcome = FromBinary(bytes, {SQL_INTEGER});
        EXPECT_EQ("22003 invalid", outcome.result);
        EXPECT_EQ(4u, outcome.length);
        EXPECT_EQ("00000000", outcome.HexValue()) << "the value is not touched";
    }
    // An empty value is refused by every fixed-size type; it becomes neither zero nor NULL.
    for (short target : FIXED_TARGETS)
        EXPECT_EQ("22003 invalid", FromBinary("", {target}).result) << "no bytes to " << target;

    // Only the size counts here, so a BIT can hold 5. The same byte sent as C BIT is held to 0 and
    // 1.
    EXPECT_EQ("5", FromBinary("\x05", {SQL_BIT}).Brief()) << "the bytes are not checked";
    EXPECT_EQ("22003 invalid", FromBinary("\x01\x01", {SQL_BIT}).result);

    // A NaN with a payload, compared as bytes because a NaN is not equal even to itself.
    const std::uint64_t nanBits = 0x7FF8000000000123ull;
    EXPECT_EQ(OvrinTest::ValueBytes(nanBits), FromBinary(OvrinTest::ValueBytes(nanBits), {SQL_DOUBLE}).value);

    // TIME from its packed 10 bytes: hour, minute, second at 0, 2, 4 and the fraction at 6.
    std::string packed;
    // Second 61 comes through as given: the image is measured, but its fields are not held to a
    // range.
    for (std::uint16_t field : {std::uint16_t{23}, std::uint16_t{59}, std::uint16_t{61}})
        packed += OvrinTest::ValueBytes(field);
    packed += OvrinTest::ValueBytes(std::uint32_t{123456789});
    EXPECT_EQ("23:59:61.123456789", FromBinary(packed, {SQL_TYPE_TIME}).Brief());
    // Two more bytes give the size of the value in memory, yet only the packed 3 * 2 + 4 = 10 are
    // accepted. The refusal rests on the length, not on where the extra bytes stand.
    EXPECT_EQ("22003 invalid", FromBinary(packed + std::string(2, '\0'), {SQL_TYPE_TIME}).result)
        << "the value's 12 bytes";

    TDWGuid guid;
    guid.Set("01234567-89ab-cdef-0123-456789abcdef", 36, false);
    // The 16 bytes of the GUID alone are too few: the target wants the whole TDWGuid, its flag
    // included.
    EXPECT_EQ("22003 invalid", FromBinary(std::string(reinterpret_cast<const char*>(&guid), 16), {SQL_GUID}).result);
    guid.Valid = false;
    // The word "invalid" here is the copied flag as the fixture shows it, not a 22003 result: the
    // conversion succeeds and does not work the flag out anew.
    EXPECT_EQ("01234567-89AB-CDEF-0123-456789ABCDEF invalid",
              FromBinary(OvrinTest::ValueBytes(guid), {SQL_GUID}).Brief())
        << "20 bytes copied, the validity flag included";
}

TEST_F(FixedSourceToSqlTest, BinaryExactNumericImageIsValidated)
{
    TDWExactNumericType value;
    value.Set("-12.50", 6, true);
    const SqlTarget decimal{SQL_DECIMAL, {}, ENC_INVALID, 10, 2};
    EXPECT_EQ("-12.50", FromBinary(OvrinTest::ValueBytes(value), decimal).Brief()) << "precision and scale not applied";
    // 69 bytes, one more than the image, fail on size alone.
    EXPECT_EQ("22003 invalid", FromBinary(OvrinTest::ValueBytes(value) + "x", decimal).result);
    // An image whose word count or sign later operations would trust: refused, not copied.
    EXPECT_EQ("22003 invalid", FromBinary(std::string(68, '\xFF'), decimal).result);
    // The size of 68 is right, so the contents are what is refused: a zeroed buffer does not pass
    // for the number 0.
    EXPECT_EQ("22003 invalid", FromBinary(std::string(68, '\0'), {SQL_NUMERIC}).result);
}

TEST_F(FixedSourceToSqlTest, BinaryToCharacterAndBinaryTargets)
{
    // Every byte, whatever the SQL length: a parameter's column size is no limit of its value.
    const std::string ten = "0123456789";
    // Eleven bytes into VARBINARY(10) arrive whole and without a truncation result.
    SqlOutcome outcome = FromBinary(ten + "A", {SQL_VARBINARY, 10});
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ(ten + "A", outcome.value);
    EXPECT_EQ(ten, FromBinary(ten, {SQL_VARBINARY, 10}).value);
    // Unlike the fixed-size targets, a variable one takes no bytes as a valid empty value.
    outcome = FromBinary("", {SQL_VARBINARY, 10});
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ(0u, outcome.length);
    EXPECT_EQ(std::string(3000, 'b'), FromBinary(std::string(3000, 'b'), {SQL_LONGVARBINARY, 0}).value);

    // The bytes unchanged into a character type, whatever they are and however many.
    EXPECT_EQ(ten, FromBinary(ten, {SQL_VARCHAR, 5, ENC_UTF_16LE}).value);
    // Eleven bytes exceed five UTF-16 units and do not even make whole units, yet nothing is cut
    // or reported.
    EXPECT_EQ(ten + "A", FromBinary(ten + "A", {SQL_VARCHAR, 5, ENC_UTF_16LE}).value);
    // The text is not widened: 300 bytes go in and 300 come out, not 600.
    EXPECT_EQ(std::string(300, 'w'), FromBinary(std::string(300, 'w'), {SQL_WVARCHAR, 255, ENC_UTF_16LE}).value)
        << "SQL_C_BINARY text into the described WVARCHAR(255), as PDO binds it";
    EXPECT_EQ("abc", FromBinary("abc", {SQL_WVARCHAR, 0, ENC_UTF_16LE}).value) << "an odd byte count passes";
}

TEST_F(FixedSourceToSqlTest, BitBytesIntoEveryTarget)
{
    // The expected strings are in the fixture's notation: character targets as the hex of their
    // bytes, the others as the value. The digit '0' is thus 30 in one byte, 3000 in UTF-16LE and
    // 0030 in UTF-16BE.
    struct Case
    {
        SqlTarget target;
        const char* zero;
        const char* one;
    };
    // A closing true in a target selects the unsigned integer.
    const Case cases[] = {
        {{SQL_CHAR, 1}, "30", "31"},
        {{SQL_VARCHAR, 10}, "30", "31"},
        {{SQL_LONGVARCHAR, 0}, "30", "31"},
        {{SQL_WCHAR, 1, ENC_UTF_16LE}, "3000", "3100"},
        {{SQL_WVARCHAR, 1, ENC_UTF_16BE}, "0030", "0031"},
        {{SQL_WLONGVARCHAR, 1, ENC_UTF_32LE}, "30000000", "31000000"},
        {{SQL_BIT}, "0", "1"},
        {{SQL_NUMERIC, {}, ENC_INVALID, 10, 2}, "0", "1"}, // scale 0: the SQL precision and scale are not applied
        {{SQL_DECIMAL}, "0", "1"},
        {{SQL_TINYINT}, "0", "1"},
        {{SQL_TINYINT, {}, ENC_INVALID, {}, {}, {}, true}, "0", "1"},
        {{SQL_SMALLINT}, "0", "1"},
        {{SQL_SMALLINT, {}, ENC_INVALID, {}, {}, {}, true}, "0", "1"},
        {{SQL_INTEGER}, "0", "1"},
        {{SQL_INTEGER, {}, ENC_INVALID, {}, {}, {}, true}, "0", "1"},
        {{SQL_BIGINT}, "0", "1"},
        {{SQL_BIGINT, {}, ENC_INVALID, {}, {}, {}, true}, "0", "1"},
        {{SQL_REAL}, "0", "1"},
        {{SQL_FLOAT}, "0", "1"},
        {{SQL_DOUBLE}, "0", "1"},
        {{SQL_INTERVAL_DAY}, "0", "1"},
        {{SQL_INTERVAL_HOUR}, "0", "1"},
        {{SQL_INTERVAL_MINUTE}, "0", "1"},
        {{SQL_INTERVAL_MONTH}, "0", "1"},
        {{SQL_INTERVAL_SECOND}, "0 0", "1 0"},
        {{SQL_INTERVAL_YEAR}, "0", "1"},
    };
    for (const Case& c : cases)
    {
        // The zero byte needs the counted constructor: the literal "\0" would give an empty
        // source.
        EXPECT_EQ(c.zero, Convert({SQL_C_BIT, std::string(1, '\0')}, c.target).Brief()) << c.target.sqlType;
        EXPECT_EQ(c.one, Convert({SQL_C_BIT, "\x01"}, c.target).Brief()) << c.target.sqlType;
        // ODBC allows 0 and 1 only: 2 is not sent as BIT 2, nor 255 as TINYINT -1.
        for (const char* other : {"\x02", "\xFF"})
        {
            // The result is 22003 for interval targets too, where a DOUBLE that is too large gives
            // 22015.
            const SqlOutcome outcome = Convert({SQL_C_BIT, other}, c.target);
            EXPECT_EQ("22003 large", outcome.result) << c.target.sqlType;
        }
    }
    // Fails when a row is added or dropped, so the table and this count change together.
    EXPECT_EQ(26u, sizeof cases / sizeof cases[0]) << "the 26 cells of the C BIT row";
}

TEST_F(FixedSourceToSqlTest, BitWritesTheWholeInterval)
{
    AutoPtr<SqlTypeMetadata> type = MakeSqlType({SQL_INTERVAL_SECOND});
    AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*type);
    // Old contents that differ from the result in every field. A converter that wrote the leading
    // field alone would leave "1 999 -".
    const TDWSecondInterval stale{7, 999, true, {}};
    std::memcpy(target->GetBuffer(), &stale, sizeof stale);
    SqlCData source(m_cFactory, SQL_C_BIT);
    // The source refers to bytes kept in this string, so it must live until Run has returned.
    std::string storage;
    DescribeSource({SQL_C_BIT, "\x01"}, source, storage);
    // Created only after the source is described and the target exists, as both are passed to the
    // factory.
    AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *target, &m_listener);
    EXPECT_EQ("1 0", Run(*converter, source, *target).Brief()) << "the sign cleared and the fraction 0";
}

TEST_F(FixedSourceToSqlTest, GuidTextIsNeverCut)
{
    TDWGuid guid;
    guid.Data1 = 0x12345678;
    guid.Data2 = 0x9ABC;
    guid.Data3 = 0xDEF0;
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<std::uint8_t>(i + 1);
    // A C GUID is the 16 bytes without the validity flag, unlike the 20 that C BINARY needs for a
    // GUID target.
    const std::string bytes(reinterpret_cast<const char*>(&guid), 16);
    const std::string text = "12345678-9ABC-DEF0-0102-030405060708";
    const std::string hexText = OvrinTest::Hex(text.data(), text.size());
    EXPECT_EQ(hexText, Convert({SQL_C_GUID, bytes}, {SQL_CHAR, 36}).Brief());
    EXPECT_EQ(hexText, Convert({SQL_C_GUID, bytes}, {SQL_VARCHAR, 100}).Brief());
    // One character short of 36 refuses the whole text, with 22003 and not the 22001 of a number's
    // text.
    EXPECT_EQ("22003 invalid", Convert({SQL_C_GUID, bytes}, {SQL_CHAR, 35}).result);
    EXPECT_EQ("22003 invalid", Convert({SQL_C_GUID, bytes}, {SQL_VARCHAR, 0}).result) << "no length is no room";
    const SqlOutcome utf16 = Convert({SQL_C_GUID, bytes}, {SQL_WVARCHAR, 36, ENC_UTF_16LE});
    EXPECT_EQ(OvrinTest::Utf16Le(u"12345678-9ABC-DEF0-0102-030405060708"), utf16.value);
    EXPECT_EQ(72u, utf16.length);
    // 36 characters of 4 bytes: the length follows the text, not the column's 40.
    EXPECT_EQ(144u, Convert({SQL_C_GUID, bytes}, {SQL_WLONGVARCHAR, 40, ENC_UTF_32LE}).length);
    // Room is counted in characters: 20 UTF-16 units are 40 bytes, more than 36, and still too
    // few.
    EXPECT_EQ("22003 invalid", Convert({SQL_C_GUID, bytes}, {SQL_WVARCHAR, 20, ENC_UTF_16LE}).result);
    EXPECT_EQ("22003 invalid", Convert({SQL_C_GUID, bytes}, {SQL_WCHAR, 0, ENC_UTF_16LE}).result);
    // An all-zero GUID is an ordinary value with its full text.
    EXPECT_EQ(OvrinTest::Hex("00000000-0000-0000-0000-000000000000", 36),
              Convert({SQL_C_GUID, std::string(16, '\0')}, {SQL_CHAR, 36}).Brief());
    // No "invalid" follows the text, so the target's flag is set although the source carries none.
    EXPECT_EQ(text, Convert({SQL_C_GUID, bytes}, {SQL_GUID}).Brief()) << "a valid GUID equal to the source";
}
} // namespace
