// The fixture of the driver's text-parsed bulk cells: a connection's table, bindings of any C type, and each text run
// as the middle row of a segment of each layout between NULL rows, with and without a buffer.
#pragma once

#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/unit/DriverTestSupport.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "TypedDataWrapper/BulkSegmentRunner.h"
#include "TypedDataWrapper/SqlToCConversionTest.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace text_parsed_bulk_test
{
using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using OvrinTest::BulkRowOutcome;
using OvrinTest::Hex;

/// What the binding's description holds besides its C type, and the column's precision.
struct Binding
{
    long octetLength = 64; // of the variable-length C types (a fixed type keeps its size)
    std::optional<short> precision = std::nullopt;
    std::optional<short> scale = std::nullopt;
    std::optional<int> leadingPrecision = std::nullopt;
    std::optional<short> columnPrecision = std::nullopt; // the column's (its fraction digits), not the binding's
    std::optional<short> serverType = std::nullopt;      // the column's server type (790: money)
};

/// Little-endian bytes of an integer of the given width.
inline std::string Le(__int128 in_value, int in_width)
{
    std::string bytes;
    for (int i = 0; i < in_width; ++i)
        bytes.push_back(static_cast<char>(static_cast<unsigned char>((in_value >> (8 * i)) & 0xFF)));
    return bytes;
}

/// The bytes of a SQL_INTERVAL_STRUCT: type, sign and the five day-time fields (or year and month first).
inline std::string Interval(int in_type, int in_sign, std::vector<std::uint32_t> in_fields)
{
    in_fields.resize(5);
    return Le(in_type, 4) + Le(in_sign, 2) + std::string(2, '\0') + Le(in_fields[0], 4) + Le(in_fields[1], 4) +
           Le(in_fields[2], 4) + Le(in_fields[3], 4) + Le(in_fields[4], 4);
}

/// The bytes of a SQL_NUMERIC_STRUCT.
inline std::string Numeric(int in_precision, int in_scale, int in_sign, unsigned __int128 in_magnitude)
{
    return std::string{static_cast<char>(in_precision), static_cast<char>(in_scale), static_cast<char>(in_sign)} +
           Le(static_cast<__int128>(in_magnitude), 16);
}

inline std::string Double(double in_value)
{
    return OvrinTest::ValueBytes(in_value);
}

inline std::string Float(float in_value)
{
    return OvrinTest::ValueBytes(in_value);
}

/// The bytes of a buffer the conversion left as it was.
const std::string UNTOUCHED = "<untouched>";

/// A row converted into a buffer, written as the tables expect it.
struct Written
{
    std::string bytes; // hexadecimal; "<untouched>" for a buffer left as it was
    long length;
    std::string posts;
};

inline Written Describe(const BulkRowOutcome& in_row)
{
    const bool untouched =
        !in_row.bytes.empty() && std::all_of(in_row.bytes.begin(), in_row.bytes.end(),
                                             [](unsigned char in_byte) { return OvrinTest::BULK_FILL == in_byte; });
    return {untouched ? UNTOUCHED : Hex(in_row.bytes), in_row.length, in_row.posts};
}

class TextParsedBulk : public OvrinTest::DriverFixture
{
protected:
    void SetUp() override
    {
        OvrinTest::DriverFixture::SetUp();
        m_connection = std::make_unique<VUDConnection>(m_environment.Get());
    }

    void TearDown() override
    {
        m_connection.reset(); // before its environment
        OvrinTest::DriverFixture::TearDown();
    }

    /// A column of the SQL type as the connection's factory describes it.
    AutoPtr<SqlTypeMetadata> Column(TDWType in_sqlType)
    {
        AutoPtr<SqlTypeMetadata> type = m_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(
            OvrinTest::SqlTypeCode(in_sqlType), IsUnsignedIntegerSqlType(in_sqlType));
        EXPECT_EQ(in_sqlType, type->GetTDWType());
        return type;
    }

    /// A binding of the C type.
    AutoPtr<SqlCTypeMetadata> Bound(TDWType in_cType, const Binding& in_binding)
    {
        const std::int16_t code = TypeConversionInfo::GetSqlTypeForTDWType(in_cType);
        AutoPtr<SqlCTypeMetadata> type = m_connection->GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(
            0 == code ? std::int16_t{SQL_C_CHAR} : code);
        type->SetTDWType(in_cType);
        type->SetOctetLength(in_binding.octetLength);
        if (in_binding.precision)
            type->SetPrecision(*in_binding.precision);
        if (in_binding.scale)
            type->SetScale(*in_binding.scale);
        if (in_binding.leadingPrecision)
            type->SetIntervalPrecision(*in_binding.leadingPrecision);
        return type;
    }

    /// The converter of the driver's cell; null (a failure) when the table has none.
    AutoPtr<ISqlToCBulkConverter> Cell(TDWType in_sqlType, TDWType in_cType, const Binding& in_binding = {})
    {
        OvrinTest::RecordingWarningListener unused;
        AutoPtr<SqlTypeMetadata> column = Column(in_sqlType);
        if (in_binding.columnPrecision)
            column->SetPrecision(*in_binding.columnPrecision);
        if (in_binding.serverType)
            column->SetDataSourceType(*in_binding.serverType);
        AutoPtr<ISqlToCBulkConverter> converter =
            m_connection->GetSqlToCBulkConverterFactory()->Create(*column, *Bound(in_cType, in_binding), unused);
        EXPECT_FALSE(converter.IsNull()) << in_sqlType << "/" << in_cType;
        return converter;
    }

    /// The buffer length of the binding as the cursor passes it.
    long Capacity(TDWType in_cType, const Binding& in_binding)
    {
        return static_cast<long>(Bound(in_cType, in_binding)->GetBufferLength());
    }

    /// The text as the middle row of a segment of each layout, into the binding's buffer length.
    BulkRowOutcome Row(TDWType in_sqlType, TDWType in_cType, const std::string& in_text, const Binding& in_binding = {},
                       bool in_withBuffer = true)
    {
        AutoPtr<ISqlToCBulkConverter> converter = Cell(in_sqlType, in_cType, in_binding);
        if (converter.IsNull())
            return {};
        return OvrinTest::RunBulkValue(*converter, in_text, Capacity(in_cType, in_binding), in_withBuffer);
    }

    /// The text as Row converts it, with and without a buffer: in_bytes are the leading bytes written (or
    /// UNTOUCHED), then the length and the results.
    void ExpectRow(TDWType in_sqlType, TDWType in_cType, const std::string& in_text, const Binding& in_binding,
                   const std::string& in_bytes, long in_length, const std::string& in_posts)
    {
        const std::string where = std::to_string(in_sqlType) + "/" + std::to_string(in_cType) + " '" + in_text + "'";
        const BulkRowOutcome row = Row(in_sqlType, in_cType, in_text, in_binding);
        const Written written = Describe(row);
        if (UNTOUCHED == in_bytes)
            EXPECT_EQ(UNTOUCHED, written.bytes) << where;
        else
            EXPECT_EQ(Hex(in_bytes.data(), in_bytes.size()), Hex(row.bytes.data(), in_bytes.size())) << where;
        EXPECT_EQ(in_length, written.length) << where;
        EXPECT_EQ(in_posts, written.posts) << where;
        const BulkRowOutcome none = Row(in_sqlType, in_cType, in_text, in_binding, false);
        EXPECT_EQ(in_length, none.length) << where << " without a buffer";
        EXPECT_EQ(in_posts, none.posts) << where << " without a buffer";
    }

    std::unique_ptr<VUDConnection> m_connection;
};

} // namespace text_parsed_bulk_test
