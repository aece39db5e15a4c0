// ImplRowDescriptor: header fields, the record fields computed from the current result's columns, SQLGetDescRec.
#include "ODBC/Descriptor/ImplRowDescriptor.h"

#include "DSI/Client/IColumn.h"
#include "DSI/IConnection.h"
#include "ODBC/Attributes/Attributes.h"
#include "ODBC/DescriptorRecords/DescriptorHelper.h"
#include "ODBC/DescriptorRecords/DriverDescFields.h"
#include "ODBC/Internal/DescriptorValues.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/ODBCDiagnostics/OvrinWStringHelper.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/MessageKey.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// The record fields an implementation row descriptor computes.
bool IsRowRecordField(short in_fieldId)
{
    // Each id listed here has a matching case in GetRecordField, and the two lists must stay in
    // step. An id added only here passes GetField's test and then ends in GetRecordField's
    // default, which throws InvalidDescFieldIdent. An id added only there is never reached through
    // GetField, which goes on to look it up among the column's custom fields instead.
    switch (in_fieldId)
    {
    case SQL_DESC_CONCISE_TYPE:
    case SQL_COLUMN_LENGTH:
    case SQL_COLUMN_PRECISION:
    case SQL_COLUMN_SCALE:
    case SQL_DESC_DISPLAY_SIZE:
    case SQL_DESC_UNSIGNED:
    case SQL_DESC_FIXED_PREC_SCALE:
    case SQL_DESC_UPDATABLE:
    case SQL_DESC_AUTO_UNIQUE_VALUE:
    case SQL_DESC_CASE_SENSITIVE:
    case SQL_DESC_SEARCHABLE:
    case SQL_DESC_TYPE_NAME:
    case SQL_DESC_TABLE_NAME:
    case SQL_DESC_SCHEMA_NAME:
    case SQL_DESC_CATALOG_NAME:
    case SQL_DESC_LABEL:
    case SQL_DESC_BASE_COLUMN_NAME:
    case SQL_DESC_BASE_TABLE_NAME:
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
    case SQL_DESC_LITERAL_PREFIX:
    case SQL_DESC_LITERAL_SUFFIX:
    case SQL_DESC_LOCAL_TYPE_NAME:
    case SQL_DESC_NUM_PREC_RADIX:
    case SQL_DESC_TYPE:
    case SQL_DESC_LENGTH:
    case SQL_DESC_PRECISION:
    case SQL_DESC_SCALE:
    case SQL_DESC_DATETIME_INTERVAL_CODE:
    case SQL_DESC_NULLABLE:
    case SQL_DESC_NAME:
    case SQL_DESC_UNNAMED:
    case SQL_DESC_OCTET_LENGTH:
    case SQL_DESC_DATA_SOURCE_TYPE:
    case SQL_DESC_ENCODING_TYPE:
    case SQL_DESC_DATA_TYPE_VERSION:
        return true;
    default:
        return false;
    }
}

/// A column value outside its ODBC range (compared unsigned).
std::int16_t CheckedRange(std::int32_t in_value, std::uint32_t in_limit, const wchar_t* in_fieldName)
{
    // The unsigned comparison rejects negative values with the same test as large ones: with a
    // limit of 3, the values 0 to 2 pass, 3 fails, and -1 fails because it becomes 4294967295. The
    // message carries the original signed value. The limits used in this code are 3 and 4, so the
    // cast to 16 bits below loses nothing.
    if (static_cast<std::uint32_t>(in_value) >= in_limit)
        throw ODBCInternalException(MakeDiagnostic(Msg::ODBC::DescFieldValueNotSupported, ovrin_wstring(in_fieldName),
                                                   ovrin_wstring(std::to_wstring(in_value).c_str())));
    return static_cast<std::int16_t>(in_value);
}

// Shared by GetRecordField and GetRecord, so both accept just 0 to 2, which are SQL_NO_NULLS,
// SQL_NULLABLE and SQL_NULLABLE_UNKNOWN.
std::int16_t Nullable(const DSI::IColumn& in_column)
{
    return CheckedRange(in_column.IsNullable(), 3, L"SQL_DESC_NULLABLE");
}

// Raised by record reads, and by reads of SQL_DESC_COUNT, while m_isPopulated is false. That
// differs from a populated descriptor with no columns, which answers with NoDataException.
[[noreturn]] void ThrowNotPrepared()
{
    throw ErrorException(DIAG_STMT_NOT_PREPARED, ODBC_ERROR, Msg::ODBC::StmtNotPrep);
}

[[noreturn]] void ThrowCannotModify()
{
    throw ErrorException(DIAG_CANT_MODIFY_ROW_DSCPTR, ODBC_ERROR, Msg::ODBC::CannotModImpRowDesc);
}
} // namespace

// The descriptor starts unpopulated with a count of 0, so record fields can't be read until
// PopulateRecords has run. The bookmark callback is stored rather than evaluated, so GetField sees
// the setting as it is at the time of the read.
ImplRowDescriptor::ImplRowDescriptor(IMessageSource* in_messageSource, ILogger* in_logger,
                                     CriticalSection& in_statementLock, Connection* in_connection,
                                     std::function<bool()> in_bookmarksOn)
    : Descriptor(in_messageSource, in_logger, in_statementLock, in_connection), m_columns(nullptr),
      m_isPopulated(false), m_bookmarksOn(std::move(in_bookmarksOn))
{
    m_header.m_allocType = SQL_DESC_ALLOC_AUTO;
    m_header.m_arrayStatusPtr = nullptr;
    m_header.m_count = 0;
    m_header.m_rowsProcessedPtr = nullptr;
}

ImplRowDescriptor::~ImplRowDescriptor() = default;

// A null collection still marks the descriptor as populated: the statement is prepared but yields
// no columns, and reading the count then reports no data instead of "not prepared". The count is
// taken once here, while column details are fetched from the collection at each read, so the
// collection must stay alive until Reset or the next call.
void ImplRowDescriptor::PopulateRecords(const DSI::IColumns* in_columns)
{
    m_columns = in_columns;
    m_header.m_count = in_columns ? static_cast<std::uint16_t>(in_columns->GetColumnCount()) : 0;
    m_isPopulated = true;
}

// Drops the borrowed pointer together with the count, so no later read can reach a collection
// whose owner has released it. The two status pointers in the header are left as the application
// set them.
void ImplRowDescriptor::Reset()
{
    m_columns = nullptr;
    m_header.m_count = 0;
    m_isPopulated = false;
}

// With a count of 3, records 1 to 3 exist. Record 0, the bookmark record, is not among them, so
// GetField and GetRecord test for 0 first in order to raise a bookmark error instead of "record
// not found".
bool ImplRowDescriptor::HasRecord(unsigned short in_recNumber) const
{
    return in_recNumber >= 1 && in_recNumber <= m_header.m_count;
}

bool ImplRowDescriptor::DynamicHasRecord(unsigned short in_recNumber) const
{
    return HasRecord(in_recNumber);
}

DSI::IColumn* ImplRowDescriptor::GetColumn(unsigned short in_recNumber) const
{
    if (!HasRecord(in_recNumber) || !m_columns)
        throw NoDataException(Msg::ODBC::DescRecNotFound);
    // Records count from 1 and columns from 0, so record 1 is column 0. The range check above must
    // come first: record 0 would wrap to column 65535.
    return m_columns->GetColumn(static_cast<std::uint16_t>(in_recNumber - 1));
}

bool ImplRowDescriptor::IsSupportedHeaderField(short in_fieldId) const
{
    // The ids that GetField and SetField hand to m_header. Other header fields, such as
    // SQL_DESC_ARRAY_SIZE, are left out because GetField refuses them by name.
    return SQL_DESC_ARRAY_STATUS_PTR == in_fieldId || SQL_DESC_ROWS_PROCESSED_PTR == in_fieldId ||
           SQL_DESC_COUNT == in_fieldId || SQL_DESC_ALLOC_TYPE == in_fieldId;
}

// Returns quietly for the two status pointers and throws for any other id, header or record field
// alike. SetField does not call it, and its own test also lets SQL_DESC_COUNT and
// SQL_DESC_ALLOC_TYPE through.
void ImplRowDescriptor::RejectReadOnlyField(short in_fieldId) const
{
    if (SQL_DESC_ARRAY_STATUS_PTR != in_fieldId && SQL_DESC_ROWS_PROCESSED_PTR != in_fieldId)
        ThrowCannotModify();
}

void ImplRowDescriptor::SetField(unsigned short, short in_fieldId, void* in_value, int)
{
    // This test looks only at the argument, so it runs before the lock is taken. The record number
    // and buffer length are ignored, since header fields belong to no record and are passed on as
    // a bare value.
    if (!IsSupportedHeaderField(in_fieldId))
        throw ODBCInternalException(Msg::ODBC::DescFieldNotSupported);
    CriticalSectionLock lock(GetCriticalSection());
    m_header.SetField(in_fieldId, in_value);
}

// Throws whatever the source is, because the records here mirror the result's columns and can't be
// replaced from another descriptor.
void ImplRowDescriptor::CopyDesc(const Descriptor*)
{
    ThrowCannotModify();
}

void ImplRowDescriptor::SetRecord(unsigned short, short, short, long, short, short, void*, long*, long*)
{
    ThrowCannotModify();
}

// Used for SQL_COLUMN_SCALE, SQL_DESC_SCALE and GetRecord, so the three agree. A timestamp whose
// precision is 6 reports 6, while a decimal with scale 2 reports 2.
short ImplRowDescriptor::GetScale(const SqlTypeMetadata& in_metadata)
{
    // Fractional seconds are the precision of times, timestamps and intervals.
    return (in_metadata.IsTimeType() || in_metadata.IsIntervalType()) ? in_metadata.GetPrecision()
                                                                      : in_metadata.GetScale();
}

// Character columns are measured in the encoding the application receives by default, not in that
// of the data source, so the result depends on the connection as well as on the column.
std::int64_t ImplRowDescriptor::GetOctetLength(const SqlTypeMetadata& in_metadata) const
{
    if (!in_metadata.HasKnownLength())
        return SQL_NO_TOTAL;
    // Types other than character types have a size that no encoding changes, so the metadata's own
    // figure is used and the connection is not consulted.
    if (!in_metadata.IsAnyCharacterType())
        return in_metadata.GetOctetLength();
    DSI::IConnection& connection = *Internal::GetDSIConnectionOf(*GetParentConnection());
    const TypeConversionInfo& info = *connection.GetTypeConversionInfo();
    const TDWType cType = info.GetCDefaultType(in_metadata.GetTDWType());
    OVRIN_ASSERT_MSG(!TypeConversionInfo::IsSqlType(cType), "!typeInfoInstance.IsSqlType(tdwType)");
    // Narrow character data uses the encoding configured for SQL_C_CHAR on this connection; any
    // other default C type is measured in the driver manager's wide encoding.
    const EncodingType encoding = SQL_C_CHAR == TypeConversionInfo::GetSqlTypeForTDWType(cType)
                                      ? connection.GetSqlCTypeMetadataFactory()->GetCCharEncoding()
                                      : ovrin_wstring::s_driverManagerEncoding;
    const std::uint64_t bytesPerCodePoint = EncodingInfo::GetMaxBytesInCodePoint(encoding);
    const std::uint64_t length = in_metadata.GetLength();
    constexpr std::uint64_t MAX = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Dividing the limit avoids overflow in the product below. At 4 bytes per code point a length
    // of 10 gives 40, while a length above 2305843009213693951 yields SQL_NO_TOTAL. The test for 0
    // guards the division.
    if (0 != bytesPerCodePoint && length > MAX / bytesPerCodePoint)
        return SQL_NO_TOTAL;
    return static_cast<std::int64_t>(length * bytesPerCodePoint);
}

// Takes no lock itself: GetField and GetRecord call it with the statement's lock held, and any
// other caller must do the same. Fixed-size values are written without looking at in_bufferLength,
// so out_value must have room for the width its field uses, which is 16, 32 or 64 bits. Only text
// fields use the buffer length, the listener and the choice between characters and bytes.
void ImplRowDescriptor::GetRecordField(IWarningListener* in_listener, DSI::IColumn* in_column, short in_fieldId,
                                       void* out_value, int in_bufferLength, int* out_stringLength,
                                       bool in_lengthsInChars) const
{
    OVRIN_ASSERT_MSG(in_column, "in_record");
    const SqlTypeMetadata& metadata = *in_column->GetMetadata();
    auto text = [&](const ovrin_wstring& in_text)
    {
        DescriptorHelper::ExtractStringData(in_listener, in_text, in_bufferLength, out_value, out_stringLength,
                                            in_lengthsInChars);
    };
    // Receives the text from the column getters that fill an argument. It stands before the switch
    // because a case label may not jump past its initialization.
    ovrin_wstring name;
    switch (in_fieldId)
    {
    // The only field that depends on the application's ODBC version, since ODBC 2 and 3 use
    // different codes for dates and times. SQL_DESC_TYPE and SQL_DESC_DATETIME_INTERVAL_CODE are
    // derived from the unadapted type.
    case SQL_DESC_CONCISE_TYPE:
        return Internal::WriteDescValue<std::int16_t>(
            DescriptorHelper::AdaptConciseTypeWithOdbcVersion(metadata.GetSqlType(), GetDiagManager().GetODBCVersion()),
            out_value, out_stringLength);
    case SQL_COLUMN_LENGTH:
    case SQL_DESC_OCTET_LENGTH:
        return Internal::WriteDescValue<std::int64_t>(GetOctetLength(metadata), out_value, out_stringLength);
    case SQL_COLUMN_PRECISION:
    {
        std::int32_t precision = SQL_NO_TOTAL;
        // The field is a signed 32-bit value, so a column size above 2147483647 is reported as
        // SQL_NO_TOTAL. A plain cast would turn 4294967295 into -1.
        if (metadata.HasKnownLength() && metadata.GetColumnSize() <= 2147483647u)
            precision = static_cast<std::int32_t>(metadata.GetColumnSize());
        return Internal::WriteDescValue(precision, out_value, out_stringLength);
    }
    case SQL_COLUMN_SCALE:
    case SQL_DESC_SCALE:
        return Internal::WriteDescValue<std::int16_t>(GetScale(metadata), out_value, out_stringLength);
    case SQL_DESC_DISPLAY_SIZE:
    {
        std::int64_t size = SQL_NO_TOTAL;
        if (metadata.HasKnownLength())
        {
            size = static_cast<std::int64_t>(metadata.GetDisplaySize());
            // A display size too large for a signed 64-bit value turns negative in the cast and is
            // then reported as having no known total.
            if (size < 0)
                size = SQL_NO_TOTAL;
        }
        return Internal::WriteDescValue(size, out_value, out_stringLength);
    }
    case SQL_DESC_UNSIGNED:
        return Internal::WriteDescValue<std::int16_t>(metadata.IsUnsigned() ? SQL_TRUE : SQL_FALSE, out_value,
                                                      out_stringLength);
    case SQL_DESC_FIXED_PREC_SCALE:
        return Internal::WriteDescValue<std::int16_t>(metadata.IsFixedPrecScale() ? SQL_TRUE : SQL_FALSE, out_value,
                                                      out_stringLength);
    // Accepts 0 to 2: read-only, writable and unknown. A column that returns anything else makes
    // the read fail rather than passing an undefined code to the application.
    case SQL_DESC_UPDATABLE:
        return Internal::WriteDescValue(CheckedRange(in_column->GetUpdatable(), 3, L"SQL_DESC_UPDATABLE"), out_value,
                                        out_stringLength);
    case SQL_DESC_AUTO_UNIQUE_VALUE:
        return Internal::WriteDescValue<std::int32_t>(in_column->IsAutoUnique() ? 1 : 0, out_value, out_stringLength);
    case SQL_DESC_CASE_SENSITIVE:
        return Internal::WriteDescValue<std::int32_t>(in_column->IsCaseSensitive() ? 1 : 0, out_value,
                                                      out_stringLength);
    // The limit is 4 here because ODBC defines four search codes, from SQL_PRED_NONE (0) to
    // SQL_SEARCHABLE (3).
    case SQL_DESC_SEARCHABLE:
        return Internal::WriteDescValue(CheckedRange(in_column->GetSearchable(), 4, L"SQL_DESC_SEARCHABLE"), out_value,
                                        out_stringLength);
    case SQL_DESC_TYPE_NAME:
        return text(metadata.GetTypeName());
    case SQL_DESC_TABLE_NAME:
        in_column->GetTableName(name);
        return text(name);
    case SQL_DESC_SCHEMA_NAME:
        in_column->GetSchemaName(name);
        return text(name);
    case SQL_DESC_CATALOG_NAME:
        in_column->GetCatalogName(name);
        return text(name);
    case SQL_DESC_LABEL:
        in_column->GetLabel(name);
        return text(name);
    case SQL_DESC_BASE_COLUMN_NAME:
        return text(in_column->GetBaseName());
    case SQL_DESC_BASE_TABLE_NAME:
        return text(in_column->GetBaseTableName());
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        return Internal::WriteDescValue<std::int32_t>(metadata.GetIntervalPrecision(), out_value, out_stringLength);
    case SQL_DESC_LITERAL_PREFIX:
        return text(metadata.GetLiteralPrefix());
    case SQL_DESC_LITERAL_SUFFIX:
        return text(metadata.GetLiteralSuffix());
    case SQL_DESC_LOCAL_TYPE_NAME:
        return text(metadata.GetLocalTypeName());
    case SQL_DESC_NUM_PREC_RADIX:
        return Internal::WriteDescValue<std::int32_t>(metadata.GetNumPrecRadix(), out_value, out_stringLength);
    case SQL_DESC_TYPE:
        return Internal::WriteDescValue<std::int16_t>(
            DescriptorHelper::GetDescTypeFromConciseType(metadata.GetSqlType()), out_value, out_stringLength);
    case SQL_DESC_LENGTH:
    {
        // An unknown length is reported as 0, not SQL_NO_TOTAL, because the field is unsigned and
        // a negative marker would read as a huge length. Character and binary columns give their
        // length, other types their column size.
        std::uint64_t length = 0;
        if (metadata.HasKnownLength())
            length = (metadata.IsAnyCharacterType() || metadata.IsBinaryType()) ? metadata.GetLength()
                                                                                : metadata.GetColumnSize();
        return Internal::WriteDescValue(length, out_value, out_stringLength);
    }
    // Comes from the metadata's precision in 16 bits, whereas SQL_COLUMN_PRECISION above is the
    // column size in 32 bits. The two can differ for the same column.
    case SQL_DESC_PRECISION:
        return Internal::WriteDescValue<std::int16_t>(metadata.GetPrecision(), out_value, out_stringLength);
    case SQL_DESC_DATETIME_INTERVAL_CODE:
        return Internal::WriteDescValue<std::int16_t>(
            DescriptorHelper::GetIntervalCodeFromConciseType(metadata.GetSqlType()), out_value, out_stringLength);
    case SQL_DESC_NULLABLE:
        return Internal::WriteDescValue(Nullable(*in_column), out_value, out_stringLength);
    case SQL_DESC_NAME:
        // An unnamed column leaves the string empty, so the application gets an empty name that
        // agrees with SQL_UNNAMED from the next field.
        if (!in_column->IsUnnamed())
            in_column->GetName(name);
        return text(name);
    case SQL_DESC_UNNAMED:
        return Internal::WriteDescValue<std::int16_t>(in_column->IsUnnamed() ? SQL_UNNAMED : SQL_NAMED, out_value,
                                                      out_stringLength);
    case SQL_DESC_DATA_SOURCE_TYPE:
        return Internal::WriteDescValue<std::int16_t>(metadata.GetDataSourceType(), out_value, out_stringLength);
    case SQL_DESC_ENCODING_TYPE:
        return Internal::WriteDescValue<std::int32_t>(metadata.GetEncoding(), out_value, out_stringLength);
    case SQL_DESC_DATA_TYPE_VERSION:
        return Internal::WriteDescValue<std::int16_t>(metadata.GetDataTypeVersion(), out_value, out_stringLength);
    default:
        // Not reachable through GetField as long as both lists match, but this method is public
        // and a direct caller can pass any id.
        throw ODBCInternalException(Msg::ODBC::InvalidDescFieldIdent);
    }
}

// Sorts the id into one of four groups, in this order: supported header fields, computed record
// fields, header fields refused by name, and custom fields in the column's metadata. The lock
// covers the whole read, so the columns can't be swapped by another holder of the lock between the
// lookup and the copy.
void ImplRowDescriptor::GetField(IWarningListener* in_listener, unsigned short in_recNumber, short in_fieldId,
                                 void* out_value, int in_bufferLength, int* out_stringLength,
                                 bool in_lengthsInChars) const
{
    CriticalSectionLock lock(GetCriticalSection());
    if (IsSupportedHeaderField(in_fieldId))
    {
        // The status pointers and the allocation type don't depend on a result and can be read
        // before the statement is prepared. The count can't.
        if (SQL_DESC_COUNT != in_fieldId)
            return m_header.GetField(in_fieldId, out_value, out_stringLength);
        if (!m_isPopulated)
            ThrowNotPrepared();
        // A prepared statement without columns reports no data instead of handing out a count of
        // 0.
        if (0 == m_header.m_count)
            throw NoDataException(Msg::ODBC::InvalidDescCount);
        return m_header.GetField(in_fieldId, out_value, out_stringLength);
    }
    if (IsRowRecordField(in_fieldId))
    {
        if (!m_isPopulated)
            ThrowNotPrepared();
        if (0 == in_recNumber)
        {
            // The callback is tested before it is called, since calling an empty std::function
            // throws. Record 0 fails either way; the setting only decides which error the
            // application sees.
            if (m_bookmarksOn && m_bookmarksOn())
                throw ODBCInternalException(Msg::ODBC::BookmarkColumnNotSupported);
            ThrowNoBookmarkRecord();
        }
        return GetRecordField(in_listener, GetColumn(in_recNumber), in_fieldId, out_value, in_bufferLength,
                              out_stringLength, in_lengthsInChars);
    }
    // Refused before the column lookup below, so that these ids give "unknown field" even when the
    // record number doesn't exist.
    if (SQL_DESC_ARRAY_SIZE == in_fieldId || SQL_DESC_BIND_OFFSET_PTR == in_fieldId || SQL_DESC_BIND_TYPE == in_fieldId)
        ThrowUnknownField();

    // A field the column's metadata may carry for the driver.
    const SqlTypeMetadata& metadata = *GetColumn(in_recNumber)->GetMetadata();
    // There is no populated check on this path. On an unprepared statement the count is 0, so
    // GetColumn has already thrown NoDataException. The id must be found here before GetField's
    // result is dereferenced below.
    if (!metadata.GetCustomFields().count(in_fieldId))
        ThrowUnknownField();
    // ExtractAttrData has no parameter for the length unit, so a caller that wants lengths in
    // characters must not ask for a custom field.
    OVRIN_ASSERT(!in_lengthsInChars);
    Attributes::ExtractAttrData(in_listener, *metadata.GetField(in_fieldId), in_bufferLength, out_value,
                                out_stringLength);
}

// Each output pointer may be null and is then skipped. Record 0 is refused before the populated
// check, the reverse of GetField, so on an unprepared statement it gives the bookmark error here.
void ImplRowDescriptor::GetRecord(IWarningListener* in_listener, unsigned short in_recNumber, wchar_t* out_name,
                                  short in_bufferLength, short* out_stringLength, short* out_type, short* out_subType,
                                  long* out_length, short* out_precision, short* out_scale, short* out_nullable) const
{
    CriticalSectionLock lock(GetCriticalSection());
    if (0 == in_recNumber)
        ThrowNoBookmarkRecord();
    if (!m_isPopulated)
        ThrowNotPrepared();
    DSI::IColumn* column = GetColumn(in_recNumber);
    const SqlTypeMetadata& metadata = *column->GetMetadata();
    // The name is also extracted when only its length is wanted, with a null buffer. Lengths are
    // requested in characters, and the int result is then converted to the short that the caller
    // expects.
    if (out_name || out_stringLength)
    {
        int length = 0;
        GetRecordField(in_listener, column, SQL_DESC_NAME, out_name, in_bufferLength, &length, true);
        if (out_stringLength)
            *out_stringLength = OvrinWStringHelper::ToReportedSmallLength(length);
    }
    if (out_type)
        *out_type = DescriptorHelper::GetDescTypeFromConciseType(metadata.GetSqlType());
    if (out_subType)
        *out_subType = DescriptorHelper::GetIntervalCodeFromConciseType(metadata.GetSqlType());
    // Uses the same calculation as SQL_DESC_OCTET_LENGTH, so it can be SQL_NO_TOTAL.
    if (out_length)
        *out_length = GetOctetLength(metadata);
    if (out_precision)
        *out_precision = metadata.GetPrecision();
    if (out_scale)
        *out_scale = GetScale(metadata);
    // The range check may throw here, after the other outputs have already been written.
    if (out_nullable)
        *out_nullable = Nullable(*column);
}
} // namespace ODBC
} // namespace Ovrin
