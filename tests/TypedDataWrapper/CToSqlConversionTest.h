// A fixture for the C-to-SQL conversions: an application value of any C type converted through the converter factory
// (or a cell's own builder) into a SQL value holder, and the outcome in a form that tables compare in one line.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include "SqlToCConversionTest.h"
#include "TypeUtilitiesTest.h"
#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace OvrinTest
{
/// The application side of a conversion; unset fields keep the C type's defaults.
struct CSource
{
    short cType = SQL_C_CHAR;
    std::string bytes;                                                   // the application's bytes
    Ovrin::Support::EncodingType encoding = Ovrin::Support::ENC_INVALID; // C CHAR or C WCHAR encoding
    long capacity = -1; // the bound buffer length (octet length); -1: the length of the bytes
    std::optional<short> precision = std::nullopt;
    std::optional<short> scale = std::nullopt;
    std::optional<int> leadingPrecision = std::nullopt;
    bool isNull = false;
    std::optional<Ovrin::Support::TDWType> type =
        std::nullopt; // a C type without an ODBC code of its own (C TINYINT, SHORT, LONG)
};

/// The SQL side; unset fields keep the SQL type's defaults.
struct SqlTarget
{
    short sqlType = SQL_VARCHAR;
    std::optional<std::uint64_t> length = std::nullopt; // characters or bytes
    Ovrin::Support::EncodingType encoding = Ovrin::Support::ENC_INVALID;
    std::optional<short> precision = std::nullopt;
    std::optional<short> scale = std::nullopt;
    std::optional<int> leadingPrecision = std::nullopt;
    bool isUnsigned = false;
};

/// What a conversion gave.
struct SqlOutcome
{
    std::string result;           // DescribeResult of the returned result
    std::string value;            // the target's bytes (its length)
    unsigned int length = 0;      // the target's length
    std::int64_t convertedLength; // the converted length
    bool isNull = false;
    Ovrin::Support::TDWType type = Ovrin::Support::TDW_TYPE_UNSET; // the target's type

    std::string HexValue() const { return Hex(value.data(), value.size()); }

    /// The value as tables write it: character and binary bytes in hexadecimal, numbers in decimal (floats with
    /// %.9g/%.17g), NUMERIC as its text, dates "y-m-d", times "h:m:s.f", timestamps "y-m-d h:m:s.f", GUIDs as their
    /// text and validity, intervals as their fields and "-" when negative.
    std::string Shown() const;

    /// "result" when there is one, else the value shown.
    std::string Brief() const { return result.empty() ? Shown() : result; }

    /// An error result alone, else the value shown and any warning after " ; ".
    std::string Described() const
    {
        return 0 == result.rfind("22", 0) ? result : Shown() + (result.empty() ? "" : " ; " + result);
    }
};

template <typename T> T ValueAs(const std::string& in_bytes)
{
    T value{};
    EXPECT_EQ(sizeof value, in_bytes.size());
    std::memcpy(static_cast<void*>(&value), in_bytes.data(), std::min(sizeof value, in_bytes.size()));
    return value;
}

inline std::string SqlOutcome::Shown() const
{
    using namespace Ovrin::Support;
    char text[64];
    // %.*g of the "C" locale, whatever locale is in force.
    auto floating = [&](double in_value, int in_digits)
    {
        return std::string(
            text, std::to_chars(text, text + sizeof text, in_value, std::chars_format::general, in_digits).ptr);
    };
    auto fields = [&](std::initializer_list<std::uint32_t> in_fields, bool in_negative)
    {
        std::string shown;
        for (std::uint32_t field : in_fields)
            shown += (shown.empty() ? "" : " ") + std::to_string(field);
        return shown + (in_negative ? " -" : "");
    };
    switch (type)
    {
    case TDW_SQL_BIT:
    case TDW_SQL_UTINYINT:
        return std::to_string(ValueAs<std::uint8_t>(value));
    case TDW_SQL_STINYINT:
        return std::to_string(ValueAs<std::int8_t>(value));
    case TDW_SQL_SSMALLINT:
        return std::to_string(ValueAs<std::int16_t>(value));
    case TDW_SQL_USMALLINT:
        return std::to_string(ValueAs<std::uint16_t>(value));
    case TDW_SQL_SINTEGER:
        return std::to_string(ValueAs<std::int32_t>(value));
    case TDW_SQL_UINTEGER:
        return std::to_string(ValueAs<std::uint32_t>(value));
    case TDW_SQL_SBIGINT:
        return std::to_string(ValueAs<std::int64_t>(value));
    case TDW_SQL_UBIGINT:
        return std::to_string(ValueAs<std::uint64_t>(value));
    case TDW_SQL_REAL:
        return floating(static_cast<double>(ValueAs<float>(value)), 9);
    case TDW_SQL_FLOAT:
    case TDW_SQL_DOUBLE:
        return floating(ValueAs<double>(value), 17);
    case TDW_SQL_NUMERIC:
    case TDW_SQL_DECIMAL:
        return ValueAs<TDWExactNumericType>(value).ToString(true);
    case TDW_SQL_TYPE_DATE:
    {
        const TDWDate date = ValueAs<TDWDate>(value);
        std::snprintf(text, sizeof text, "%d-%02u-%02u", date.Year, date.Month, date.Day);
        return text;
    }
    case TDW_SQL_TYPE_TIME:
    {
        const TDWTime time = ValueAs<TDWTime>(value);
        std::snprintf(text, sizeof text, "%02u:%02u:%02u.%u", time.Hour, time.Minute, time.Second, time.Fraction);
        return text;
    }
    case TDW_SQL_TYPE_TIMESTAMP:
    {
        const TDWTimestamp ts = ValueAs<TDWTimestamp>(value);
        std::snprintf(text, sizeof text, "%d-%02u-%02u %02u:%02u:%02u.%u", ts.Year, ts.Month, ts.Day, ts.Hour,
                      ts.Minute, ts.Second, ts.Fraction);
        return text;
    }
    case TDW_SQL_GUID:
    {
        const TDWGuid guid = ValueAs<TDWGuid>(value);
        guid.ToCharArray(text, true);
        return std::string(text) + (guid.Valid ? "" : " invalid");
    }
    case TDW_SQL_INTERVAL_DAY:
    case TDW_SQL_INTERVAL_HOUR:
    case TDW_SQL_INTERVAL_MINUTE:
    case TDW_SQL_INTERVAL_MONTH:
    case TDW_SQL_INTERVAL_YEAR:
    {
        const TDWSingleFieldInterval v = ValueAs<TDWSingleFieldInterval>(value);
        return fields({v.Value}, v.IsNegative);
    }
    case TDW_SQL_INTERVAL_SECOND:
    {
        const TDWSecondInterval v = ValueAs<TDWSecondInterval>(value);
        return fields({v.Second, v.Fraction}, v.IsNegative);
    }
    case TDW_SQL_INTERVAL_YEAR_TO_MONTH:
    {
        const TDWYearMonthInterval v = ValueAs<TDWYearMonthInterval>(value);
        return fields({v.Year, v.Month}, v.IsNegative);
    }
    case TDW_SQL_INTERVAL_DAY_TO_HOUR:
    {
        const TDWDayHourInterval v = ValueAs<TDWDayHourInterval>(value);
        return fields({v.Day, v.Hour}, v.IsNegative);
    }
    case TDW_SQL_INTERVAL_DAY_TO_MINUTE:
    {
        const TDWDayMinuteInterval v = ValueAs<TDWDayMinuteInterval>(value);
        return fields({v.Day, v.Hour, v.Minute}, v.IsNegative);
    }
    case TDW_SQL_INTERVAL_DAY_TO_SECOND:
    {
        const TDWDaySecondInterval v = ValueAs<TDWDaySecondInterval>(value);
        return fields({v.Day, v.Hour, v.Minute, v.Second, v.Fraction}, v.IsNegative);
    }
    case TDW_SQL_INTERVAL_HOUR_TO_MINUTE:
    {
        const TDWHourMinuteInterval v = ValueAs<TDWHourMinuteInterval>(value);
        return fields({v.Hour, v.Minute}, v.IsNegative);
    }
    case TDW_SQL_INTERVAL_HOUR_TO_SECOND:
    {
        const TDWHourSecondInterval v = ValueAs<TDWHourSecondInterval>(value);
        return fields({v.Hour, v.Minute, v.Second, v.Fraction}, v.IsNegative);
    }
    case TDW_SQL_INTERVAL_MINUTE_TO_SECOND:
    {
        const TDWMinuteSecondInterval v = ValueAs<TDWMinuteSecondInterval>(value);
        return fields({v.Minute, v.Second, v.Fraction}, v.IsNegative);
    }
    default:
        return HexValue();
    }
}

/// The bytes of an ASCII or Latin-1 text (one byte per character) in a wide encoding.
inline std::string Widen(std::string_view in_text, Ovrin::Support::EncodingType in_encoding)
{
    std::string bytes;
    for (unsigned char c : in_text)
    {
        switch (in_encoding)
        {
        case Ovrin::Support::ENC_UTF_16LE:
            bytes += std::string{static_cast<char>(c), '\0'};
            break;
        case Ovrin::Support::ENC_UTF_16BE:
            bytes += std::string{'\0', static_cast<char>(c)};
            break;
        case Ovrin::Support::ENC_UTF_32BE:
            bytes += std::string{'\0', '\0', '\0', static_cast<char>(c)};
            break;
        default: // UTF-32LE
            bytes += std::string{static_cast<char>(c), '\0', '\0', '\0'};
            break;
        }
    }
    return bytes;
}

/// The bytes of a text in UTF-32LE (ASCII and explicit code points).
inline std::string Utf32Le(std::u32string_view in_text)
{
    std::string bytes;
    for (char32_t unit : in_text)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((unit >> shift) & 0xFF));
    }
    return bytes;
}

/// The bytes of a text in UTF-16BE.
inline std::string Utf16Be(std::u16string_view in_text)
{
    std::string bytes;
    for (char16_t unit : in_text)
    {
        bytes.push_back(static_cast<char>(unit >> 8));
        bytes.push_back(static_cast<char>(unit & 0xFF));
    }
    return bytes;
}
class CToSqlConversionTest : public TypeUtilitiesTest
{
protected:
    static void SetUpTestSuite()
    {
        Ovrin::Support::Platform::InitializePlatform(false, Ovrin::Support::Platform::ODBC);
    }
    static void TearDownTestSuite() { Ovrin::Support::Platform::UninitializePlatform(); }

    Ovrin::Support::AutoPtr<Ovrin::Support::SqlTypeMetadata> MakeSqlType(const SqlTarget& in_target)
    {
        using namespace Ovrin::Support;
        AutoPtr<SqlTypeMetadata> type = m_sqlFactory.CreateNewSqlTypeMetadata(in_target.sqlType, in_target.isUnsigned);
        if (in_target.length)
            type->SetLength(*in_target.length);
        if (ENC_INVALID != in_target.encoding)
            type->SetEncoding(in_target.encoding);
        if (in_target.precision)
            type->SetPrecision(*in_target.precision);
        if (in_target.scale)
            type->SetScale(*in_target.scale);
        if (in_target.leadingPrecision)
            type->SetIntervalPrecision(*in_target.leadingPrecision);
        return type;
    }

    /// A value holder of the type as the ODBC layer hands it over: a character or binary holder already sized from
    /// the source (at least one byte, so that it has a buffer).
    Ovrin::Support::AutoPtr<Ovrin::Support::SqlData> MakeTarget(const Ovrin::Support::SqlTypeMetadata& in_type,
                                                                std::size_t in_sourceLength)
    {
        Ovrin::Support::AutoPtr<Ovrin::Support::SqlData> target = m_dataFactory.CreateNewSqlData(in_type);
        if (in_type.IsAnyCharacterType() || in_type.IsBinaryType())
            target->SetLength(static_cast<unsigned int>(std::max<std::size_t>(in_sourceLength, 1)));
        return target;
    }

    /// Describes the application buffer in io_data (which points at in_source.bytes, with an offset of 3 bytes).
    void DescribeSource(const CSource& in_source, Ovrin::Support::SqlCData& io_data, std::string& io_storage)
    {
        using namespace Ovrin::Support;
        SqlCTypeMetadata& metadata = *io_data.GetMetadata();
        if (ENC_INVALID != in_source.encoding)
            metadata.SetEncoding(in_source.encoding);
        metadata.SetOctetLength(in_source.capacity >= 0 ? in_source.capacity
                                                        : static_cast<long>(in_source.bytes.size()));
        if (in_source.precision)
            metadata.SetPrecision(*in_source.precision);
        if (in_source.scale)
            metadata.SetScale(*in_source.scale);
        if (in_source.leadingPrecision)
            metadata.SetIntervalPrecision(*in_source.leadingPrecision);
        if (in_source.type)
            metadata.SetTDWType(*in_source.type);
        io_storage = "OFF" + in_source.bytes;
        io_data.SetBuffer(io_storage.data());
        io_data.SetOffset(3);
        io_data.SetDataLength(static_cast<std::int64_t>(in_source.bytes.size()));
        io_data.SetNull(in_source.isNull);
    }

    /// Converts through the factory (the table's cell, C DEFAULT resolved, the custom hook first).
    SqlOutcome Convert(const CSource& in_source, const SqlTarget& in_target)
    {
        using namespace Ovrin::Support;
        AutoPtr<SqlTypeMetadata> type = MakeSqlType(in_target);
        AutoPtr<SqlData> target = MakeTarget(*type, in_source.bytes.size());
        SqlCData source(m_cFactory, in_source.cType);
        std::string storage;
        DescribeSource(in_source, source, storage);
        AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *target, &m_listener);
        return Run(*converter, source, *target);
    }

    /// Converts an ASCII or Latin-1 text as C CHAR and as C WCHAR in UTF-16LE, UTF-16BE and UTF-32LE: the results,
    /// values and lengths must agree. Returns the narrow outcome.
    SqlOutcome ConvertEveryWidth(const std::string& in_text, const SqlTarget& in_target)
    {
        using namespace Ovrin::Support;
        const SqlOutcome narrow = Convert({SQL_C_CHAR, in_text}, in_target);
        for (EncodingType encoding : {ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE})
        {
            const SqlOutcome wide = Convert({SQL_C_WCHAR, Widen(in_text, encoding), encoding}, in_target);
            EXPECT_EQ(narrow.result, wide.result) << "'" << in_text << "' in encoding " << encoding;
            EXPECT_EQ(narrow.Shown(), wide.Shown()) << "'" << in_text << "' in encoding " << encoding;
            EXPECT_EQ(narrow.length, wide.length) << "'" << in_text << "' in encoding " << encoding;
        }
        return narrow;
    }

    /// Runs a converter once and describes the target.
    static SqlOutcome Run(Ovrin::Support::ICToSqlConverter& in_converter, Ovrin::Support::SqlCData& in_source,
                          Ovrin::Support::SqlData& io_target)
    {
        Ovrin::Support::AutoPtr<Ovrin::Support::ConversionResult> result(in_converter.Convert(in_source, io_target));
        return Describe(result.Get(), io_target);
    }

    /// A conversion's result and the target it left (its bytes up to its length unless it is NULL).
    static SqlOutcome Describe(const Ovrin::Support::ConversionResult* in_result, Ovrin::Support::SqlData& io_target)
    {
        SqlOutcome outcome;
        outcome.result = DescribeResult(in_result);
        outcome.isNull = io_target.IsNull();
        outcome.type = io_target.GetMetadata()->GetTDWType();
        outcome.length = io_target.GetLength();
        outcome.convertedLength = io_target.GetConvertedLength();
        if (!outcome.isNull && io_target.GetBuffer())
            outcome.value.assign(reinterpret_cast<const char*>(io_target.GetBuffer()), io_target.GetLength());
        return outcome;
    }

    Ovrin::Support::SqlTypeMetadataFactory m_sqlFactory{Ovrin::Support::ENC_UTF_8, Ovrin::Support::ENC_UTF_16LE};
    Ovrin::Support::SqlCTypeMetadataFactory m_cFactory;
    Ovrin::Support::SqlDataFactory m_dataFactory;
    Ovrin::Support::SqlConverterFactory m_factory;
    RecordingWarningListener m_listener;
};

} // namespace OvrinTest
