// The column types, column lists, stored and generated rows of the in-memory test driver.
#include "MemColumns.h"

#include "DSI/Client/DSIColumn.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/IConnection.h"
#include "Support/Assertions.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace Ovrin
{
namespace MemoryDriver
{
using namespace Support;

namespace
{
// One entry of the type table: the name that specifications use, the SQL type with its signedness,
// and the defaults that FindColumnType copies into a specification.
struct ColumnTypeRow
{
    const char* name;
    std::int16_t sqlType;
    bool isUnsigned;
    std::uint64_t length;
    std::int16_t precision;
    std::int16_t scale;
};

// The type's name is the macro argument turned into a string, so the spelling in the definition
// file is the name that is looked up and listed.
constexpr ColumnTypeRow COLUMN_TYPES[] = {
#define MEM_COLUMN_TYPE(NAME, SQL_TYPE, IS_UNSIGNED, LENGTH, PRECISION, SCALE)                                         \
    {#NAME, SQL_TYPE, IS_UNSIGNED, LENGTH, PRECISION, SCALE},
#include "MemColumnTypes.def"
};
// Stops the build when an entry is added or removed, as a reminder that the count here and the
// cases in WriteGeneratedValue have to follow.
static_assert(40 == sizeof(COLUMN_TYPES) / sizeof(COLUMN_TYPES[0]), "a column type for every SQL type");

// Copies the value's bytes as they lie in memory and returns their number, which becomes the
// cell's length. It needs no alignment of the buffer, and T must be a type that may be copied
// bytewise.
template <typename T> std::uint64_t Put(unsigned char* out_buffer, const T& in_value)
{
    std::memcpy(out_buffer, &in_value, sizeof(T));
    return sizeof(T);
}

/// The ASCII text in the encoding (its code units little-endian; one-byte encodings take ASCII as it is), padded with
/// blanks to in_padTo characters.
std::uint64_t PutText(const char* in_text, std::size_t in_padTo, EncodingType in_encoding, unsigned char* out_buffer)
{
    const std::size_t textLength = std::strlen(in_text);
    // Padding only lengthens: a text longer than in_padTo is written in full.
    const std::size_t length = std::max(textLength, in_padTo);
    const std::size_t unit = ENC_UTF_16LE == in_encoding ? 2 : ENC_UTF_32LE == in_encoding ? 4 : 1;
    // Clearing first supplies the high bytes of each unit, so the loop writes only the low one.
    // "r7" padded to 4 in UTF-16LE gives 72 00 37 00 20 00 20 00 and returns 8.
    std::memset(out_buffer, 0, length * unit);
    for (std::size_t i = 0; i < length; ++i)
        out_buffer[i * unit] = static_cast<unsigned char>(i < textLength ? in_text[i] : ' ');
    return length * unit;
}
} // namespace

// Finds the type by name, ignoring case, and fills in only the type-related fields. The column's
// name, nullability and NULL pattern stay as the caller set them, and an unknown name changes
// nothing and returns false.
bool FindColumnType(const std::string& in_name, MemColumnSpec& out_spec)
{
    for (const ColumnTypeRow& row : COLUMN_TYPES)
    {
        if (0 != ::strcasecmp(row.name, in_name.c_str()))
            continue;
        out_spec.sqlType = row.sqlType;
        out_spec.isUnsigned = row.isUnsigned;
        out_spec.length = row.length;
        out_spec.precision = row.precision;
        out_spec.scale = row.scale;
        // The wide types default to UTF-16LE values and all others to UTF-8. A caller that wants
        // another encoding has to set it after this call, or it is overwritten.
        const bool wide = SQL_WCHAR == row.sqlType || SQL_WVARCHAR == row.sqlType || SQL_WLONGVARCHAR == row.sqlType;
        out_spec.valueEncoding = wide ? ENC_UTF_16LE : ENC_UTF_8;
        return true;
    }
    return false;
}

// Creates the metadata from the SQL type and signedness, then sets only the attributes that the
// type has. For an INTEGER the length, precision and scale of the specification are ignored.
AutoPtr<SqlTypeMetadata> MakeColumnMetadata(DSI::IConnection& in_connection, const MemColumnSpec& in_spec)
{
    AutoPtr<SqlTypeMetadata> metadata =
        in_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(in_spec.sqlType, in_spec.isUnsigned);
    if (metadata->IsAnyCharacterType() || metadata->IsBinaryType())
        metadata->SetLength(in_spec.length);
    if (metadata->IsExactNumericType())
    {
        metadata->SetPrecision(in_spec.precision);
        metadata->SetScale(in_spec.scale);
    }
    const TDWType type = metadata->GetTDWType();
    // For these types the precision is that of the fractional seconds. Intervals without a seconds
    // field, such as DAY TO MINUTE, are left out because they have no fraction.
    if (TDW_SQL_TYPE_TIME == type || TDW_SQL_TYPE_TIMESTAMP == type || TDW_SQL_INTERVAL_SECOND == type ||
        TDW_SQL_INTERVAL_DAY_TO_SECOND == type || TDW_SQL_INTERVAL_HOUR_TO_SECOND == type ||
        TDW_SQL_INTERVAL_MINUTE_TO_SECOND == type)
    {
        metadata->SetPrecision(in_spec.precision);
    }
    return metadata;
}

// Builds one column for each specification, in the same order, so a column's index is the same in
// the specifications and in the result set.
std::unique_ptr<DSI::DSIResultSetColumns> MakeColumns(DSI::IConnection& in_connection,
                                                      const std::vector<MemColumnSpec>& in_specs)
{
    std::unique_ptr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns(true));
    for (const MemColumnSpec& spec : in_specs)
    {
        AutoPtr<DSI::DSIColumnMetadata> description(new DSI::DSIColumnMetadata());
        description->m_name = ovrin_wstring::CreateFromUTF8(spec.name);
        // The label is the name, so both column attributes give the same text.
        description->m_label = description->m_name;
        description->m_unnamed = false;
        description->m_nullable = spec.nullable ? SQL_NULLABLE : SQL_NO_NULLS;
        columns->AddColumn(
            new DSI::DSIResultSetColumn(MakeColumnMetadata(in_connection, spec), std::move(description)));
    }
    return columns;
}

MemRows::~MemRows() = default;
MemTable::~MemTable() = default;

// Returns a view of the stored string without copying, valid as long as the table's rows are not
// changed; the scratch buffer is not needed. Row and column count from 0 and are not checked.
MemCell MemTable::GetCell(std::uint64_t in_row, std::uint16_t in_column, unsigned char*) const
{
    const std::optional<std::string>& value = rows[in_row][in_column];
    // A missing value is the empty cell. An empty string is different: it gives a cell with a
    // non-null pointer and size 0.
    if (!value)
        return MemCell();
    return MemCell{reinterpret_cast<const unsigned char*>(value->data()), value->size()};
}

// The types must match the columns one to one and in order, since GetCell uses one index for both
// lists.
MemGeneratedRows::MemGeneratedRows(std::vector<MemColumnSpec> in_columns, std::vector<TDWType> in_types,
                                   std::uint64_t in_rowCount)
    : m_columns(std::move(in_columns)), m_types(std::move(in_types)), m_rowCount(in_rowCount)
{
}

MemGeneratedRows::~MemGeneratedRows() = default;

// The least size of the scratch buffer that GetCell needs for this column.
std::size_t MemGeneratedRows::GetScratchCapacity(std::uint16_t in_column) const
{
    return GeneratedValueCapacity(m_columns[in_column]);
}

// Computes the cell on demand and writes it into the caller's buffer. The cell points there, so it
// holds only until the buffer is used again.
MemCell MemGeneratedRows::GetCell(std::uint64_t in_row, std::uint16_t in_column, unsigned char* io_scratch) const
{
    const MemColumnSpec& spec = m_columns[in_column];
    // Values are numbered from 1 while rows are indexed from 0, so with this flag the rows at
    // index 2, 5 and 8 are NULL.
    if (spec.everyThirdNull && 0 == (in_row + 1) % 3)
        return MemCell();
    return MemCell{io_scratch, WriteGeneratedValue(spec, m_types[in_column], in_row + 1, io_scratch)};
}

std::size_t GeneratedValueCapacity(const MemColumnSpec& in_spec)
{
    // CHAR and WCHAR pad to their length, BINARY fills it; a character takes up to four bytes.
    const bool padded = SQL_CHAR == in_spec.sqlType || SQL_WCHAR == in_spec.sqlType || SQL_BINARY == in_spec.sqlType;
    // Four bytes for each character cover UTF-32 and are more than BINARY needs. A CHAR of length
    // 1000 gets at least 4000 bytes; types that are not padded have short values and need only the
    // fixed minimum.
    return padded ? std::max<std::size_t>(MEM_SCRATCH_BYTES, 4 * in_spec.length) : MEM_SCRATCH_BYTES;
}

// The value depends only on the specification, the type and the row number, so a reader can work
// out what any cell must hold. Returns the number of bytes written; the buffer must have the size
// given by GeneratedValueCapacity.
std::uint64_t WriteGeneratedValue(const MemColumnSpec& in_spec, TDWType in_type, std::uint64_t in_row,
                                  unsigned char* out_buffer)
{
    // Between 0 and 99, so years stay within 2000 to 2099 and the leading field of an interval
    // fits in two digits, ODBC's default leading precision.
    const std::uint32_t small = static_cast<std::uint32_t>(in_row % 100);
    switch (in_type)
    {
    case TDW_SQL_CHAR:
    case TDW_SQL_VARCHAR:
    case TDW_SQL_LONGVARCHAR:
    case TDW_SQL_WCHAR:
    case TDW_SQL_WVARCHAR:
    case TDW_SQL_WLONGVARCHAR:
    {
        // Enough for the longest case: the letter, the 20 digits of the largest 64-bit number and
        // the terminator take 22 bytes.
        char text[24];
        std::snprintf(text, sizeof(text), "r%llu", static_cast<unsigned long long>(in_row));
        // Only the fixed-length types are padded with blanks; the others get the bare text, such
        // as "r7" for row 7.
        const bool padded = TDW_SQL_CHAR == in_type || TDW_SQL_WCHAR == in_type;
        return PutText(text, padded ? in_spec.length : 0, in_spec.valueEncoding, out_buffer);
    }
    case TDW_SQL_BINARY:
    case TDW_SQL_VARBINARY:
    case TDW_SQL_LONGVARBINARY:
    {
        // BINARY is cleared to its full length, so the bytes after the row number are zero.
        std::memset(out_buffer, 0, TDW_SQL_BINARY == in_type ? in_spec.length : 8);
        // The row number goes in with its lowest byte first, whatever the machine's byte order:
        // row 258 starts with 02 01. All eight bytes are written even if the column is shorter,
        // and the returned length then cuts the value.
        for (int i = 0; i < 8; ++i)
            out_buffer[i] = static_cast<unsigned char>(in_row >> (8 * i));
        return TDW_SQL_BINARY == in_type ? in_spec.length : std::min<std::uint64_t>(8, in_spec.length);
    }
    case TDW_SQL_BIT:
        return Put(out_buffer, static_cast<unsigned char>(in_row % 2));
    case TDW_SQL_STINYINT:
        // The remainder keeps the value within the signed range and never negative: row 130 gives
        // 2.
        return Put(out_buffer, static_cast<signed char>(in_row % 128));
    case TDW_SQL_UTINYINT:
        return Put(out_buffer, static_cast<unsigned char>(in_row % 256));
    case TDW_SQL_SSMALLINT:
        return Put(out_buffer, static_cast<short>(in_row % 32768));
    case TDW_SQL_USMALLINT:
        return Put(out_buffer, static_cast<unsigned short>(in_row % 65536));
    case TDW_SQL_SINTEGER:
        return Put(out_buffer, static_cast<int>(in_row));
    case TDW_SQL_UINTEGER:
        return Put(out_buffer, static_cast<unsigned int>(in_row));
    case TDW_SQL_SBIGINT:
        return Put(out_buffer, static_cast<long long>(in_row));
    case TDW_SQL_UBIGINT:
        return Put(out_buffer, static_cast<unsigned long long>(in_row));
    case TDW_SQL_REAL:
        // One half, and the quarter used for doubles, have exact binary forms, so for moderate row
        // numbers the value is exact and can be compared for equality.
        return Put(out_buffer, static_cast<float>(in_row) + 0.5f);
    case TDW_SQL_FLOAT:
    case TDW_SQL_DOUBLE:
        return Put(out_buffer, static_cast<double>(in_row) + 0.25);
    case TDW_SQL_NUMERIC:
    case TDW_SQL_DECIMAL:
        // The value is the whole row number; the scale of the specification plays no part here.
        return Put(out_buffer, TDWExactNumericType(static_cast<std::uint64_t>(in_row)));
    case TDW_SQL_TYPE_DATE:
        // Days run from 1 to 28, so the date exists in every month, February included. Row 100
        // gives 2000-05-17.
        return Put(out_buffer,
                   TDWDate{static_cast<std::int16_t>(2000 + small), static_cast<std::uint16_t>(1 + in_row % 12),
                           static_cast<std::uint16_t>(1 + in_row % 28)});
    case TDW_SQL_TYPE_TIME:
    {
        TDWTime time;
        time.Hour = static_cast<std::uint16_t>(in_row % 24);
        // Minute and second are the same number: row 61 gives 13:01:01.
        time.Minute = time.Second = static_cast<std::uint16_t>(in_row % 60);
        return Put(out_buffer, time);
    }
    case TDW_SQL_TYPE_TIMESTAMP:
    {
        TDWTimestamp timestamp;
        timestamp.Year = static_cast<std::int16_t>(2000 + small);
        timestamp.Month = static_cast<std::uint16_t>(1 + in_row % 12);
        timestamp.Day = static_cast<std::uint16_t>(1 + in_row % 28);
        timestamp.Hour = static_cast<std::uint16_t>(in_row % 24);
        timestamp.Minute = timestamp.Second = static_cast<std::uint16_t>(in_row % 60);
        // Whole milliseconds, in ODBC's billionths of a second; the largest, 999000000, fits in 32
        // bits. Row 1234 gives 2034-11-03 10:34:34.234.
        timestamp.Fraction = static_cast<std::uint32_t>(in_row % 1000) * 1000000u;
        return Put(out_buffer, timestamp);
    }
    case TDW_SQL_INTERVAL_YEAR:
    case TDW_SQL_INTERVAL_MONTH:
    case TDW_SQL_INTERVAL_DAY:
    case TDW_SQL_INTERVAL_HOUR:
    case TDW_SQL_INTERVAL_MINUTE:
    {
        TDWSingleFieldInterval interval;
        // The five intervals of a single field share one structure; which unit the number counts
        // is known only from the column's type.
        interval.Value = small;
        return Put(out_buffer, interval);
    }
    case TDW_SQL_INTERVAL_SECOND:
    {
        TDWSecondInterval interval;
        interval.Second = small;
        return Put(out_buffer, interval);
    }
    case TDW_SQL_INTERVAL_YEAR_TO_MONTH:
    {
        TDWYearMonthInterval interval;
        interval.Year = small;
        // Fields after the leading one stay below their carry, here 12 months and in the cases
        // below 24 hours or 60 minutes and seconds.
        interval.Month = static_cast<std::uint32_t>(in_row % 12);
        return Put(out_buffer, interval);
    }
    case TDW_SQL_INTERVAL_DAY_TO_HOUR:
    {
        TDWDayHourInterval interval;
        interval.Day = small;
        interval.Hour = static_cast<std::uint32_t>(in_row % 24);
        return Put(out_buffer, interval);
    }
    case TDW_SQL_INTERVAL_DAY_TO_MINUTE:
    {
        TDWDayMinuteInterval interval;
        interval.Day = small;
        interval.Hour = static_cast<std::uint32_t>(in_row % 24);
        interval.Minute = static_cast<std::uint32_t>(in_row % 60);
        return Put(out_buffer, interval);
    }
    case TDW_SQL_INTERVAL_DAY_TO_SECOND:
    {
        TDWDaySecondInterval interval;
        interval.Day = small;
        interval.Hour = static_cast<std::uint32_t>(in_row % 24);
        // Row 130 gives 30 days and 10:10:10.
        interval.Minute = interval.Second = static_cast<std::uint32_t>(in_row % 60);
        return Put(out_buffer, interval);
    }
    case TDW_SQL_INTERVAL_HOUR_TO_MINUTE:
    {
        TDWHourMinuteInterval interval;
        interval.Hour = small;
        interval.Minute = static_cast<std::uint32_t>(in_row % 60);
        return Put(out_buffer, interval);
    }
    case TDW_SQL_INTERVAL_HOUR_TO_SECOND:
    {
        TDWHourSecondInterval interval;
        interval.Hour = small;
        interval.Minute = interval.Second = static_cast<std::uint32_t>(in_row % 60);
        return Put(out_buffer, interval);
    }
    case TDW_SQL_INTERVAL_MINUTE_TO_SECOND:
    {
        TDWMinuteSecondInterval interval;
        interval.Minute = small;
        interval.Second = static_cast<std::uint32_t>(in_row % 60);
        return Put(out_buffer, interval);
    }
    case TDW_SQL_GUID:
    {
        TDWGuid guid;
        // Only the first field varies, so values are distinct for rows that differ in their low 32
        // bits.
        guid.Data1 = static_cast<std::uint32_t>(in_row);
        guid.Valid = true;
        return Put(out_buffer, guid);
    }
    default:
        // Reached when a type has no case above; a new column type with a new TDWType needs one
        // before rows can be generated for it.
        OVRIN_ASSERT_MSG(false, "no generated values of type %d", static_cast<int>(in_type));
        return 0;
    }
}
} // namespace MemoryDriver
} // namespace Ovrin
