// Character-backed values and their two converters: bounded copies to narrow and wide buffers (0 bytes, exactly
// long, short wide buffers, UTF-32), parsing only on typed access, rebuilding text only after it, and the members'
// own text rules.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBitType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharConverter.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharDoubleType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharExactNumericType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharGuidType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharIntervalDaySecondType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharRealType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharTimeType.h"
#include "Support/ErrorException.h"
#include "Support/PlatformFixture.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace char_backed_test
{
class CharBacked : public OvrinTest::WithPlatform
{
protected:
    void SetUp() override
    {
        WithPlatform::SetUp();
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities()));
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(
            AutoPtr<SqlCDataTypeUtilities>(new SqlCDataTypeUtilities()));
    }
    void TearDown() override
    {
        SingletonWrapperT<SqlDataTypeUtilities>::DeleteInstance();
        SingletonWrapperT<SqlCDataTypeUtilities>::DeleteInstance();
        WithPlatform::TearDown();
    }

    AutoPtr<SqlTypeMetadata> Metadata(short in_sqlType) { return m_sqlFactory.CreateNewSqlTypeMetadata(in_sqlType); }

    /// A narrow SQL-to-C conversion of the holder into a buffer of in_bytes (pre-filled with '#'); returns the
    /// buffer's bytes up to the first terminator (all of them when there is none).
    std::string ToNarrow(SqlData& in_holder, std::int64_t in_bytes, bool& out_truncated, std::int64_t& out_length)
    {
        std::string buffer(static_cast<std::size_t>(in_bytes) + 1, '#');
        SqlCData target(m_cFactory, SQL_C_CHAR);
        target.SetBuffer(buffer.data());
        DSCharConverter converter(in_bytes);
        std::unique_ptr<ConversionResult> result(converter.Convert(in_holder, target));
        out_truncated = result != nullptr;
        out_length = target.GetLength();
        return buffer.substr(0, std::min(buffer.find('\0'), static_cast<std::size_t>(in_bytes)));
    }

    /// The text a holder of the SQL type rebuilds from in_value written into its buffer (what a parameter sends),
    /// converted into a buffer of 64 bytes.
    template <typename Holder, typename Value> std::string RebuiltText(short in_sqlType, Value in_value)
    {
        AutoPtr<SqlTypeMetadata> metadata = Metadata(in_sqlType);
        Holder holder(*metadata);
        *reinterpret_cast<Value*>(holder.GetBuffer()) = in_value;
        bool truncated = false;
        std::int64_t length = 0;
        return ToNarrow(holder, 64, truncated, length);
    }

    std::string Text(const DSCharBaseDataType& in_holder)
    {
        return std::string(in_holder.GetCharBuffer(), in_holder.GetCharBufferLength());
    }

    SqlTypeMetadataFactory m_sqlFactory{ENC_UTF_8, ENC_UTF_16LE};
    SqlCTypeMetadataFactory m_cFactory;
};

TEST_F(CharBacked, NarrowBufferLengths)
{
    struct Case
    {
        const char* text;
        std::int64_t bytes;
        const char* expected; // what the buffer holds ("" for only a terminator or nothing written)
        bool truncated;
        const char* pins;
    };
    const Case cases[] = {
        {"12345", 0, "", true, "0 bytes: nothing written, truncation"},
        {".2345", 1, "", true, "1 byte: only the terminator (a number may lose the digits after its point)"},
        {"", 1, "", false, "1 byte holds an empty text"},
        {"1.345", 5, "1.34", true, "exactly as long as the text: all but the last, terminated"},
        {"12345", 5, "#####", true, "an integral number loses no digit: 22003, nothing written"},
        {"12345", 6, "12345", false, "room for the terminator"},
        {"12345", 64, "12345", false, "a long buffer"},
    };
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_DOUBLE);
    for (const Case& c : cases)
    {
        DSCharDoubleType holder(*metadata);
        holder.AttachCharBuffer(c.text, static_cast<std::uint32_t>(std::strlen(c.text)));
        bool truncated = false;
        std::int64_t length = -1;
        const std::string written = ToNarrow(holder, c.bytes, truncated, length);
        EXPECT_EQ(c.bytes == 0 ? std::string() : std::string(c.expected), c.bytes == 0 ? std::string() : written)
            << c.pins;
        EXPECT_EQ(c.truncated, truncated) << c.pins;
        EXPECT_EQ(static_cast<std::int64_t>(std::strlen(c.text)), length) << c.pins;
        EXPECT_FALSE(holder.IsValueAccessed()) << c.pins << ": a character copy parses nothing";
    }
}

// A 0-byte buffer is not touched at all.
TEST_F(CharBacked, ZeroByteBufferUntouched)
{
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_DOUBLE);
    DSCharDoubleType holder(*metadata);
    holder.AttachCharBuffer("12", 2);
    char buffer[2] = {'#', '#'};
    SqlCData target(m_cFactory, SQL_C_CHAR);
    target.SetBuffer(buffer);
    DSCharConverter converter(0);
    std::unique_ptr<ConversionResult> result(converter.Convert(holder, target));
    EXPECT_NE(nullptr, result);
    EXPECT_EQ('#', buffer[0]);
}

TEST_F(CharBacked, WideBufferLengths)
{
    struct Case
    {
        EncodingType encoding;
        std::int64_t bytes;
        std::u32string expected; // the units written before the terminator
        bool truncated;
        std::int64_t convertedLength;
        const char* pins;
    };
    const Case cases[] = {
        {ENC_UTF_16LE, 4, U".", true, 6, "UTF-16, 4 bytes: capacity 2, one unit and a terminator"},
        {ENC_UTF_16LE, 8, U".25", false, 6, "UTF-16 with room for the terminator"},
        {ENC_UTF_16LE, 5, U".", true, 6, "an odd byte count rounds the capacity down"},
        {ENC_UTF_16LE, 2, U"", true, 6, "capacity 1: only the terminator"},
        {ENC_UTF_32LE, 16, U".25", false, 12, "UTF-32 counts 4-byte units"},
        {ENC_UTF_32LE, 8, U".", true, 12, "UTF-32 truncated in units"},
    };
    // The text: a number may lose only the digits after its point, which comes first here.
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_DOUBLE);
    for (const Case& c : cases)
    {
        DSCharDoubleType holder(*metadata);
        holder.AttachCharBuffer(".25", 3);
        std::string buffer(static_cast<std::size_t>(c.bytes) + 8, '\x7f');
        SqlCData target(m_cFactory, SQL_C_WCHAR);
        target.SetBuffer(buffer.data());
        DSWCharConverter converter(c.bytes, c.encoding);
        std::unique_ptr<ConversionResult> result(converter.Convert(holder, target));
        EXPECT_EQ(c.truncated, result != nullptr) << c.pins;
        EXPECT_EQ(c.convertedLength, target.GetLength()) << c.pins;
        const std::size_t unit = c.encoding == ENC_UTF_32LE ? 4 : 2;
        std::u32string written;
        for (std::size_t at = 0; at + unit <= buffer.size(); at += unit)
        {
            const char32_t value =
                unit == 4 ? static_cast<unsigned char>(buffer[at]) | static_cast<unsigned char>(buffer[at + 1]) << 8
                          : static_cast<unsigned char>(buffer[at]) | static_cast<unsigned char>(buffer[at + 1]) << 8;
            if (value == 0)
                break;
            written.push_back(value);
        }
        EXPECT_TRUE(c.expected == written) << c.pins << ": " << written.size() << " units";
    }
}

// Below one unit of capacity nothing is written.
TEST_F(CharBacked, WideBufferBelowOneUnit)
{
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_DOUBLE);
    DSCharDoubleType holder(*metadata);
    holder.AttachCharBuffer("12", 2);
    char buffer[2] = {'#', '#'};
    SqlCData target(m_cFactory, SQL_C_WCHAR);
    target.SetBuffer(buffer);
    DSWCharConverter converter(1, ENC_UTF_16LE);
    std::unique_ptr<ConversionResult> result(converter.Convert(holder, target));
    EXPECT_NE(nullptr, result);
    EXPECT_EQ('#', buffer[0]);
    EXPECT_EQ(2, converter.GetCodeUnitSize());
    EXPECT_EQ(4, DSWCharConverter(8, ENC_UTF_32BE).GetCodeUnitSize());
    EXPECT_EQ(1, DSWCharConverter(8, ENC_UTF_8).GetCodeUnitSize());
}

// Wide application text becomes one byte per character, owned by the holder; a character beyond one byte is
// refused and leaves the holder's text as it was.
TEST_F(CharBacked, WideApplicationText)
{
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_DOUBLE);
    DSCharDoubleType holder(*metadata);
    holder.AttachCharBuffer("9", 1);
    const char16_t good[] = u"2.5";
    SqlCData source(m_cFactory, SQL_C_WCHAR);
    source.SetBuffer(const_cast<char16_t*>(good));
    source.SetDataLength(6);
    DSWCharConverter converter(0, ENC_UTF_16LE);
    EXPECT_EQ(nullptr, converter.Convert(source, holder));
    EXPECT_EQ("2.5", Text(holder));
    EXPECT_EQ(2.5, *reinterpret_cast<double*>(holder.GetBuffer()));

    const char16_t wide[] = u"1\u03a9";
    source.SetBuffer(const_cast<char16_t*>(wide));
    source.SetDataLength(4);
    std::unique_ptr<ConversionResult> result(converter.Convert(source, holder));
    EXPECT_NE(nullptr, result);
    EXPECT_EQ("2.5", Text(holder));
}

// A narrow application buffer is borrowed, not copied.
TEST_F(CharBacked, NarrowApplicationTextIsBorrowed)
{
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_REAL);
    DSCharRealType holder(*metadata);
    char text[] = "0.25";
    SqlCData source(m_cFactory, SQL_C_CHAR);
    source.SetBuffer(text);
    source.SetDataLength(4);
    DSCharConverter converter(0);
    EXPECT_EQ(nullptr, converter.Convert(source, holder));
    EXPECT_EQ(text, holder.GetCharBuffer());
    EXPECT_TRUE(holder.IsCharBufferChanged());
    EXPECT_EQ(0.25f, *reinterpret_cast<float*>(holder.GetBuffer()));
    source.SetNull(true);
    EXPECT_EQ(nullptr, converter.Convert(source, holder));
    EXPECT_TRUE(holder.IsNull());
}

TEST_F(CharBacked, BitText)
{
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"1", 1}, {"f", 1}, {"false", 1}, {"00", 0}, // only the first character counts
    };
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_BIT);
    for (const auto& c : cases)
    {
        DSCharBitType holder(*metadata);
        holder.AttachCharBuffer(c.first, static_cast<std::uint32_t>(std::strlen(c.first)));
        EXPECT_EQ(c.second, *holder.GetBuffer()) << c.first;
        EXPECT_EQ(1u, holder.GetLength());
    }
}

// A value changed through the typed pointer is seen by the next character conversion, which rebuilds the text;
// each member's own text form.
TEST_F(CharBacked, ChangedValuesRebuildTheirText)
{
    bool truncated = false;
    std::int64_t length = 0;
    {
        AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_TYPE_TIME);
        DSCharTimeType holder(*metadata);
        holder.AttachCharBuffer("12:34:56.789", 12);
        TDWTime* time = reinterpret_cast<TDWTime*>(holder.GetBuffer());
        EXPECT_EQ(56, time->Second);
        EXPECT_EQ(789000000u, time->Fraction) << "the fraction is read";
        EXPECT_EQ("12:34:56", ToNarrow(holder, 32, truncated, length));
        time = reinterpret_cast<TDWTime*>(holder.GetBuffer());
        time->Hour = 7;
        time->Fraction = 500;
        EXPECT_EQ("07:34:56", ToNarrow(holder, 32, truncated, length)) << "a rebuilt time has no fraction";
    }
    {
        AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_DOUBLE);
        DSCharDoubleType holder(*metadata);
        holder.AttachCharBuffer("1.5", 3);
        double* value = reinterpret_cast<double*>(holder.GetBuffer());
        EXPECT_EQ(1.5, *value);
        *value = 2.25;
        EXPECT_EQ("2.25", ToNarrow(holder, 32, truncated, length));
        EXPECT_FALSE(holder.IsValueAccessed());
    }
    {
        AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_NUMERIC);
        DSCharExactNumericType holder(*metadata);
        holder.AttachCharBuffer("123.450", 7);
        (void)holder.GetBuffer();
        const std::string rebuilt = ToNarrow(holder, 32, truncated, length);
        EXPECT_EQ(0u, rebuilt.find("123.45")) << rebuilt;
    }
    {
        AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_GUID);
        DSCharGuidType holder(*metadata);
        holder.AttachCharBuffer("0123abcd-4567-89ab-cdef-0123456789ab", 36);
        (void)holder.GetBuffer();
        const std::string rebuilt = ToNarrow(holder, 64, truncated, length);
        EXPECT_EQ(36u, rebuilt.size());
        EXPECT_EQ(36, length);
    }
}

// The rebuilt text of a floating value (what a parameter sends) reads back as the same bits: significant digits below
// 0.1 rather than 17 places, the sign of zero, and a single's text that reads back as the single (a real) and as its
// exact value (a double precision).
TEST_F(CharBacked, FloatingTextReadsBackExactly)
{
    const struct
    {
        double value;
        const char* expected;
    } doubles[] = {
        {8.8541878128e-12, "8.8541878128e-012"},        // was 0.0000000000088541878, another double
        {9.87654321e-17, "9.87654321e-017"},            // was 0.0000000000000001
        {0.026038914802294255, "0.026038914802294255"}, // was 0.02603891480229426
        {-0.0, "-0"},                                   // was 0
        {0.1, "0.1"},
        {-1.7976931348623157e308, "-1.7976931348623157e+308"},
        {4.9406564584124654e-324, "5e-324"},
    };
    for (const auto& c : doubles)
    {
        const std::string text = RebuiltText<DSCharDoubleType>(SQL_DOUBLE, c.value);
        EXPECT_EQ(c.expected, text) << c.value;
        const double back = std::strtod(text.c_str(), nullptr);
        EXPECT_EQ(0, std::memcmp(&back, &c.value, sizeof back)) << text;
    }
    const struct
    {
        float value;
        const char* expected;
    } singles[] = {
        {0.1f, "0.10000000149011612"},               // was 0.100000001: 0.1 as a real, not as a double precision
        {1.23456789e-9f, "1.2345678923608716e-009"}, // was 1e-09, another single
        {1.2345678e-5f, "1.2345678442216013e-005"},  // was 1.2345678e-05, another double precision
        {-0.0f, "-0"},
        {-3.4028234663852886e38f, "-3.4028234663852886e+038"},
    };
    for (const auto& c : singles)
    {
        const std::string text = RebuiltText<DSCharRealType>(SQL_REAL, c.value);
        EXPECT_EQ(c.expected, text) << c.value;
        const float single = std::strtof(text.c_str(), nullptr);
        const double widened = std::strtod(text.c_str(), nullptr);
        EXPECT_EQ(0, std::memcmp(&single, &c.value, sizeof single)) << text;
        EXPECT_EQ(static_cast<double>(c.value), widened) << text;
        EXPECT_EQ(std::signbit(c.value), std::signbit(widened)) << text;
    }
}

TEST_F(CharBacked, DaySecondIntervalText)
{
    struct Case
    {
        std::uint32_t day, hour, minute, second, fraction;
        bool negative;
        short precision;
        const char* expected;
    };
    const Case cases[] = {
        {3, 4, 5, 6, 0, false, 6, "3 04:05:06"},                // no fraction: no point
        {12, 1, 2, 3, 5, true, 3, "-12 01:02:03.005"},          // the sign counts in the length
        {0, 23, 59, 59, 123456, false, 6, "0 23:59:59.123456"}, // six digits
        {100, 0, 0, 0, 7, false, 0, "100 00:00:00."},           // precision 0 leaves only the point
    };
    for (const Case& c : cases)
    {
        AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_INTERVAL_DAY_TO_SECOND);
        metadata->SetPrecision(c.precision);
        DSCharIntervalDaySecondType holder(*metadata);
        TDWDaySecondInterval* value = reinterpret_cast<TDWDaySecondInterval*>(holder.GetBuffer());
        *value = TDWDaySecondInterval();
        value->Day = c.day;
        value->Hour = c.hour;
        value->Minute = c.minute;
        value->Second = c.second;
        value->Fraction = c.fraction;
        value->IsNegative = c.negative;
        holder.RefreshCharBuffer();
        EXPECT_EQ(c.expected, Text(holder));
    }
}

// A text that does not parse throws from the typed access and leaves the state as it was.
TEST_F(CharBacked, BadTextThrowsAndChangesNothing)
{
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_DOUBLE);
    DSCharDoubleType holder(*metadata);
    holder.AttachCharBuffer("abc", 3);
    EXPECT_ANY_THROW(holder.GetBuffer());
    EXPECT_TRUE(holder.IsCharBufferChanged());
    EXPECT_FALSE(holder.IsValueAccessed());
    holder.AttachCharBuffer("4", 1);
    EXPECT_EQ(4.0, *reinterpret_cast<double*>(holder.GetBuffer()));
}

// Wide text adopted by a holder is only as long as that text; rebuilding a longer text after a typed change must
// not write past it.
TEST_F(CharBacked, RebuiltTextOutgrowsAnAdoptedBuffer)
{
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_DOUBLE);
    DSCharDoubleType holder(*metadata);
    const char16_t seven[] = u"7";
    SqlCData source(m_cFactory, SQL_C_WCHAR);
    source.SetBuffer(const_cast<char16_t*>(seven));
    source.SetDataLength(2);
    DSWCharConverter converter(0, ENC_UTF_16LE);
    ASSERT_EQ(nullptr, converter.Convert(source, holder));
    double* value = reinterpret_cast<double*>(holder.GetBuffer());
    EXPECT_EQ(7.0, *value);
    *value = 1234567.125;
    bool truncated = false;
    std::int64_t length = 0;
    EXPECT_EQ("1234567.125", ToNarrow(holder, 64, truncated, length));
}
} // namespace char_backed_test
