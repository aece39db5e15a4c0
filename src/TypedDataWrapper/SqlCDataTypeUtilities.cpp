// SqlCDataTypeUtilities: answers from the C type registry.
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"

#include "TypedDataWrapper/Internal/CTypeRegistry.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <string>

namespace Ovrin
{
namespace Support
{
namespace
{
bool HasClass(short in_cType, std::uint16_t in_class)
{
    const Internal::CTypeRow* row = Internal::FindCTypeRow(in_cType);
    return row && 0 != (row->classes & in_class);
}
} // namespace

SqlCDataTypeUtilities::SqlCDataTypeUtilities() = default;

SqlCDataTypeUtilities::~SqlCDataTypeUtilities() = default;

bool SqlCDataTypeUtilities::IsCharacterOrBinaryType(short in_cType) const
{
    return HasClass(in_cType, Internal::C_CLASS_CHARACTER_OR_BINARY);
}

bool SqlCDataTypeUtilities::IsApproximateNumericType(short in_cType) const
{
    return HasClass(in_cType, Internal::C_CLASS_APPROXIMATE_NUMERIC);
}

bool SqlCDataTypeUtilities::IsExactNumericType(short in_cType) const
{
    return HasClass(in_cType, Internal::C_CLASS_EXACT_NUMERIC);
}

bool SqlCDataTypeUtilities::IsDatetimeType(short in_cType) const
{
    return HasClass(in_cType, Internal::C_CLASS_DATE) || IsTimeType(in_cType);
}

bool SqlCDataTypeUtilities::IsIntegerType(short in_cType) const
{
    return HasClass(in_cType, Internal::C_CLASS_INTEGER);
}

bool SqlCDataTypeUtilities::IsIntervalType(short in_cType) const
{
    return HasClass(in_cType, Internal::C_CLASS_INTERVAL);
}

bool SqlCDataTypeUtilities::IsSupportedCustomType(short) const
{
    return false;
}

bool SqlCDataTypeUtilities::IsSupportedCustomMetadataField(short, short) const
{
    return false;
}

AttributeType SqlCDataTypeUtilities::GetCustomMetadataFieldType(short) const
{
    return ATTR_UINT32;
}

bool SqlCDataTypeUtilities::IsTimeType(short in_cType) const
{
    return HasClass(in_cType, Internal::C_CLASS_TIME);
}

ovrin_wstring SqlCDataTypeUtilities::GetStringForCType(short in_cType) const
{
    const Internal::CTypeRow* row = Internal::FindCTypeRow(in_cType);
    if (row && row->name)
        return ovrin_wstring(row->name);
    return ovrin_wstring(std::to_string(in_cType));
}

bool SqlCDataTypeUtilities::RequiresPrecision(short in_cType) const
{
    return !HasClass(in_cType, Internal::C_CLASS_NO_PRECISION);
}

bool SqlCDataTypeUtilities::IsUnsigned(short in_cType) const
{
    return HasClass(in_cType, Internal::C_CLASS_UNSIGNED);
}

bool SqlCDataTypeUtilities::ChangeSignedness(const SqlCTypeMetadata& in_cMetadata,
                                             const SqlTypeMetadata& in_sqlMetadata, bool& out_isUnsigned) const
{
    const short cType = in_cMetadata.GetSqlCType();
    const Internal::CTypeRow* row = Internal::FindCTypeRow(cType);
    if (!row)
        return false;
    const std::int16_t sqlType = in_sqlMetadata.GetSqlType();
    const bool bigintOrInteger = SQL_BIGINT == sqlType || SQL_INTEGER == sqlType;
    bool imposes = false;
    switch (row->sign)
    {
    case Internal::CSIGN_NONE:
        return false;
    case Internal::CSIGN_UNSIGNED:
        out_isUnsigned = true;
        return true;
    case Internal::CSIGN_SIGNED:
        out_isUnsigned = false;
        return true;
    case Internal::CSIGN_SIGNED_IF_BIGINT:
        imposes = SQL_BIGINT == sqlType;
        break;
    case Internal::CSIGN_SIGNED_IF_BIGINT_OR_INTEGER:
        imposes = bigintOrInteger;
        break;
    case Internal::CSIGN_SIGNED_UNLESS_TINYINT:
        imposes = SQL_TINYINT != sqlType;
        break;
    case Internal::CSIGN_FROM_UTILITIES:
        out_isUnsigned = IsUnsigned(cType);
        return true;
    case Internal::CSIGN_FROM_UTILITIES_OR_BIGINT_OR_INTEGER:
        out_isUnsigned = IsUnsigned(cType);
        return out_isUnsigned || bigintOrInteger;
    case Internal::CSIGN_FROM_UTILITIES_OR_NOT_TINYINT:
        out_isUnsigned = IsUnsigned(cType);
        return out_isUnsigned || SQL_TINYINT != sqlType;
    }
    if (imposes)
        out_isUnsigned = false;
    return imposes;
}
} // namespace Support
} // namespace Ovrin
