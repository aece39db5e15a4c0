// VUDSqlConverterFactory: choice of the driver's own converter for a SQL value and an application buffer.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlConverterFactory.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharConverter.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharExactNumericType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDGuidBinaryConverter.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDIntervalParameterText.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDLongNumericText.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDNumericFloatingConverter.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDServerInterval.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDWholeNumericParameter.h"
#include "PostgreSQLODBC/DataEngine/VUDColumnTypes.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::AutoPtr;
using Support::SqlCTypeMetadata;
using Support::SqlTypeMetadata;

namespace
{
/// The converter of one pair, as an object with both faces; null when the standard tables decide. A GUID's text goes
/// to a character buffer as the bound columns deliver it, the server's text in upper case (in_guidText: the SQL-to-C
/// face, where SQL_C_DEFAULT is also resolved); a parameter's text for a GUID is read by the standard tables.
template <typename Face>
AutoPtr<Face> ChooseConverter(const Support::SqlData& in_value, const SqlCTypeMetadata& in_cType, bool in_guidText)
{
    const SqlTypeMetadata& sqlType = *in_value.GetMetadata();
    const std::int64_t bufferLength = in_cType.GetBufferLength();
    const bool guidText = in_guidText && SQL_GUID == sqlType.GetSqlType() &&
                          (in_cType.IsCharacterType() || in_cType.IsWideCharacterType());
    const bool passesText = SQL_INTERVAL_DAY_TO_SECOND == sqlType.GetSqlType() || sqlType.IsIntegerType() ||
                            sqlType.IsApproximateNumericType() || sqlType.IsExactNumericType() ||
                            sqlType.IsDatetimeType() || guidText;
    if (passesText)
    {
        // SQL_C_DEFAULT into a value (the SQL-to-C face) is the value's default C type; where that is SQL_C_CHAR
        // (NUMERIC and DECIMAL), the text goes as SQL_C_CHAR takes it.
        const bool character =
            in_cType.IsCharacterType() ||
            (in_guidText && Support::TDW_C_DEFAULT == in_cType.GetTDWType() &&
             Support::TDW_C_CHAR == Support::TypeConversionInfo::s_instance.GetCDefaultType(sqlType.GetTDWType()));
        // Only text-backed holders carry a text to pass on.
        if (nullptr == dynamic_cast<const DSCharBaseDataType*>(&in_value))
            return AutoPtr<Face>();
        if (character)
            return AutoPtr<Face>(new DSCharConverter(bufferLength));
        if (in_cType.IsWideCharacterType())
        {
            const Support::EncodingType encoding = in_cType.GetEncoding();
            if (Support::ENC_UTF_16LE == encoding || Support::ENC_UTF_16BE == encoding ||
                Support::ENC_UTF_32LE == encoding || Support::ENC_UTF_32BE == encoding)
                return AutoPtr<Face>(new DSWCharConverter(bufferLength, encoding));
            return AutoPtr<Face>(new DSCharConverter(bufferLength));
        }
        return AutoPtr<Face>();
    }
    if (SQL_GUID == sqlType.GetSqlType() && in_cType.IsBinaryType())
        return AutoPtr<Face>(new VUDGuidBinaryConverter(bufferLength));
    return AutoPtr<Face>();
}

/// A text-backed NUMERIC or DECIMAL value and a C FLOAT or C DOUBLE buffer: the pair whose converter carries NaN and
/// the infinities, which no exact value holds, and long texts.
bool IsNumericFloatingPair(const Support::SqlData& in_value, const SqlCTypeMetadata& in_cType)
{
    const Support::TDWType sqlType = in_value.GetMetadata()->GetTDWType();
    const Support::TDWType cType = in_cType.GetTDWType();
    return (Support::TDW_SQL_NUMERIC == sqlType || Support::TDW_SQL_DECIMAL == sqlType) &&
           (Support::TDW_C_FLOAT == cType || Support::TDW_C_DOUBLE == cType) &&
           nullptr != dynamic_cast<const DSCharExactNumericType*>(&in_value);
}
/// A C FLOAT, DOUBLE, NUMERIC or integer parameter and a text-backed NUMERIC or DECIMAL value: the pair whose value
/// goes whole, whatever precision and scale the binding declares.
bool IsWholeNumericPair(const SqlCTypeMetadata& in_cType, const Support::SqlData& in_value)
{
    const Support::TDWType sqlType = in_value.GetMetadata()->GetTDWType();
    return (Support::TDW_SQL_NUMERIC == sqlType || Support::TDW_SQL_DECIMAL == sqlType) &&
           VUDWholeNumericConverter::Reads(in_cType.GetTDWType()) &&
           nullptr != dynamic_cast<const DSCharExactNumericType*>(&in_value);
}

/// A text-backed NUMERIC or DECIMAL value and an exact C buffer (C NUMERIC, an integer, BIT, an interval) or C
/// BINARY: the pair whose converter reads the texts the exact value cannot hold.
bool IsLongNumericPair(const Support::SqlData& in_value, const SqlCTypeMetadata& in_cType)
{
    const Support::TDWType sqlType = in_value.GetMetadata()->GetTDWType();
    const Support::TDWType cType = in_cType.GetTDWType();
    const bool target = Support::TDW_C_NUMERIC == cType || Support::TDW_C_BIT == cType ||
                        Support::TDW_C_BINARY == cType || Support::IsCIntegerType(cType) || in_cType.IsIntervalType();
    return (Support::TDW_SQL_NUMERIC == sqlType || Support::TDW_SQL_DECIMAL == sqlType) && target &&
           nullptr != dynamic_cast<const DSCharExactNumericType*>(&in_value);
}
} // namespace

VUDSqlConverterFactory::VUDSqlConverterFactory() = default;

VUDSqlConverterFactory::~VUDSqlConverterFactory() = default;

AutoPtr<Support::ISqlToCConverter>
VUDSqlConverterFactory::CreateNewCustomSqlToCConverter(const Support::SqlData& in_source,
                                                       const Support::SqlCData& in_target, Support::IWarningListener*)
{
    const SqlCTypeMetadata& cType = *in_target.GetMetadata();
    // An interval column's text is the service's, in the session's IntervalStyle: read as such.
    if (cType.IsIntervalType() && VUDColumnTypes::IsIntervalColumn(*in_source.GetMetadata()))
        return MakeServerIntervalConverter(*in_source.GetMetadata(), cType, GetConversionFlagsSource());
    if (IsNumericFloatingPair(in_source, cType))
    {
        const SqlTypeMetadata& sqlType = *in_source.GetMetadata();
        return AutoPtr<Support::ISqlToCConverter>(new VUDNumericToFloatingConverter(
            GetSqlToCBuilder(sqlType.GetTDWType(), cType.GetTDWType())(sqlType, cType, GetConversionFlagsSource()),
            Support::TDW_C_DOUBLE == cType.GetTDWType()));
    }
    if (IsLongNumericPair(in_source, cType))
    {
        const SqlTypeMetadata& sqlType = *in_source.GetMetadata();
        return AutoPtr<Support::ISqlToCConverter>(new VUDLongNumericConverter(
            GetSqlToCBuilder(sqlType.GetTDWType(), cType.GetTDWType())(sqlType, cType, GetConversionFlagsSource()),
            sqlType, Support::TDW_C_BINARY == cType.GetTDWType()));
    }
    return ChooseConverter<Support::ISqlToCConverter>(in_source, cType, true);
}

AutoPtr<Support::ICToSqlConverter>
VUDSqlConverterFactory::CreateNewCustomCToSqlConverter(const Support::SqlCData& in_source,
                                                       const Support::SqlData& in_target, Support::IWarningListener*)
{
    const SqlCTypeMetadata& cType = *in_source.GetMetadata();
    const SqlTypeMetadata& sqlType = *in_target.GetMetadata();
    // An interval as text goes in the form the service reads alike under every IntervalStyle.
    if (cType.IsIntervalType() && sqlType.IsAnyCharacterType())
        return MakeIntervalParameterConverter(cType, sqlType, GetConversionFlagsSource());
    // A number bound as NUMERIC or DECIMAL goes whole: the server's column rounds it or refuses it.
    if (IsWholeNumericPair(cType, in_target))
        return AutoPtr<Support::ICToSqlConverter>(new VUDWholeNumericConverter(cType.GetTDWType()));
    return ChooseConverter<Support::ICToSqlConverter>(in_target, cType, false);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
