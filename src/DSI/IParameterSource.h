// IParameterSource: one parameter of a prepared or executing query as the ODBC layer shows it to a driver: its
// description, the setters through which the driver describes it, and its value in the current parameter set.
#pragma once

#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;
class ovrin_wstring;
} // namespace Support

namespace DSI
{
/// The direction of a parameter (the numbers of SQL_PARAM_*).
enum DSIParameterType : std::int32_t
{
    DSI_PARAM_INPUT = 1,
    DSI_PARAM_INPUT_OUTPUT = 2,
    DSI_PARAM_RESULT_COLUMN = 3, // refused by the ODBC layer
    DSI_PARAM_OUTPUT = 4,
    DSI_PARAM_RETURN_VALUE = 5 // taken as output
};

/// The nullability of a parameter (the numbers of SQL_NO_NULLS, SQL_NULLABLE, SQL_NULLABLE_UNKNOWN).
enum DSINullable : std::int32_t
{
    DSI_NO_NULLS = 0,
    DSI_NULLABLE = 1,
    DSI_NULLABLE_UNKNOWN = 2
};

/// Implemented by the ODBC layer; which operations a source allows depends on when the driver receives it (while
/// it describes its parameters, during an execution, while a value is pushed in pieces): a refused operation throws a
/// DSI exception and changes nothing.
class IParameterSource
{
public:
    virtual ~IParameterSource();

    virtual std::int32_t GetIntervalPrecision() = 0;
    virtual std::uint64_t GetLength() = 0;
    virtual const Support::ovrin_wstring& GetName() = 0;
    virtual std::int32_t GetNumPrecRadix() = 0;
    virtual std::int64_t GetOctetLength() = 0;
    virtual DSIParameterType GetParameterType() = 0;
    virtual std::int16_t GetPrecision() = 0;
    virtual std::int16_t GetScale() = 0;
    virtual Support::EncodingType GetEncoding() = 0;

    /// The concise SQL type code.
    virtual std::int16_t GetSqlType() = 0;
    virtual std::int16_t GetDataSourceType() = 0;
    virtual DSINullable IsNullable() = 0;
    virtual bool IsUnsigned() = 0;

    /// From 1.
    virtual std::uint16_t GetParameterNumber() = 0;
    virtual bool IsCaseSensitive() = 0;
    virtual bool IsUnnamed() = 0;

    /// Still the source's.
    virtual Support::SqlTypeMetadata* GetMetadata() = 0;
    virtual Support::AttributeData* GetCustomField(std::int16_t in_field) = 0;
    virtual bool HasBindingChanged() = 0;

    virtual void SetCaseSensitive(bool in_isCaseSensitive) = 0;
    virtual void SetIntervalPrecision(std::int32_t in_precision) = 0;
    virtual void SetLength(std::uint64_t in_length) = 0;
    virtual void SetName(const Support::ovrin_wstring& in_name) = 0;
    virtual void SetParameterType(DSIParameterType in_type) = 0;
    virtual void SetPrecision(std::int16_t in_precision) = 0;
    virtual void SetScale(std::int16_t in_scale) = 0;
    virtual void SetEncoding(Support::EncodingType in_encoding) = 0;
    virtual void SetNullable(DSINullable in_nullable) = 0;

    /// Resets the description to the defaults of the type.
    virtual void SetSQLType(std::int16_t in_sqlType) = 0;
    virtual void SetUnnamed(bool in_isUnnamed) = 0;
    virtual void SetMetadata(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata) = 0;
    virtual void SetUnsigned(bool in_isUnsigned) = 0;

    /// The holder the driver writes an output value into (still the source's).
    virtual Support::SqlData* GetSqlDataForOutput() = 0;

    /// The value arrives later, in pieces, through the query executor's PushParamData.
    virtual bool IsPushedValue() = 0;
    virtual bool IsNull() = 0;

    /// The application asked for the parameter's default value.
    virtual bool IsInputDefaultValue() = 0;

    /// The value's bytes in its SQL representation and their count; null (out_length untouched) for NULL.
    virtual void* GetInputData(std::uint32_t& out_length) = 0;

    /// The value's holder (still the source's).
    virtual Support::SqlData* GetInputSqlData() = 0;

    /// Takes the value, also when it fails.
    virtual void SetCustomField(std::int16_t in_field, Support::AutoPtr<Support::AttributeData> in_value) = 0;
};
} // namespace DSI
} // namespace Ovrin
