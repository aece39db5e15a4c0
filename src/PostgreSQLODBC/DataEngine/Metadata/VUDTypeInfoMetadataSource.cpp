// VUDTypeInfoMetadataSource: the walk over the type list and the value of each of its cells.
#include "PostgreSQLODBC/DataEngine/Metadata/VUDTypeInfoMetadataSource.h"

#include "DSI/DSIMessageKeys.h"
#include "DSI/DSITypeUtilities.h"
#include "DSI/Exceptions/BadColumnException.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQuerySettings.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"

#include <array>
#include <cstring>
#include <string_view>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
// The ODBC type names (without "SQL_") that have a name of the service's own.
struct LocalName
{
    // Compared by content and in upper case, so an entry must match the rest of the constant's
    // name exactly.
    std::string_view odbc;
    const char* local;
};
// The size has to equal the number of entries. A spare one would have an empty ODBC name, which
// equals the empty rest DeriveLocalTypeName makes of a very short name, and a null local name.
constexpr std::array<LocalName, 25> LOCAL_NAMES = {{
    {"BIGINT", "int8"},
    {"GUID", "uuid"},
    {"CHAR", "char"},
    {"REAL", "float4"},
    {"DOUBLE", "float8"},
    {"BIT", "bit"},
    {"NUMERIC", "numeric"},
    {"DECIMAL", "numeric"},
    {"FLOAT", "float8"},
    {"INTEGER", "int4"},
    {"LONGVARCHAR", "text"},
    {"LONGVARBINARY", "bytea"},
    {"VARBINARY", "bytea"},
    {"SMALLINT", "int2"},
    {"TINYINT", "int2"},
    {"TIME", "time"},
    {"TYPE_TIME", "time"},
    {"TIMESTAMP", "timestamp"},
    {"TYPE_TIMESTAMP", "timestamp"},
    {"DATE", "date"},
    {"TYPE_DATE", "date"},
    {"VARCHAR", "varchar"},
    {"WCHAR", "char"},
    {"WLONGVARCHAR", "text"},
    {"WVARCHAR", "varchar"},
}};

Support::SqlDataTypeUtilities& TypeUtilities()
{
    return *Support::SingletonWrapperT<Support::SqlDataTypeUtilities>::GetInstance();
}

// Clears the null flag first, because the cell may still carry NULL from an earlier row. The byte
// copy asks nothing of the buffer's alignment, but the buffer must hold two bytes.
void Write16(Support::SqlData* io_data, std::int16_t in_value)
{
    io_data->SetNull(false);
    std::memcpy(io_data->GetBuffer(), &in_value, sizeof(in_value));
}

// Needs a four-byte cell; GetMetadata uses it only for the column size and the radix.
void Write32(Support::SqlData* io_data, std::int32_t in_value)
{
    io_data->SetNull(false);
    std::memcpy(io_data->GetBuffer(), &in_value, sizeof(in_value));
}

// An unset value becomes a NULL string, while a set but empty one stays an empty string. The
// result is passed on so that a long value can be fetched in pieces.
bool WriteString(const std::optional<std::string>& in_value, Support::SqlData* io_data, std::int64_t in_offset,
                 std::int64_t in_maxSize)
{
    const Support::ovrin_wstring value = in_value ? Support::ovrin_wstring(*in_value) : Support::ovrin_wstring();
    return DSI::DSITypeUtilities::OutputWVarCharStringData(value, io_data, static_cast<long>(in_offset),
                                                           static_cast<long>(in_maxSize));
}

// SQL_DATA_TYPE: the verbose code, with the narrow and the small codes mapped to the service's.
std::int16_t SqlDataType(std::int16_t in_dataType)
{
    // SQL_DATA_TYPE can therefore differ from DATA_TYPE in the same row. Without Unicode a "char"
    // row has DATA_TYPE 1, yet -8 is written here, the same code it has with Unicode.
    const std::int16_t verbose = TypeUtilities().GetVerboseTypeFromConciseType(in_dataType);
    switch (verbose)
    {
    case 1:
        return -8;
    case 3:
        return 2;
    case 8:
        return 6;
    case 12:
        return -9;
    case -6:
        return 5;
    case -1:
        return -10;
    default:
        return verbose;
    }
}
} // namespace

// The client must not be null, as both the settings and the row cap are read through it. The
// pointer is not kept, so later changes to the client do not reach this source.
VUDTypeInfoMetadataSource::VUDTypeInfoMetadataSource(
    std::map<DSI::DSIOutputMetadataColumnTag, Support::ovrin_wstring>& in_columns, bool in_isODBC3,
    VUDClient* in_client)
    : VUDTypeInfoMetadataSource(in_columns, in_isODBC3, CatalogQuerySettings::From(*in_client), in_client->GetMaxRows())
{
}

VUDTypeInfoMetadataSource::VUDTypeInfoMetadataSource(
    std::map<DSI::DSIOutputMetadataColumnTag, Support::ovrin_wstring>& in_columns, bool in_isODBC3,
    const CatalogQuerySettings& in_settings, std::uint64_t in_maxRows)
    : DSI::DSIMetadataSource(in_columns), m_rows(BuildTypeInfoRows(in_isODBC3, in_settings)), m_maxRows(in_maxRows)
{
}

VUDTypeInfoMetadataSource::~VUDTypeInfoMetadataSource() = default;

// Clearing the flag is enough: the next Move sets the index back to 0, and GetCurrentRow answers
// null until then.
void VUDTypeInfoMetadataSource::CloseCursor()
{
    m_started = false;
}

bool VUDTypeInfoMetadataSource::Move(DSI::DSIDirection in_direction, std::int64_t)
{
    // Checked before any member changes, so a refused direction leaves the position as it was.
    if (DSI::DSI_DIR_NEXT != in_direction)
    {
        OVRIN_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, VUD_ERROR,
                                            Msg::PostgreSQLODBC::VUDResultSetTraverseDirNotSupported));
    }
    // The first move only steps onto row 0. Later moves count the row being left, so m_rowsPassed
    // is the number of rows already delivered.
    if (m_started)
    {
        ++m_rowsPassed;
        ++m_current;
    }
    else
    {
        m_started = true;
        m_current = 0;
    }
    // With a cap of 2 on a fresh source, the first three moves compare 0, 1 and 2 with it: two
    // succeed and the third returns false. A cap of 0 skips the test.
    if (0 != m_maxRows && m_rowsPassed >= m_maxRows)
    {
        return false;
    }
    return m_current < m_rows.size();
}

Support::ovrin_wstring VUDTypeInfoMetadataSource::DeriveLocalTypeName(std::int16_t in_dataType)
{
    const std::string name = TypeUtilities().GetStringForSqlType(in_dataType).GetAsUTF8();
    // The length test keeps substr from throwing on a name shorter than the four-character prefix.
    // SQL_WVARCHAR leaves WVARCHAR, which the table turns into varchar.
    const std::string rest = name.size() > 4 ? name.substr(4) : std::string();
    for (const LocalName& l : LOCAL_NAMES)
    {
        if (l.odbc == rest)
        {
            return Support::ovrin_wstring(l.local);
        }
    }
    // A name without an entry is returned without its prefix, in the ODBC spelling.
    return Support::ovrin_wstring(rest);
}

bool VUDTypeInfoMetadataSource::GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data,
                                            std::int64_t in_offset, std::int64_t in_maxSize)
{
    // Call Move first: before it the index is 0 and the first row would be read. Past the last
    // row, at() throws std::out_of_range.
    const VUDTypeInfoRow& r = m_rows.at(m_current);
    Support::SqlDataTypeUtilities& types = TypeUtilities();
    // Decides whether the radix, unsigned and auto-unique columns have a value or are NULL.
    const bool numeric = types.IsApproximateNumericType(r.dataType) || types.IsExactNumericType(r.dataType) ||
                         types.IsIntegerType(r.dataType);
    // Approximate types are left out here and the time and timestamp codes of both ODBC versions
    // are added. A float8 row thus has a radix but NULL scales, and a timestamp row has scales but
    // a NULL radix.
    const bool scaled = types.IsExactNumericType(r.dataType) || types.IsIntegerType(r.dataType) || 10 == r.dataType ||
                        11 == r.dataType || 92 == r.dataType || 93 == r.dataType;
    // 65535 in a 16-bit row field means NULL. It returns false so that a case can return the call
    // directly, since a number never has a further piece.
    auto nullable16 = [&](bool in_has, std::uint16_t in_value)
    {
        if (!in_has || 65535 == in_value)
        {
            io_data->SetNull(true);
        }
        else
        {
            Write16(io_data, static_cast<std::int16_t>(in_value));
        }
        return false;
    };
    switch (static_cast<int>(in_tag))
    {
    case 15:
        Write16(io_data, r.dataType);
        return false;
    case 16:
        return WriteString(r.typeName, io_data, in_offset, in_maxSize);
    case 17:
        // The largest 32-bit value means NULL. The geometry row's 4294967292 lies just below it
        // and is written, its bits reading as -4 in the signed cell.
        if (4294967295u == r.columnSize)
        {
            io_data->SetNull(true);
        }
        else
        {
            Write32(io_data, static_cast<std::int32_t>(r.columnSize));
        }
        return false;
    case 20:
        if (numeric)
        {
            Write32(io_data, 10);
        }
        else
        {
            io_data->SetNull(true);
        }
        return false;
    case 21:
        Write16(io_data, static_cast<std::int16_t>(r.nullable));
        return false;
    case 23:
        Write16(io_data, SqlDataType(r.dataType));
        return false;
    case 24:
    {
        // Zero means the type has no subcode, and the column is then NULL.
        const std::int16_t sub = types.GetIntervalCodeFromConciseType(r.dataType);
        if (0 == sub)
        {
            io_data->SetNull(true);
        }
        else
        {
            Write16(io_data, sub);
        }
        return false;
    }
    case 53:
        return WriteString(r.literalPrefix, io_data, in_offset, in_maxSize);
    case 54:
        return WriteString(r.literalSuffix, io_data, in_offset, in_maxSize);
    case 55:
        return WriteString(r.createParams, io_data, in_offset, in_maxSize);
    case 56:
        Write16(io_data, static_cast<std::int16_t>(r.caseSensitive));
        return false;
    case 57:
        Write16(io_data, static_cast<std::int16_t>(r.searchable));
        return false;
    case 58:
        return nullable16(numeric, r.unsignedAttribute);
    case 59:
        Write16(io_data, static_cast<std::int16_t>(r.fixedPrecScale));
        return false;
    case 60:
        return nullable16(numeric, r.autoUniqueValue);
    case 61:
    {
        // A name given in the row wins over the derived one. The time and timetz rows share one
        // type code, so derivation could not tell them apart.
        const Support::ovrin_wstring local =
            r.localTypeName.empty() ? DeriveLocalTypeName(r.dataType) : Support::ovrin_wstring(r.localTypeName);
        return DSI::DSITypeUtilities::OutputWVarCharStringData(local, io_data, static_cast<long>(in_offset),
                                                               static_cast<long>(in_maxSize));
    }
    case 62:
        if (scaled)
        {
            Write16(io_data, static_cast<std::int16_t>(r.minimumScale));
        }
        else
        {
            io_data->SetNull(true);
        }
        return false;
    case 63:
        if (scaled)
        {
            Write16(io_data, static_cast<std::int16_t>(r.maximumScale));
        }
        else
        {
            io_data->SetNull(true);
        }
        return false;
    case 64:
        // Applies to every type, so only the 65535 marker makes it NULL.
        return nullable16(true, r.intervalPrecision);
    case 72:
        Write16(io_data, 0);
        return false;
    default:
        OVRIN_THROW(DSI::BadColumnException(
            MakeDiagnostic(Msg::DSI::InvalidColumnNum, std::to_string(static_cast<int>(in_tag)))));
    }
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
