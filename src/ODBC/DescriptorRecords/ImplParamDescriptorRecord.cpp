// ImplParamDescriptorRecord: the parameter record's fields, custom fields and metadata.
#include "ODBC/DescriptorRecords/ImplParamDescriptorRecord.h"

#include "DSI/IConnection.h"
#include "ODBC/Attributes/Attributes.h"
#include "ODBC/DescriptorRecords/DescriptorHelper.h"
#include "ODBC/DescriptorRecords/DriverDescFields.h"
#include "ODBC/Internal/DescriptorValues.h"
#include "ODBC/ODBCDiagnostics/Exceptions/InvalidSQLTypeException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/qel-tools/ovrin_trace.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;
using Internal::ReadDescValue;
using Internal::WriteDescValue;

// Holds one parameter's description, split between an owned SQL type metadata object (type,
// length, precision, scale, custom fields) and plain members (direction, name, nullability).
// SetField reads the application's value by field identifier, updates one of the two and finishes
// in OnChanged, which marks the binding as changed and the consistency check as due. GetField
// reads the same state back. The type and subcode in the base class mirror the metadata's SQL
// type, so SetConciseType and SetMetadata update both sides.
ImplParamDescriptorRecord::ImplParamDescriptorRecord(DSI::IConnection& in_connection, unsigned short in_recNumber,
                                                     unsigned int in_odbcVersion)
    : DescriptorRecord(in_connection, SQL_C_DEFAULT, 0),
      m_metadata(in_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(0, false)),
      m_parameterType(SQL_PARAM_INPUT), m_nullable(SQL_NULLABLE), m_caseSensitive(1), m_unnamed(SQL_UNNAMED),
      m_recNumber(in_recNumber), m_bindingChanged(true), m_isSetByApplication(false), m_odbcVersion(in_odbcVersion)
{
}

// The metadata is cloned because each record owns its own; later changes to one don't reach the
// other. The record number, both change flags and the base class's consistency result are carried
// over as they are.
ImplParamDescriptorRecord::ImplParamDescriptorRecord(const ImplParamDescriptorRecord& in_other)
    : DescriptorRecord(in_other), m_metadata(in_other.m_metadata->Clone()), m_parameterType(in_other.m_parameterType),
      m_nullable(in_other.m_nullable), m_caseSensitive(in_other.m_caseSensitive), m_name(in_other.m_name),
      m_unnamed(in_other.m_unnamed), m_recNumber(in_other.m_recNumber), m_bindingChanged(in_other.m_bindingChanged),
      m_isSetByApplication(in_other.m_isSetByApplication), m_odbcVersion(in_other.m_odbcVersion)
{
}

ImplParamDescriptorRecord::~ImplParamDescriptorRecord() = default;

// Legality depends on the connection's conversion information, so the same code may be legal on
// one connection and not on another.
bool ImplParamDescriptorRecord::IsLegalGeneralType(short in_type)
{
    return GetConnection().GetTypeConversionInfo()->IsSupportedSQLType(in_type);
}

bool ImplParamDescriptorRecord::SetConciseType(short in_conciseType)
{
    // Checked before anything is modified, so a rejected type leaves the metadata, type and
    // subcode as they were.
    if (!IsLegalConciseType(in_conciseType))
        throw InvalidSQLTypeException(Msg::ODBC::IllegalDescConciseType);
    // Must be worked out before SetTypeDefaults overwrites the old type. Setting the same type
    // again returns false, yet the defaults are still applied.
    const bool changed = in_conciseType != m_metadata->GetSqlType();
    GetConnection().GetSqlTypeMetadataFactory()->SetTypeDefaults(in_conciseType, *m_metadata);
    // Brings the base class in line with the metadata. The change flags aren't touched here;
    // SetField does that through OnChanged.
    SetTypeAndIntervalCode(in_conciseType);
    return changed;
}

// The assertion holds because the constructor starts with SQL_PARAM_INPUT and SetField refuses
// other directions.
short ImplParamDescriptorRecord::GetParameterType() const
{
    OVRIN_ASSERT_MSG(SQL_PARAM_INPUT == m_parameterType || SQL_PARAM_INPUT_OUTPUT == m_parameterType ||
                         SQL_PARAM_OUTPUT == m_parameterType,
                     "Invalid parameter type %d", static_cast<int>(m_parameterType));
    return m_parameterType;
}

// Says which ODBC fields the record carries, not which can be written: the type names,
// SQL_DESC_FIXED_PREC_SCALE and SQL_DESC_NUM_PREC_RADIX are listed, but SetField rejects them.
// SQL_DESC_DATA_PTR is absent, although SetField accepts it as a trigger for the check.
bool ImplParamDescriptorRecord::IsSupportedField(short in_fieldId)
{
    switch (in_fieldId)
    {
    case SQL_DESC_CONCISE_TYPE:
    case SQL_DESC_UNSIGNED:
    case SQL_DESC_FIXED_PREC_SCALE:
    case SQL_DESC_CASE_SENSITIVE:
    case SQL_DESC_TYPE_NAME:
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
    case SQL_DESC_LOCAL_TYPE_NAME:
    case SQL_DESC_NUM_PREC_RADIX:
    case SQL_DESC_PARAMETER_TYPE:
    case SQL_DESC_TYPE:
    case SQL_DESC_LENGTH:
    case SQL_DESC_PRECISION:
    case SQL_DESC_SCALE:
    case SQL_DESC_DATETIME_INTERVAL_CODE:
    case SQL_DESC_NULLABLE:
    case SQL_DESC_NAME:
    case SQL_DESC_UNNAMED:
    case SQL_DESC_OCTET_LENGTH:
        return true;
    default:
        return false;
    }
}

bool ImplParamDescriptorRecord::IsSupportedSDKField(short in_fieldId)
{
    // GetField can read both of these; SetField has no case for them. SQL_DESC_DATA_SOURCE_TYPE
    // isn't among a parameter record's fields.
    return SQL_DESC_ENCODING_TYPE == in_fieldId || SQL_DESC_DATA_TYPE_VERSION == in_fieldId;
}

// The two flags are cleared differently: the binding flag by SetBindingChanged(false), the pending
// check by a successful CheckConsistency.
void ImplParamDescriptorRecord::OnChanged()
{
    m_bindingChanged = true;
    OnConsistencyPotentiallyViolated();
}

// A case that breaks out of the switch reaches OnChanged at the end. One that throws or returns
// skips it, so a refused value doesn't mark the binding as changed.
void ImplParamDescriptorRecord::SetField(short in_fieldId, void* in_value, int in_bufferLength)
{
    switch (in_fieldId)
    {
    case SQL_DESC_CONCISE_TYPE:
        SetConciseType(ReadDescValue<std::int16_t>(in_value));
        break;
    case SQL_DESC_UNSIGNED:
        // Only exactly 1 means unsigned; any other value makes the type signed.
        m_metadata->SetIsUnsigned(1 == ReadDescValue<std::int16_t>(in_value));
        break;
    case SQL_DESC_CASE_SENSITIVE:
        m_caseSensitive = ReadDescValue<std::int32_t>(in_value);
        break;
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        m_metadata->SetIntervalPrecision(ReadDescValue<std::int32_t>(in_value));
        break;
    case SQL_DESC_PARAMETER_TYPE:
    {
        const std::int16_t type = ReadDescValue<std::int16_t>(in_value);
        if (SQL_PARAM_INPUT != type && SQL_PARAM_INPUT_OUTPUT != type && SQL_PARAM_OUTPUT != type)
        {
            // Stream directions are refused like any other unknown value; the trace only records
            // that an ODBC 3.80 application asked for one. The comparison works because the
            // version codes rise in order: 2, 3, 380.
            if ((SQL_PARAM_INPUT_OUTPUT_STREAM == type || SQL_PARAM_OUTPUT_STREAM == type) &&
                m_odbcVersion >= SQL_OV_ODBC3_80)
                OVRIN_TRACE(2, "Stream parameters not supported YET");
            throw ErrorException(DIAG_INVALID_PARAM_TYPE, ODBC_ERROR, Msg::ODBC::InvalidParameterType);
        }
        m_parameterType = type;
        break;
    }
    case SQL_DESC_TYPE:
    {
        // The value is first tried as a concise type. Only if that isn't legal does SetType handle
        // it, and then an interval or date-time type is completed from the subcode already stored.
        const std::int16_t type = ReadDescValue<std::int16_t>(in_value);
        // 9 and 10 are the ODBC 2 date and time here, not SQL_DATETIME and SQL_INTERVAL.
        if (IsLegalConciseType(type))
            SetConciseType(type);
        else
            SetType(type, m_metadata->GetSqlType());
        break;
    }
    case SQL_DESC_LENGTH:
        m_metadata->SetLength(ReadDescValue<std::uint64_t>(in_value));
        break;
    case SQL_DESC_PRECISION:
        // For approximate numeric types the value is dropped without an error, but the record
        // still counts as changed.
        if (!m_metadata->IsApproximateNumericType())
            m_metadata->SetPrecision(ReadDescValue<std::int16_t>(in_value));
        break;
    case SQL_DESC_SCALE:
        m_metadata->SetScale(ReadDescValue<std::int16_t>(in_value));
        break;
    case SQL_DESC_DATETIME_INTERVAL_CODE:
        // Only the subcode changes; the metadata keeps its concise type. A later SetConciseType
        // overwrites the subcode, so one set beforehand is lost.
        SetIntervalCodeField(ReadDescValue<std::int16_t>(in_value));
        break;
    case SQL_DESC_NULLABLE:
        m_nullable = ReadDescValue<std::int16_t>(in_value);
        break;
    case SQL_DESC_DATA_PTR:
        CheckConsistency(m_metadata->GetSqlType(), m_metadata.Get());
        // Returns instead of breaking, because OnChanged would clear the consistency result that
        // the check has just recorded.
        return;
    case SQL_DESC_NAME:
    {
        ovrin_wstring name;
        // A null pointer skips the conversion and leaves the name empty.
        if (in_value)
            Platform::GetInstance()->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(
                static_cast<const unsigned char*>(in_value), in_bufferLength, true, name, false);
        m_name = name;
        // Giving a name also updates SQL_DESC_UNNAMED; SetName changes the text alone.
        m_unnamed = SQL_NAMED;
        break;
    }
    case SQL_DESC_UNNAMED:
        m_unnamed = ReadDescValue<std::int16_t>(in_value);
        break;
    case SQL_DESC_OCTET_LENGTH:
        m_metadata->SetOctetLength(ReadDescValue<std::int64_t>(in_value));
        // The length was given in bytes, so character and binary types switch their length unit to
        // octets to match. Other types have no such unit to change.
        if (m_metadata->IsAnyCharacterType())
            m_metadata->SetCharLengthUnit(TDW_LENGTH_OCTETS);
        else if (m_metadata->IsBinaryType())
            m_metadata->SetBinaryLengthUnit(TDW_LENGTH_OCTETS);
        break;
    default:
        OVRIN_TRACE(1, "in_fieldIdent=%d", static_cast<int>(in_fieldId));
        throw ODBCInternalException(Msg::ODBC::InvalidDescFieldIdent);
    }
    OnChanged();
}

void ImplParamDescriptorRecord::GetField(IWarningListener* in_listener, short in_fieldId, void* out_value,
                                         int in_bufferLength, int* out_length, bool in_lengthsInChars) const
{
    const SqlTypeMetadata& metadata = *m_metadata;
    // Binds the output arguments once for the string fields, so a cut name or type name reports
    // its warning and full length in the same way.
    auto text = [&](const ovrin_wstring& in_text)
    {
        DescriptorHelper::ExtractStringData(in_listener, in_text, in_bufferLength, out_value, out_length,
                                            in_lengthsInChars);
    };
    switch (in_fieldId)
    {
    case SQL_DESC_CONCISE_TYPE:
        return WriteDescValue<std::int16_t>(metadata.GetSqlType(), out_value, out_length);
    case SQL_DESC_UNSIGNED:
        return WriteDescValue<std::int16_t>(metadata.IsUnsigned() ? SQL_TRUE : SQL_FALSE, out_value, out_length);
    case SQL_DESC_FIXED_PREC_SCALE:
        return WriteDescValue<std::int16_t>(metadata.IsFixedPrecScale() ? SQL_TRUE : SQL_FALSE, out_value, out_length);
    case SQL_DESC_CASE_SENSITIVE:
        return WriteDescValue<std::int32_t>(m_caseSensitive, out_value, out_length);
    case SQL_DESC_TYPE_NAME:
        return text(metadata.GetTypeName());
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        return WriteDescValue<std::int32_t>(metadata.GetIntervalPrecision(), out_value, out_length);
    case SQL_DESC_LOCAL_TYPE_NAME:
        return text(metadata.GetLocalTypeName());
    case SQL_DESC_NUM_PREC_RADIX:
        return WriteDescValue<std::int32_t>(metadata.GetNumPrecRadix(), out_value, out_length);
    case SQL_DESC_PARAMETER_TYPE:
        return WriteDescValue<std::int16_t>(m_parameterType, out_value, out_length);
    case SQL_DESC_TYPE:
        return WriteDescValue<std::int16_t>(GetType(), out_value, out_length);
    case SQL_DESC_LENGTH:
    {
        // An unknown length reads as 0. Character and binary types report their length, and other
        // types report their column size.
        std::uint64_t length = 0;
        if (metadata.HasKnownLength())
            length = (metadata.IsAnyCharacterType() || metadata.IsBinaryType()) ? metadata.GetLength()
                                                                                : metadata.GetColumnSize();
        return WriteDescValue(length, out_value, out_length);
    }
    case SQL_DESC_PRECISION:
        return WriteDescValue<std::int16_t>(metadata.GetPrecision(), out_value, out_length);
    case SQL_DESC_SCALE:
        return WriteDescValue<std::int16_t>(metadata.GetScale(), out_value, out_length);
    case SQL_DESC_DATETIME_INTERVAL_CODE:
        return WriteDescValue<std::int16_t>(GetIntervalCode(), out_value, out_length);
    case SQL_DESC_NULLABLE:
        return WriteDescValue<std::int16_t>(m_nullable, out_value, out_length);
    case SQL_DESC_NAME:
        return text(m_name);
    case SQL_DESC_UNNAMED:
        return WriteDescValue<std::int16_t>(m_unnamed, out_value, out_length);
    case SQL_DESC_OCTET_LENGTH:
        // An unknown octet length reads as SQL_NO_TOTAL, unlike SQL_DESC_LENGTH, which gives 0.
        // Callers must handle this negative value before using it as a size.
        return WriteDescValue<std::int64_t>(metadata.HasKnownLength() ? metadata.GetOctetLength() : SQL_NO_TOTAL,
                                            out_value, out_length);
    case SQL_DESC_ENCODING_TYPE:
        return WriteDescValue<std::int32_t>(metadata.GetEncoding(), out_value, out_length);
    case SQL_DESC_DATA_TYPE_VERSION:
        return WriteDescValue<std::int16_t>(metadata.GetDataTypeVersion(), out_value, out_length);
    default:
        throw ODBCInternalException(Msg::ODBC::InvalidDescFieldIdent);
    }
}

void ImplParamDescriptorRecord::SetCustomField(short in_fieldId, void* in_value, int in_bufferLength)
{
    // The utilities supply the field's value type, which decides how the raw pointer is read. The
    // typed value then goes through the other overload, so both ways of setting a custom field end
    // in OnChanged.
    const AttributeType type = GetSqlTypeUtilities().GetCustomMetadataFieldType(in_fieldId);
    SetCustomField(in_fieldId, Attributes::MakeNewAttrData(in_value, type, in_bufferLength));
}

void ImplParamDescriptorRecord::SetCustomField(short in_fieldId, AutoPtr<AttributeData> in_value)
{
    // Ownership of the value passes to the metadata; in_value must not be used afterwards. If
    // storing it throws, the record isn't marked as changed.
    m_metadata->SetField(in_fieldId, std::move(in_value));
    OnChanged();
}

void ImplParamDescriptorRecord::GetCustomField(IWarningListener* in_listener, short in_fieldId, void* out_value,
                                               int in_bufferLength, int* out_length, bool in_lengthsInChars) const
{
    // Custom fields don't support lengths in characters: ExtractAttrData isn't given the flag, so
    // callers must pass false.
    OVRIN_ASSERT(!in_lengthsInChars);
    const AttributeData* value = m_metadata->GetField(in_fieldId);
    // The field must already have a value in the metadata, since the pointer is dereferenced next.
    OVRIN_ASSERT(value);
    Attributes::ExtractAttrData(in_listener, *value, in_bufferLength, out_value, out_length);
}

// Returns whatever the metadata gives, without the assertion of the other overload. SetConciseType
// and SetMetadata may change or replace that metadata, so don't keep the pointer across them.
AttributeData* ImplParamDescriptorRecord::GetCustomField(short in_fieldId) const
{
    return m_metadata->GetField(in_fieldId);
}

void ImplParamDescriptorRecord::SetMetadata(AutoPtr<SqlTypeMetadata> in_metadata)
{
    OVRIN_ASSERT_MSG(!in_metadata.IsNull(), "!in_metadata.IsNull()");
    // Has to come before the move, which leaves in_metadata empty.
    SetTypeAndIntervalCode(in_metadata->GetSqlType());
    m_metadata = std::move(in_metadata);
    // New metadata needs a fresh consistency check even if its SQL type equals the old one,
    // because its precision, scale or length may differ.
    OnChanged();
}
} // namespace ODBC
} // namespace Ovrin
