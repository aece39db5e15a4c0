// The parameter value converter: the length and indicator rules (NULL, SQL_NTS, SQL_DEFAULT_PARAM, data at
// execution), SQL_C_DEFAULT, the target capacity of character and binary values, the errors with their row and
// parameter number, and the converter cache.
#include "ODBC/QueryManager/ParamValueConverter.h"

#include "ODBC/DataProcessing/ExecuteParamSource.h"
#include "ODBC/ParamConversionTestSupport.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using namespace std::string_literals;

namespace ParamValueConverterTestSupport
{
constexpr std::int64_t NONE = std::numeric_limits<std::int64_t>::min(); // no octet length or indicator pointer
// A column size of 0 stored in the IPD record, as SQLBindParameter stores it (a plain 0 leaves the type's default).
constexpr std::uint64_t SIZE_ZERO = std::numeric_limits<std::uint64_t>::max();

/// One bound value: SQL side, C side, the application's bytes and its two length values.
struct ValueCase
{
    const char* what;         // what the case pins
    short sqlType;            // the IPD record's SQL type
    std::uint64_t columnSize; // SQL_DESC_LENGTH
    short cType;              // the application's C type
    bool hasData;             // false: a null data pointer
    std::string data;         // ASCII; widened to the C encoding for SQL_C_WCHAR
    std::int64_t octetLength; // NONE: no pointer; a positive value counts characters of a SQL_C_WCHAR value
    std::int64_t indicator;   // NONE: no pointer
    std::string expected;     // "false", "default", "NULL", "len=<C length> value=<text or hex>" or the failure
};

class ParamValueConverterTest : public ParamConversionTestSupport::WithParameters
{
protected:
    /// The application's bytes of a case in the C type's encoding.
    static std::string Encode(const std::string& in_text, const SqlCTypeMetadata& in_metadata)
    {
        if (SQL_C_WCHAR != in_metadata.GetSqlCType())
            return in_text;
        const EncodingType encoding = in_metadata.GetEncoding();
        const std::size_t unit = EncodingInfo::GetNumBytesInCodeUnit(encoding);
        const bool bigEndian = ENC_UTF_16BE == encoding || ENC_UTF_32BE == encoding;
        std::string bytes;
        for (char c : in_text)
        {
            std::string codeUnit(unit, '\0');
            codeUnit[bigEndian ? unit - 1 : 0] = c;
            bytes += codeUnit;
        }
        return bytes;
    }

    /// The outcome of converting a case as parameter 1 of DSI row 7.
    std::string Convert(const ValueCase& in_case)
    {
        const bool sizeZero = SIZE_ZERO == in_case.columnSize;
        DescribeParam(1, in_case.sqlType, sizeZero ? 0 : in_case.columnSize);
        if (sizeZero)
        {
            EXPECT_EQ(SQL_SUCCESS, m_ipd->SQLSetDescFieldW(1, SQL_DESC_LENGTH, nullptr, 0));
        }
        ParamValueConverter converter(Conn().GetDiagManager(), DSIConn());
        ExecuteParamSource source(IpdRecord(1), true, false);
        SqlCData cData(*DSIConn().GetSqlCTypeMetadataFactory(), in_case.cType);
        if (SQL_C_DEFAULT == in_case.cType) // as the APD record's OverrideEncodingIfNeeded does for a character type
            cData.GetMetadata()->SetEncoding(DSIConn().GetSqlCTypeMetadataFactory()->GetCCharEncoding());
        std::string bytes = Encode(in_case.data, *cData.GetMetadata());
        bytes.append(8, '\0'); // room for a terminator of any width
        if (in_case.hasData)
            cData.SetBuffer(bytes.data());
        std::int64_t octetLength = in_case.octetLength;
        if (octetLength > 0 && SQL_C_WCHAR == in_case.cType)
            octetLength *= EncodingInfo::GetNumBytesInCodeUnit(cData.GetMetadata()->GetEncoding());
        std::int64_t indicator = in_case.indicator;
        bool converted = false;
        const std::string failure = Failure(
            [&]
            {
                converted =
                    converter.ConvertInputParamValue(NONE == in_case.octetLength ? nullptr : &octetLength,
                                                     NONE == indicator ? nullptr : &indicator, cData, 7, 1, source);
            });
        if ("none" != failure)
            return failure;
        if (!converted)
            return "false";
        if (source.IsInputDefaultValue())
            return "default";
        SqlData& target = source.GetSqlData();
        if (target.IsNull())
            return "NULL";
        const std::string value =
            target.GetMetadata()->IsAnyCharacterType()
                ? std::string(reinterpret_cast<const char*>(target.GetBuffer()), target.GetLength())
                : Hex(target.GetBuffer(), target.GetLength());
        return "len=" + std::to_string(cData.GetDataLength()) + " value=" + value;
    }
};
} // namespace ParamValueConverterTestSupport

using namespace ParamValueConverterTestSupport;

namespace
{
TEST_F(ParamValueConverterTest, LengthIndicatorAndCapacityRules)
{
    const std::int64_t unit = static_cast<std::int64_t>(EncodingInfo::GetNumBytesInCodeUnit(
        SqlCData(*DSIConn().GetSqlCTypeMetadataFactory(), SQL_C_WCHAR).GetMetadata()->GetEncoding()));
    const ValueCase cases[] = {
        // SQL_NTS: the text is measured up to its terminator (of the C encoding's code-unit width for WCHAR).
        {"NTS CHAR", SQL_VARCHAR, 10, SQL_C_CHAR, true, "abc", SQL_NTS, NONE, "len=3 value=abc"},
        {"NTS WCHAR", SQL_VARCHAR, 10, SQL_C_WCHAR, true, "abc", SQL_NTS, NONE,
         "len=" + std::to_string(3 * unit) + " value=abc"},
        // SQL_NTS for BINARY: the bytes before the first zero byte.
        {"NTS BINARY", SQL_VARBINARY, 10, SQL_C_BINARY, true, "\x01\x02\x00\x03"s, SQL_NTS, NONE, "len=2 value=0102"},
        // No octet-length pointer counts as SQL_NTS.
        {"no length pointer", SQL_VARCHAR, 10, SQL_C_CHAR, true, "abcd", NONE, NONE, "len=4 value=abcd"},
        // An explicit length wins over the terminator.
        {"explicit length", SQL_VARCHAR, 10, SQL_C_CHAR, true, "abcd", 2, NONE, "len=2 value=ab"},
        // Three characters into VARCHAR(2): the capacity is 2 (TargetCapacity), but the character converter sizes its
        // own target from the source and reports no truncation; that is the converter's rule.
        {"VARCHAR(2) from 3", SQL_VARCHAR, 2, SQL_C_CHAR, true, "abc", SQL_NTS, NONE, "len=3 value=abc"},
        // Four hexadecimal characters make two bytes: capacity 2 of VARBINARY(10).
        {"hex into VARBINARY(10)", SQL_VARBINARY, 10, SQL_C_CHAR, true, "ABCD", 4, NONE, "len=4 value=ABCD"},
        {"wide hex into VARBINARY(10)", SQL_VARBINARY, 10, SQL_C_WCHAR, true, "0a0B", 4, NONE,
         "len=" + std::to_string(4 * unit) + " value=0A0B"},
        // An odd digit count is an invalid value.
        {"odd hex digits", SQL_VARBINARY, 10, SQL_C_CHAR, true, "ABC", 3, NONE, "22018 InvalidCharValForCast 7 1"},
        // SQL_NULL_DATA with a null data pointer: a NULL value, no error.
        {"NULL indicator", SQL_VARCHAR, 10, SQL_C_CHAR, false, "", 0, SQL_NULL_DATA, "NULL"},
        // An indicator without a data pointer is NULL too.
        {"indicator, no data", SQL_INTEGER, 0, SQL_C_SLONG, false, "", NONE, 0, "NULL"},
        // SQL_DEFAULT_PARAM: the default flag, nothing converted.
        {"default", SQL_VARCHAR, 10, SQL_C_CHAR, true, "abc", SQL_DEFAULT_PARAM, NONE, "default"},
        {"default without data", SQL_VARCHAR, 10, SQL_C_CHAR, false, "", SQL_DEFAULT_PARAM, 0, "default"},
        // Data at execution: supplied later.
        {"SQL_DATA_AT_EXEC", SQL_VARCHAR, 10, SQL_C_CHAR, true, "abc", SQL_DATA_AT_EXEC, NONE, "false"},
        {"SQL_LEN_DATA_AT_EXEC(10)", SQL_VARCHAR, 10, SQL_C_CHAR, false, "", SQL_LEN_DATA_AT_EXEC(10), 0, "false"},
        // SQL_C_DEFAULT takes the SQL type's default C type: CHAR text for VARCHAR, a 4-byte integer for INTEGER.
        {"C DEFAULT to VARCHAR", SQL_VARCHAR, 10, SQL_C_DEFAULT, true, "xyz", SQL_NTS, NONE, "len=3 value=xyz"},
        {"C DEFAULT to INTEGER", SQL_INTEGER, 0, SQL_C_DEFAULT, true, "\x07\x00\x00\x00"s, SQL_NTS, NONE,
         "len=4 value=07000000"},
        // A fixed C type takes its own octet length: SQL_NTS is not consulted.
        {"SLONG with NTS", SQL_INTEGER, 0, SQL_C_SLONG, true, "\x09\x00\x00\x00"s, SQL_NTS, NONE,
         "len=4 value=09000000"},
        // BINARY into a shorter VARBINARY: sent whole, the column size is no limit of the value.
        {"BINARY into VARBINARY(2)", SQL_VARBINARY, 2, SQL_C_BINARY, true, "\x01\x02\x03"s, 3, NONE,
         "len=3 value=010203"},
        // The text of a fixed C type keeps the bound of the column size: a number whole or 22001.
        {"SLONG into VARCHAR(2)", SQL_VARCHAR, 2, SQL_C_SLONG, true, "\x39\x30\x00\x00"s, NONE, NONE,
         "22001 StrRightTruncErr 7 1"},
        // No indicator and no data pointer: HY009.
        {"no data, no indicator", SQL_VARCHAR, 10, SQL_C_CHAR, false, "", 5, NONE,
         "HY009 InvalidNullPointerInputParamConv 7 1"},
        {"no data, no pointers", SQL_INTEGER, 0, SQL_C_SLONG, false, "", NONE, NONE,
         "HY009 InvalidNullPointerInputParamConv 7 1"},
        // A negative octet length other than the special values: HY090.
        {"octet length -7", SQL_VARCHAR, 10, SQL_C_CHAR, true, "abc", -7, NONE, "HY090 InvalidStrOrBuffLen 7 1"},
        // A column size of 0: no bound for text and bytes, an empty value included; no room for a fixed C type's text,
        // which its converter refuses. Each needs the holder (sized 0 from the start) to have a buffer to hand over.
        {"empty text into VARCHAR(0)", SQL_VARCHAR, SIZE_ZERO, SQL_C_CHAR, true, "", SQL_NTS, NONE, "len=0 value="},
        {"text into VARCHAR(0)", SQL_VARCHAR, SIZE_ZERO, SQL_C_CHAR, true, "abc", SQL_NTS, NONE, "len=3 value=abc"},
        {"empty wide text into WVARCHAR(0)", SQL_WVARCHAR, SIZE_ZERO, SQL_C_WCHAR, true, "", SQL_NTS, NONE,
         "len=0 value="},
        {"empty bytes into VARBINARY(0)", SQL_VARBINARY, SIZE_ZERO, SQL_C_BINARY, true, "", 0, NONE, "len=0 value="},
        {"SLONG into VARCHAR(0)", SQL_VARCHAR, SIZE_ZERO, SQL_C_SLONG, true, "\x05\x00\x00\x00"s, NONE, NONE,
         "22001 StrRightTruncErr 7 1"},
        {"DATE into VARCHAR(0)", SQL_VARCHAR, SIZE_ZERO, SQL_C_TYPE_DATE, true, "\xe8\x07\x01\x00\x05\x00"s, NONE, NONE,
         "22003 NumericValOutOfRange 7 1"},
        // A NULL into a holder of size 0, which has no buffer: SQL NULL without a conversion, with or without a
        // buffer of the application's, for character, binary and fixed types alike.
        {"NULL into VARCHAR(0)", SQL_VARCHAR, SIZE_ZERO, SQL_C_CHAR, false, "", 0, SQL_NULL_DATA, "NULL"},
        {"NULL with a buffer into VARCHAR(0)", SQL_VARCHAR, SIZE_ZERO, SQL_C_CHAR, true, "abc", 3, SQL_NULL_DATA,
         "NULL"},
        {"NULL into LONGVARBINARY(0)", SQL_LONGVARBINARY, SIZE_ZERO, SQL_C_BINARY, false, "", 0, SQL_NULL_DATA, "NULL"},
        {"wide NULL into WVARCHAR(0)", SQL_WVARCHAR, SIZE_ZERO, SQL_C_WCHAR, true, "", 0, SQL_NULL_DATA, "NULL"},
        {"SLONG NULL into VARCHAR(0)", SQL_VARCHAR, SIZE_ZERO, SQL_C_SLONG, true, "\x05\x00\x00\x00"s, NONE,
         SQL_NULL_DATA, "NULL"},
        {"indicator, no data, into VARBINARY(0)", SQL_VARBINARY, SIZE_ZERO, SQL_C_BINARY, false, "", NONE, 0, "NULL"},
        // A capacity above 32 bits is refused before anything is read.
        {"capacity above 2^32", SQL_VARCHAR, 8000000000ull, SQL_C_CHAR, true, "a", 6000000000ll, NONE, "bad_alloc"},
    };
    for (const ValueCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, Convert(c)) << c.what;
    }
}

// The capacity of character and binary targets: bounded by the column size (in code units of a wide type), by the
// most bytes the text can need in the SQL encoding, and by half the hexadecimal characters for binary targets.
TEST_F(ParamValueConverterTest, TargetCapacity)
{
    const struct
    {
        const char* what;
        short cType;
        EncodingType cEncoding;
        short sqlType;
        std::uint64_t columnSize;
        EncodingType sqlEncoding;
        std::int64_t length;
        std::uint64_t expected;
    } cases[] = {
        {"3 chars into VARCHAR(2)", SQL_C_CHAR, ENC_UTF_8, SQL_VARCHAR, 2, ENC_UTF_8, 3, 2},
        {"UTF-32 3 chars into VARCHAR(10) UTF-8", SQL_C_WCHAR, ENC_UTF_32LE, SQL_VARCHAR, 10, ENC_UTF_8, 12,
         std::min<std::uint64_t>(10, EncodingInfo::DoGetMaxBytesAfterConversion(12, ENC_UTF_32LE, ENC_UTF_8))},
        {"UTF-32 1 char into VARCHAR(10) UTF-8", SQL_C_WCHAR, ENC_UTF_32LE, SQL_VARCHAR, 10, ENC_UTF_8, 4,
         EncodingInfo::DoGetMaxBytesAfterConversion(4, ENC_UTF_32LE, ENC_UTF_8)},
        {"3 chars into WVARCHAR(5) UTF-16", SQL_C_CHAR, ENC_UTF_8, SQL_WVARCHAR, 5, ENC_UTF_16LE, 3,
         std::min<std::uint64_t>(10, EncodingInfo::DoGetMaxBytesAfterConversion(3, ENC_UTF_8, ENC_UTF_16LE))},
        {"9 chars into WVARCHAR(2) UTF-16: 2 code units", SQL_C_CHAR, ENC_UTF_8, SQL_WVARCHAR, 2, ENC_UTF_16LE, 9, 4},
        {"9 chars into WVARCHAR(2) UTF-32: 2 code units", SQL_C_CHAR, ENC_UTF_8, SQL_WVARCHAR, 2, ENC_UTF_32LE, 9, 8},
        {"4 hex chars into VARBINARY(10)", SQL_C_CHAR, ENC_UTF_8, SQL_VARBINARY, 10, ENC_UTF_8, 4, 2},
        {"4 UTF-16 hex chars into VARBINARY(10)", SQL_C_WCHAR, ENC_UTF_16LE, SQL_VARBINARY, 10, ENC_UTF_8, 8, 2},
        {"4 UTF-32 hex chars into VARBINARY(10)", SQL_C_WCHAR, ENC_UTF_32LE, SQL_VARBINARY, 10, ENC_UTF_8, 16, 2},
        {"40 hex chars into VARBINARY(10)", SQL_C_CHAR, ENC_UTF_8, SQL_VARBINARY, 10, ENC_UTF_8, 40, 10},
        {"5 bytes into VARBINARY(3)", SQL_C_BINARY, ENC_UTF_8, SQL_VARBINARY, 3, ENC_UTF_8, 5, 3},
        {"2 bytes into VARBINARY(3)", SQL_C_BINARY, ENC_UTF_8, SQL_VARBINARY, 3, ENC_UTF_8, 2, 2},
        {"SLONG into VARCHAR(20): the column size", SQL_C_SLONG, ENC_UTF_8, SQL_VARCHAR, 20, ENC_UTF_8, 4, 20},
        {"no column size: binary length", SQL_C_BINARY, ENC_UTF_8, SQL_VARBINARY, 0, ENC_UTF_8, 7, 7},
        {"no column size: hex chars", SQL_C_CHAR, ENC_UTF_8, SQL_VARBINARY, 0, ENC_UTF_8, 4, 2},
        {"no column size: text", SQL_C_CHAR, ENC_UTF_8, SQL_VARCHAR, 0, ENC_UTF_16LE, 3,
         EncodingInfo::DoGetMaxBytesAfterConversion(3, ENC_UTF_8, ENC_UTF_16LE)},
        {"no column size: fixed C type", SQL_C_SLONG, ENC_UTF_8, SQL_VARCHAR, 0, ENC_UTF_8, 4, 0},
    };
    for (const auto& c : cases)
    {
        AutoPtr<SqlCTypeMetadata> cMetadata =
            DSIConn().GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(c.cType);
        cMetadata->SetEncoding(c.cEncoding);
        AutoPtr<SqlTypeMetadata> sqlMetadata =
            DSIConn().GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(c.sqlType);
        sqlMetadata->SetLength(c.columnSize);
        sqlMetadata->SetEncoding(c.sqlEncoding);
        ASSERT_EQ(c.columnSize, sqlMetadata->GetColumnSize()) << c.what;
        EXPECT_EQ(c.expected, ParamValueConverter::GetTargetCapacity(*cMetadata, c.cType, *sqlMetadata, c.length))
            << c.what;
    }
}

// The octet-length table of character and binary values, whole.
TEST_F(ParamValueConverterTest, LengthOfSourceData)
{
    char data[] = "x";
    const struct
    {
        std::int64_t octetLength; // NONE: no pointer
        bool hasData;
        std::string expected;
    } cases[] = {
        {NONE, true, "-3"},                                     // no pointer: measured by the caller
        {SQL_NTS, true, "-3"},                                  // SQL_NTS: measured by the caller
        {NONE, false, "HY090 InvalidStrOrBuffLen 4 2"},         // nothing to measure
        {SQL_NTS, false, "HY090 InvalidStrOrBuffLen 4 2"},      // nothing to measure
        {5, true, "5"},                                         // the value
        {0, true, "0"},                                         // an empty value
        {0, false, "0"},                                        // an empty value needs no data
        {5, false, "HY090 InvalidStrOrBuffLen 4 2"},            // a length without data
        {-7, true, "HY090 InvalidStrOrBuffLen 4 2"},            // a negative length
        {SQL_NULL_DATA, true, "HY090 InvalidStrOrBuffLen 4 2"}, // not a length
    };
    for (const auto& c : cases)
    {
        std::int64_t length = c.octetLength;
        std::int64_t result = 0;
        std::string outcome = Failure(
            [&]
            {
                result = ParamValueConverter::GetLengthOfSourceData(c.hasData ? data : nullptr,
                                                                    NONE == c.octetLength ? nullptr : &length, 4, 2);
            });
        if ("none" == outcome)
            outcome = std::to_string(result);
        EXPECT_EQ(c.expected, outcome) << c.octetLength << " data " << c.hasData;
    }
}

// One converter per parameter number for the execution: made on first need, reused for every later set, kept in
// slots that Reset empties and the taking-over constructor moves.
TEST_F(ParamValueConverterTest, ConverterCache)
{
    DescribeParam(1, SQL_INTEGER);
    ParamValueConverter converter(Conn().GetDiagManager(), DSIConn());
    ExecuteParamSource source(IpdRecord(1), true, false);
    SqlCData cData(*DSIConn().GetSqlCTypeMetadataFactory(), SQL_C_SLONG);
    std::int32_t value = 11;
    cData.SetBuffer(&value);

    ICToSqlConverter* first = converter.GetConverter(3, cData, source.GetSqlData());
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(3u, converter.GetNumSlots()); // parameter 3 first grows the cache to three slots
    EXPECT_EQ(first, converter.GetConverter(3, cData, source.GetSqlData()));

    ASSERT_TRUE(converter.ConvertInputParamValue(nullptr, nullptr, cData, 1, 3, source));
    value = 12;
    ASSERT_TRUE(converter.ConvertInputParamValue(nullptr, nullptr, cData, 2, 3, source));
    EXPECT_EQ("0C000000", Hex(source.GetSqlData().GetBuffer(), 4)); // the next set through the same converter
    EXPECT_EQ(first, converter.GetConverter(3, cData, source.GetSqlData()));

    ParamValueConverter taker(converter);
    EXPECT_EQ(0u, converter.GetNumSlots());
    EXPECT_EQ(3u, taker.GetNumSlots());
    EXPECT_EQ(first, taker.GetConverter(3, cData, source.GetSqlData()));

    taker.Reset();
    EXPECT_EQ(3u, taker.GetNumSlots()); // Reset keeps three empty slots
    EXPECT_NE(nullptr, taker.GetConverter(3, cData, source.GetSqlData()));
}

// A NULL or default set after a value set leaves no stale flag: each set says what it is.
TEST_F(ParamValueConverterTest, DefaultFlagFollowsEachSet)
{
    DescribeParam(1, SQL_VARCHAR, 10);
    ParamValueConverter converter(Conn().GetDiagManager(), DSIConn());
    ExecuteParamSource source(IpdRecord(1), true, false);
    SqlCData cData(*DSIConn().GetSqlCTypeMetadataFactory(), SQL_C_CHAR);
    char text[] = "abc";
    cData.SetBuffer(text);
    std::int64_t length = SQL_DEFAULT_PARAM;
    ASSERT_TRUE(converter.ConvertInputParamValue(&length, nullptr, cData, 1, 1, source));
    EXPECT_TRUE(source.IsInputDefaultValue());
    length = SQL_NTS;
    ASSERT_TRUE(converter.ConvertInputParamValue(&length, nullptr, cData, 2, 1, source));
    EXPECT_FALSE(source.IsInputDefaultValue());
    EXPECT_EQ("abc",
              std::string(reinterpret_cast<char*>(source.GetSqlData().GetBuffer()), source.GetSqlData().GetLength()));
}
} // namespace
