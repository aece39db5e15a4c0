// AppDescriptorRecord: record fields, the concise C type, custom fields, encoding override and row addressing.
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/IConnection.h"
#include "ODBC/Attributes/Attributes.h"
#include "ODBC/DescriptorRecords/DriverDescFields.h"
#include "ODBC/DescriptorRecords/IAppRecordOwner.h"
#include "ODBC/Internal/DescriptorValues.h"
#include "ODBC/ODBCDiagnostics/Exceptions/InvalidCTypeException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/EncodingType.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCDataPool.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

#include <cstring>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

AppDescriptorRecord::AppDescriptorRecord(DSI::IConnection& in_connection, IAppRecordOwner* in_parent,
                                         unsigned short in_recNumber)
    : DescriptorRecord(in_connection, SQL_C_DEFAULT, 0), m_cData(in_connection.GetSqlCDataPool()->Get(SQL_C_DEFAULT)),
      m_indicatorPtr(nullptr), m_octetLengthPtr(nullptr), m_bindOffset(0), m_lengthAndIndicatorOffset(0),
      m_lengthAndIndicatorStride(0), m_dataStride(0), m_parent(in_parent), m_recNumber(in_recNumber)
{
}

AppDescriptorRecord::~AppDescriptorRecord()
{
    GetConnection().GetSqlCDataPool()->Release(std::move(m_cData));
}

bool AppDescriptorRecord::IsLegalGeneralType(short in_cType)
{
    return GetConnection().GetTypeConversionInfo()->IsSupportedCType(in_cType);
}

bool AppDescriptorRecord::SetConciseType(short in_conciseType)
{
    if (!IsLegalConciseType(in_conciseType))
        throw InvalidCTypeException(Msg::ODBC::IllegalDescConciseType);
    const bool changed = GetConciseType() != in_conciseType;
    m_cData->SetSqlCType(in_conciseType);
    SetTypeAndIntervalCode(in_conciseType);
    return changed;
}

short AppDescriptorRecord::GetConciseType() const
{
    return m_cData->GetMetadata()->GetSqlCType();
}

SqlCTypeMetadata& AppDescriptorRecord::GetMetadata() const
{
    return *m_cData->GetMetadata();
}

void* AppDescriptorRecord::GetDataPtr() const
{
    return m_cData->GetBuffer();
}

bool AppDescriptorRecord::IsSupportedField(short in_fieldId)
{
    switch (in_fieldId)
    {
    case SQL_DESC_CONCISE_TYPE:
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
    case SQL_DESC_NUM_PREC_RADIX:
    case SQL_DESC_TYPE:
    case SQL_DESC_LENGTH:
    case SQL_DESC_OCTET_LENGTH_PTR:
    case SQL_DESC_PRECISION:
    case SQL_DESC_SCALE:
    case SQL_DESC_DATETIME_INTERVAL_CODE:
    case SQL_DESC_INDICATOR_PTR:
    case SQL_DESC_DATA_PTR:
    case SQL_DESC_OCTET_LENGTH:
        return true;
    default:
        return false;
    }
}

bool AppDescriptorRecord::IsSupportedSDKField(short in_fieldId)
{
    return SQL_DESC_ENCODING_TYPE == in_fieldId;
}

void AppDescriptorRecord::SetField(IWarningListener*, short in_fieldId, void* in_value, int)
{
    OVRIN_ASSERT_MSG(m_parent, "SetField called on default record.");
    SqlCTypeMetadata& metadata = GetMetadata();
    bool changed = false;
    switch (in_fieldId)
    {
    case SQL_DESC_OCTET_LENGTH_PTR:
        m_octetLengthPtr = static_cast<std::int64_t*>(in_value);
        return;
    case SQL_DESC_INDICATOR_PTR:
        m_indicatorPtr = static_cast<std::int64_t*>(in_value);
        return;
    case SQL_DESC_DATA_PTR:
        CheckConsistency(GetConciseType(), &metadata);
        m_cData->SetBuffer(in_value);
        return;
    case SQL_DESC_CONCISE_TYPE:
        changed = SetConciseType(Internal::ReadDescValue<std::int16_t>(in_value));
        break;
    case SQL_DESC_TYPE:
    {
        const std::int16_t type = Internal::ReadDescValue<std::int16_t>(in_value);
        const short before = GetConciseType();
        SetType(type, before);
        changed = before != type;
        break;
    }
    case SQL_DESC_DATETIME_INTERVAL_CODE:
    {
        const std::int16_t code = Internal::ReadDescValue<std::int16_t>(in_value);
        changed = code != GetIntervalCode();
        SetIntervalCodeField(code);
        break;
    }
    case SQL_DESC_LENGTH:
    {
        const std::uint64_t length = Internal::ReadDescValue<std::uint64_t>(in_value);
        changed = length != metadata.GetLength();
        metadata.SetLength(length);
        break;
    }
    case SQL_DESC_OCTET_LENGTH:
    {
        const std::int64_t length = Internal::ReadDescValue<std::int64_t>(in_value);
        changed = length != metadata.GetOctetLength();
        metadata.SetOctetLength(length);
        break;
    }
    case SQL_DESC_PRECISION:
    {
        const std::int16_t precision = Internal::ReadDescValue<std::int16_t>(in_value);
        changed = precision != metadata.GetPrecision();
        metadata.SetPrecision(precision);
        break;
    }
    case SQL_DESC_SCALE:
    {
        const std::int16_t scale = Internal::ReadDescValue<std::int16_t>(in_value);
        changed = scale != metadata.GetScale();
        metadata.SetScale(scale);
        break;
    }
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
    {
        const std::int32_t precision = Internal::ReadDescValue<std::int32_t>(in_value);
        changed = precision != metadata.GetIntervalPrecision();
        metadata.SetIntervalPrecision(precision);
        break;
    }
    case SQL_DESC_NUM_PREC_RADIX:
    {
        const std::uint32_t radix = Internal::ReadDescValue<std::uint32_t>(in_value);
        if (0 != radix && 2 != radix && 10 != radix)
            throw ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, Msg::ODBC::InvalidNumPrecRadix);
        changed = static_cast<std::int32_t>(radix) != metadata.GetNumPrecRadix();
        metadata.SetNumPrecRadix(static_cast<std::int32_t>(radix));
        break;
    }
    case SQL_DESC_ENCODING_TYPE:
    {
        const std::uint32_t encoding = Internal::ReadDescValue<std::uint32_t>(in_value);
        if (encoding >= static_cast<std::uint32_t>(ENC_COUNT))
            throw ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, Msg::ODBC::InvalidEncodingType);
        changed = static_cast<EncodingType>(encoding) != metadata.GetEncoding();
        metadata.SetEncoding(static_cast<EncodingType>(encoding));
        break;
    }
    default:
        throw ODBCInternalException(Msg::ODBC::InvalidDescFieldIdent);
    }
    // Any non-pointer field unbinds the record.
    m_cData->DetachBuffer();
    if (changed)
        OnChanged();
}

void AppDescriptorRecord::OnChanged()
{
    OnConsistencyPotentiallyViolated();
    m_parent->OnRecordChanged(m_recNumber);
}

void AppDescriptorRecord::GetField(IWarningListener*, short in_fieldId, void* out_value, int, int* out_length,
                                   bool) const
{
    const SqlCTypeMetadata& metadata = GetMetadata();
    switch (in_fieldId)
    {
    case SQL_DESC_TYPE:
        return Internal::WriteDescValue<std::int16_t>(GetType(), out_value, out_length);
    case SQL_DESC_CONCISE_TYPE:
        return Internal::WriteDescValue<std::int16_t>(GetConciseType(), out_value, out_length);
    case SQL_DESC_DATETIME_INTERVAL_CODE:
        return Internal::WriteDescValue<std::int16_t>(GetIntervalCode(), out_value, out_length);
    case SQL_DESC_PRECISION:
        return Internal::WriteDescValue<std::int16_t>(metadata.GetPrecision(), out_value, out_length);
    case SQL_DESC_SCALE:
        return Internal::WriteDescValue<std::int16_t>(metadata.GetScale(), out_value, out_length);
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        return Internal::WriteDescValue<std::int32_t>(metadata.GetIntervalPrecision(), out_value, out_length);
    case SQL_DESC_NUM_PREC_RADIX:
        return Internal::WriteDescValue<std::int32_t>(metadata.GetNumPrecRadix(), out_value, out_length);
    case SQL_DESC_ENCODING_TYPE:
        return Internal::WriteDescValue<std::int32_t>(metadata.GetEncoding(), out_value, out_length);
    case SQL_DESC_LENGTH:
        return Internal::WriteDescValue<std::uint64_t>(metadata.GetLength(), out_value, out_length);
    case SQL_DESC_OCTET_LENGTH:
        return Internal::WriteDescValue<std::int64_t>(metadata.GetOctetLength(), out_value, out_length);
    case SQL_DESC_OCTET_LENGTH_PTR:
        return Internal::WriteDescValue<void*>(m_octetLengthPtr, out_value, out_length);
    case SQL_DESC_INDICATOR_PTR:
        return Internal::WriteDescValue<void*>(m_indicatorPtr, out_value, out_length);
    case SQL_DESC_DATA_PTR:
        return Internal::WriteDescValue<void*>(m_cData->GetBuffer(), out_value, out_length);
    default:
        throw ODBCInternalException(Msg::ODBC::InvalidDescFieldIdent);
    }
}

bool AppDescriptorRecord::IsCustomField(short in_fieldId) const
{
    const short cType = GetConciseType();
    return GetCTypeUtilities().IsSupportedCustomType(cType) &&
           GetCTypeUtilities().IsSupportedCustomMetadataField(cType, in_fieldId);
}

void AppDescriptorRecord::SetCustomField(IWarningListener*, short in_fieldId, void* in_value, int in_bufferLength)
{
    OVRIN_ASSERT_MSG(m_parent, "SetField called on default record.");
    const AttributeType type = GetCTypeUtilities().GetCustomMetadataFieldType(in_fieldId);
    AutoPtr<AttributeData> value = Attributes::MakeNewAttrData(in_value, type, in_bufferLength);
    const AttributeData* current = GetMetadata().GetField(in_fieldId);
    const bool changed = !current || !(*current == *value);
    GetMetadata().SetField(in_fieldId, std::move(value));
    m_cData->DetachBuffer();
    if (changed)
        OnChanged();
}

void AppDescriptorRecord::GetCustomField(IWarningListener* in_listener, short in_fieldId, void* out_value,
                                         int in_bufferLength, int* out_length, bool in_lengthsInChars) const
{
    OVRIN_ASSERT(!in_lengthsInChars);
    const AttributeData* value = GetMetadata().GetField(in_fieldId);
    OVRIN_ASSERT(value);
    Attributes::ExtractAttrData(in_listener, *value, in_bufferLength, out_value, out_length);
}

void AppDescriptorRecord::OverrideEncodingIfNeeded(const SqlTypeMetadata& in_sqlMetadata)
{
    if (SQL_C_DEFAULT != GetConciseType())
        return;
    TypeConversionInfo& info = *GetConnection().GetTypeConversionInfo();
    const std::int16_t defaultCType =
        TypeConversionInfo::GetSqlTypeForTDWType(info.GetCDefaultType(in_sqlMetadata.GetTDWType()));
    if (SQL_C_WCHAR == defaultCType)
        GetMetadata().SetEncoding(ovrin_wstring::s_driverManagerEncoding);
    else if (SQL_C_CHAR == defaultCType)
        GetMetadata().SetEncoding(
            static_cast<EncodingType>(GetConnection().GetProperty(DSI::DSI_CONN_APP_CHAR_ENCODING)->GetInt16Value()));
}

void AppDescriptorRecord::SetOffset(std::uint64_t in_row)
{
    OVRIN_ASSERT_MSG(in_row > 0, "in_row > 0");
    OVRIN_ASSERT(m_parent);
    const std::uint64_t bindType = m_parent->GetBindType();
    const std::int64_t bindOffset = m_parent->GetCapturedBindOffset();
    const std::int64_t rowsBefore = static_cast<std::int64_t>(in_row - 1);
    m_bindOffset = bindOffset;
    if (SQL_BIND_BY_COLUMN != bindType)
    {
        m_lengthAndIndicatorStride = bindType;
        m_dataStride = bindType;
        const std::int64_t offset = bindOffset + rowsBefore * static_cast<std::int64_t>(bindType);
        m_cData->SetOffset(offset);
        m_lengthAndIndicatorOffset = offset;
        return;
    }
    const SqlCTypeMetadata& metadata = GetMetadata();
    m_lengthAndIndicatorStride = sizeof(std::int64_t);
    m_dataStride =
        static_cast<std::uint64_t>(metadata.IsFixedLength() ? metadata.GetFixedLength() : metadata.GetOctetLength());
    m_cData->SetOffset(bindOffset + rowsBefore * static_cast<std::int64_t>(m_dataStride));
    m_lengthAndIndicatorOffset = bindOffset + rowsBefore * static_cast<std::int64_t>(sizeof(std::int64_t));
}

void AppDescriptorRecord::SetRowAddressing(std::int64_t in_bindOffset, std::int64_t in_dataOffset,
                                           std::int64_t in_lengthAndIndicatorOffset,
                                           std::uint64_t in_lengthAndIndicatorStride, std::uint64_t in_dataStride)
{
    m_bindOffset = in_bindOffset;
    m_cData->SetOffset(in_dataOffset);
    m_lengthAndIndicatorOffset = in_lengthAndIndicatorOffset;
    m_lengthAndIndicatorStride = in_lengthAndIndicatorStride;
    m_dataStride = in_dataStride;
}
} // namespace ODBC
} // namespace Ovrin
