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

#include "SqlToCConversionTest.h"
#include "TypeUtilitiesTest.h"
#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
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

    std::string HexValue() const { return Hex(value.data(), value.size()); }
};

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
        AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*type);
        SqlCData source(m_cFactory, in_source.cType);
        std::string storage;
        DescribeSource(in_source, source, storage);
        AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *target, &m_listener);
        return Run(*converter, source, *target);
    }

    /// Runs a converter once and describes the target.
    static SqlOutcome Run(Ovrin::Support::ICToSqlConverter& in_converter, Ovrin::Support::SqlCData& in_source,
                          Ovrin::Support::SqlData& io_target)
    {
        using namespace Ovrin::Support;
        AutoPtr<ConversionResult> result(in_converter.Convert(in_source, io_target));
        SqlOutcome outcome;
        outcome.result = DescribeResult(result.Get());
        outcome.isNull = io_target.IsNull();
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
} // namespace OvrinTest
