// DescriptorHelper: the field kinds from the field table and the type-code mappings of descriptor records.
#include "ODBC/DescriptorRecords/DescriptorHelper.h"

#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/ODBCDiagnostics/OvrinWStringHelper.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/MessageKey.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Classifies descriptor fields and converts between concise types, verbose types and subcodes by
// arithmetic on the ODBC code ranges. Nothing is stored, so each result depends on the arguments
// and, for fields outside the standard table, on the type utilities passed in. Splitting a concise
// type never throws, while building one from a subcode first checks the range and throws on a bad
// code. String output is handed on to OvrinWStringHelper.
DescFieldType DescriptorHelper::GetStandardFieldType(short in_fieldId)
{
    switch (in_fieldId)
    {
// Each entry of the included table expands to one case label that returns its kind; NAME and NAMED
// go unused here. Two entries with the same ID would be duplicate case labels and stop the build.
#define DESC_FIELD(ID, NAME, KIND, NAMED)                                                                              \
    case ID:                                                                                                           \
        return DESC_FIELD_TYPE_##KIND;
#include "ODBC/DescriptorRecords/DescFields.def"
    default:
        return DESC_FIELD_TYPE_NOT_STANDARD;
    }
}

DescFieldType DescriptorHelper::GetFieldType(short in_fieldId, SqlDataTypeUtilities& in_utilities)
{
    const DescFieldType standard = GetStandardFieldType(in_fieldId);
    // The table wins: the utilities are asked only about identifiers it doesn't list.
    if (DESC_FIELD_TYPE_NOT_STANDARD != standard)
        return standard;
    return MapToDescFieldType(in_utilities.GetCustomMetadataFieldType(in_fieldId));
}

DescFieldType DescriptorHelper::MapToDescFieldType(AttributeType in_type)
{
    // The switch has no default, so an attribute type without a case falls out of it and reaches
    // the throw below.
    switch (in_type)
    {
    case ATTR_POINTER:
        return DESC_FIELD_TYPE_POINTER;
    case ATTR_WSTRING:
        return DESC_FIELD_TYPE_WSTRING;
    case ATTR_INT32:
        return DESC_FIELD_TYPE_INT32;
    case ATTR_UINT32:
        return DESC_FIELD_TYPE_UINT32;
    case ATTR_INT16:
        return DESC_FIELD_TYPE_INT16;
    case ATTR_UINT16:
        return DESC_FIELD_TYPE_UINT16;
    case ATTR_INT_NATIVE:
        // Native-width integers map to the ODBC length kinds, not to a fixed 32-bit kind.
        return DESC_FIELD_TYPE_LEN;
    case ATTR_UINT_NATIVE:
        return DESC_FIELD_TYPE_ULEN;
    }
    throw ErrorException(DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR, Msg::ODBC::InvalidDescFieldIdent);
}

bool DescriptorHelper::IsStringField(short in_fieldId)
{
    return DESC_FIELD_TYPE_WSTRING == GetStandardFieldType(in_fieldId);
}

bool DescriptorHelper::IsDatetimeCode(short in_code)
{
    return in_code >= SQL_CODE_DATE && in_code <= SQL_CODE_TIMESTAMP;
}

bool DescriptorHelper::IsIntervalCode(short in_code)
{
    return in_code >= SQL_CODE_YEAR && in_code <= SQL_CODE_MINUTE_TO_SECOND;
}

// Takes concise codes only. The numbers overlap with the verbose ones: 9 is both SQL_DATE and
// SQL_DATETIME, and 10 is both SQL_TIME and SQL_INTERVAL. Passing 10 therefore gives SQL_DATETIME,
// never SQL_INTERVAL.
short DescriptorHelper::GetDescTypeFromConciseType(short in_conciseType)
{
    switch (in_conciseType)
    {
    case SQL_DATE: // the ODBC 2.x codes 9 to 11
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
        return SQL_DATETIME;
    default:
        if (in_conciseType >= SQL_INTERVAL_YEAR && in_conciseType <= SQL_INTERVAL_MINUTE_TO_SECOND)
            return SQL_INTERVAL;
        return in_conciseType;
    }
}

short DescriptorHelper::GetIntervalCodeFromConciseType(short in_conciseType)
{
    switch (in_conciseType)
    {
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
        // Moves 9 to 11 onto 1 to 3: SQL_TIME gives 10 - 9 + 1 = 2, the same subcode that
        // SQL_TYPE_TIME gives as 92 - 90.
        return static_cast<short>(in_conciseType - SQL_DATE + 1);
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
        return static_cast<short>(in_conciseType - 90);
    default:
        if (in_conciseType >= SQL_INTERVAL_YEAR && in_conciseType <= SQL_INTERVAL_MINUTE_TO_SECOND)
            return static_cast<short>(in_conciseType - 100);
        // Zero lies outside both subcode ranges, so IsDatetimeCode and IsIntervalCode both reject
        // it.
        return 0;
    }
}

short DescriptorHelper::GetConciseTypeForDatetimeSubcode(short in_code)
{
    if (!IsDatetimeCode(in_code))
        throw ErrorException(DIAG_INCONSISTENT_DSCPTR_INFO, ODBC_ERROR, Msg::ODBC::InvalidDatetimeSubcodeIdent);
    return static_cast<short>(90 + in_code);
}

short DescriptorHelper::GetConciseTypeForIntervalSubcode(short in_code)
{
    if (!IsIntervalCode(in_code))
        throw ErrorException(DIAG_INCONSISTENT_DSCPTR_INFO, ODBC_ERROR, Msg::ODBC::InvalidIntevalSubcodeIdent);
    return static_cast<short>(100 + in_code);
}

short DescriptorHelper::AdaptConciseTypeWithOdbcVersion(short in_conciseType, unsigned int in_odbcVersion)
{
    // The version is checked whatever the type is, so an unknown version throws even for a type
    // that needs no change.
    switch (in_odbcVersion)
    {
    case SQL_OV_ODBC3:
    case SQL_OV_ODBC3_80:
        // SQL_TIMESTAMP becomes 11 - 9 + 91 = 93; the ODBC 2 branch is the reverse, 93 - 91 + 9 =
        // 11.
        if (in_conciseType >= SQL_DATE && in_conciseType <= SQL_TIMESTAMP)
            return static_cast<short>(in_conciseType - SQL_DATE + SQL_TYPE_DATE);
        return in_conciseType;
    case SQL_OV_ODBC2:
        if (in_conciseType >= SQL_TYPE_DATE && in_conciseType <= SQL_TYPE_TIMESTAMP)
            return static_cast<short>(in_conciseType - SQL_TYPE_DATE + SQL_DATE);
        return in_conciseType;
    default:
        throw ODBCInternalException(MakeDiagnostic(Msg::ODBC::GenErr1, ovrin_wstring(L"Invalid ODBC version value.")));
    }
}

void DescriptorHelper::ExtractStringData(IWarningListener* in_listener, const ovrin_wstring& in_value,
                                         int in_bufferLength, void* out_buffer, int* out_length, bool in_lengthsInChars)
{
    // The length pointer is reinterpreted, not copied, which relies on int and SQLINTEGER having
    // the same size.
    OvrinWStringHelper::ExtractWStringForODBCReturnValue(
        in_value, in_lengthsInChars, static_cast<wchar_t*>(out_buffer), static_cast<SQLINTEGER>(in_bufferLength),
        reinterpret_cast<SQLINTEGER*>(out_length), in_listener, nullptr);
}
} // namespace ODBC
} // namespace Ovrin
