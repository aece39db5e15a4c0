// DescriptorHelper: stateless functions over descriptor field identifiers and type codes: field kinds, the mappings
// between concise types, verbose types and subcodes, the ODBC 2.x/3.x date-time adaptation and string fields.
#pragma once

#include "ODBC/DescriptorRecords/DescFieldType.h"
#include "Support/AttributeData.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace Support
{
class IWarningListener;
class SqlDataTypeUtilities;
} // namespace Support

namespace ODBC
{
/// Every function may be called from any thread.
class DescriptorHelper
{
public:
    /// The kind of a standard field; DESC_FIELD_TYPE_NOT_STANDARD for any other identifier.
    static DescFieldType GetStandardFieldType(short in_fieldId);

    /// The standard kind, else the kind the type utilities give the identifier (HY091 when they give a type
    /// without a kind).
    static DescFieldType GetFieldType(short in_fieldId, Support::SqlDataTypeUtilities& in_utilities);

    /// An attribute value type as a field kind; a type without one throws ErrorException HY091
    /// "InvalidDescFieldIdent".
    static DescFieldType MapToDescFieldType(Support::AttributeType in_type);

    /// Whether the field holds a wide string.
    static bool IsStringField(short in_fieldId);

    /// 1 to 3 (date, time, timestamp).
    static bool IsDatetimeCode(short in_code);

    /// 1 to 13 (year to minute-to-second).
    static bool IsIntervalCode(short in_code);

    /// SQL_DATETIME for the ODBC 2.x and 3.x date-time types, SQL_INTERVAL for the intervals, else the type itself.
    static short GetDescTypeFromConciseType(short in_conciseType);

    /// The date-time or interval subcode of a concise type; 0 for every other type.
    static short GetIntervalCodeFromConciseType(short in_conciseType);

    /// 90 + code (the ODBC 3.x codes); a code outside 1 to 3 throws ErrorException HY021
    /// "InvalidDatetimeSubcodeIdent".
    static short GetConciseTypeForDatetimeSubcode(short in_code);

    /// 100 + code; a code outside 1 to 13 throws ErrorException HY021 "InvalidIntevalSubcodeIdent".
    static short GetConciseTypeForIntervalSubcode(short in_code);

    /// The date-time code as an application of that version expects it (2: 9 to 11; 3 and 3.80: 91 to 93); other
    /// codes unchanged. Another version throws ODBCInternalException "GenErr1".
    static short AdaptConciseTypeWithOdbcVersion(short in_conciseType, unsigned int in_odbcVersion);

    /// Writes a string field into an application buffer in the driver manager's wide encoding, null-terminated and
    /// cut at a character boundary; out_length gets the whole length (characters or bytes by the flag). A cut value
    /// posts 01004 "StrRightTruncWarn" to the listener when one is given. A null buffer writes nothing; a negative
    /// length other than SQL_NTS with a buffer throws the Support component's "InvalidArgument".
    static void ExtractStringData(Support::IWarningListener* in_listener, const Support::ovrin_wstring& in_value,
                                  int in_bufferLength, void* out_buffer, int* out_length, bool in_lengthsInChars);
};
} // namespace ODBC
} // namespace Ovrin
