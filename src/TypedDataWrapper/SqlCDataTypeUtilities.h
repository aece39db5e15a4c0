// SqlCDataTypeUtilities: classification and names of ODBC SQL_C type codes; a driver may override any answer.
#pragma once

#include "Support/AttributeData.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace Support
{
class SqlCTypeMetadata;
class SqlTypeMetadata;

/// No state; any thread may use it.
class SqlCDataTypeUtilities
{
public:
    SqlCDataTypeUtilities();
    virtual ~SqlCDataTypeUtilities();

    virtual bool IsCharacterOrBinaryType(short in_cType) const;
    virtual bool IsApproximateNumericType(short in_cType) const;
    virtual bool IsExactNumericType(short in_cType) const;

    /// SQL_C_DATE and SQL_C_TYPE_DATE; for any other code the answer of IsTimeType.
    virtual bool IsDatetimeType(short in_cType) const;
    virtual bool IsIntegerType(short in_cType) const;
    virtual bool IsIntervalType(short in_cType) const;
    virtual bool IsSupportedCustomType(short in_cType) const;
    virtual bool IsSupportedCustomMetadataField(short in_cType, short in_fieldId) const;

    /// The unsigned 32-bit attribute type for every field.
    virtual AttributeType GetCustomMetadataFieldType(short in_fieldId) const;
    virtual bool IsTimeType(short in_cType) const;

    /// The ODBC name ("SQL_C_DATE"); the code as decimal text for every other code (SQL_C_GUID and SQL_C_DEFAULT
    /// among them).
    virtual ovrin_wstring GetStringForCType(short in_cType) const;

    /// False for the integer, character, binary, date and default codes; true for every other code.
    virtual bool RequiresPrecision(short in_cType) const;
    virtual bool IsUnsigned(short in_cType) const;

    /// Whether binding the integer C type to the SQL type imposes a signedness on the SQL description; when it
    /// does and the rule names one, out_isUnsigned receives it (true = unsigned).
    virtual bool ChangeSignedness(const SqlCTypeMetadata& in_cMetadata, const SqlTypeMetadata& in_sqlMetadata,
                                  bool& out_isUnsigned) const;

    SqlCDataTypeUtilities(const SqlCDataTypeUtilities&) = delete;
    SqlCDataTypeUtilities& operator=(const SqlCDataTypeUtilities&) = delete;
};
} // namespace Support
} // namespace Ovrin
