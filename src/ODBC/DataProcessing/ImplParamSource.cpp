// ImplParamSource: the description getters and setters over the parameter record, and the access checks.
#include "ODBC/DataProcessing/ImplParamSource.h"

#include "DSI/Exceptions/BadStateException.h"
#include "DSI/Exceptions/CallbackException.h"
#include "DSI/Exceptions/ReadFromOutputParamException.h"
#include "DSI/Exceptions/WriteToDefaultParamException.h"
#include "DSI/Exceptions/WriteToInputParamException.h"
#include "ODBC/DescriptorRecords/ImplParamDescriptorRecord.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// Runs a step that reads or writes the record; whatever fails leaves as a CallbackException with the failure's
/// message, row and column.
template <typename Step> auto AsCallback(Step&& in_step) -> decltype(in_step())
{
    // Also rebuilds a CallbackException thrown by the step itself. The methods below call Check
    // outside this wrapper, so that its state, read and write exceptions reach the driver with
    // their own types.
    try
    {
        return in_step();
    }
    catch (...)
    {
        const ErrorException error = ErrorException::GetCurrentExceptionAsErrorException();
        throw DSI::CallbackException(error.GetLocalizableDiagnostic(), error.GetRowNumber(), error.GetColumnNumber());
    }
}

/// A 16-bit record field read through the record.
std::int16_t ReadInt16(const ImplParamDescriptorRecord& in_record, short in_fieldId)
{
    std::int16_t value = 0;
    in_record.GetField(nullptr, in_fieldId, &value, 0, nullptr, false);
    return value;
}

// For steps run under AsCallback that find a field value outside the range they can map.
[[noreturn]] void ThrowNotRecognised()
{
    throw DSI::CallbackException(ODBC_ERROR, Msg::ODBC::DescFieldNotRecg);
}

// The metadata takes octet lengths as signed 64-bit values while lengths arrive unsigned;
// SetLength clamps to this so that the cast cannot turn negative.
constexpr std::uint64_t MAX_OCTETS = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
} // namespace

// The binding-changed flag is captured in the initialiser list, before this constructor or a
// derived one clears it on a record. With a copy, m_record points to the private record, so later
// getters and setters leave the IPD alone.
ImplParamSource::ImplParamSource(ImplParamDescriptorRecord& in_record, bool in_copy, ParamSourceKind in_kind)
    : m_record(&in_record), m_bindingChanged(in_record.HasBindingChanged()), m_kind(in_kind)
{
    if (in_copy)
    {
        m_ownedRecord = std::make_unique<ImplParamDescriptorRecord>(in_record);
        m_record = m_ownedRecord.get();
        // Only the private copy is changed here; the flag on the IPD record is left to the derived
        // constructors. The copy of an input/output parameter keeps its flag.
        if (SQL_PARAM_INPUT_OUTPUT != m_record->GetParameterType())
            m_record->SetBindingChanged(false);
    }
}

ImplParamSource::ImplParamSource(const ImplParamSource& in_other)
    : DSI::IParameterSource(in_other), m_record(in_other.m_record), m_bindingChanged(in_other.m_bindingChanged),
      m_kind(in_other.m_kind)
{
    // The new object would share the pointer to a record owned by the other source and be left
    // with a dangling one when that source is destroyed. Without a clone, both simply refer to the
    // same outside record.
    if (in_other.m_ownedRecord)
        throw std::runtime_error("Ovrin::ODBC::ImplParamSource::ImplParamSource(const ImplParamSource&): Cannot copy "
                                 "an ImplParamSource with a cloned IPD record.");
}

ImplParamSource::~ImplParamSource() = default;

// One table decides every access: the operation picks the row, the kind of source picks the rule.
// Returning means allowed; each refusal is an exception, so callers do nothing but call this
// first.
void ImplParamSource::Check(ParamSourceOp in_op) const
{
    switch (PARAM_SOURCE_ACCESS[in_op].rules[m_kind])
    {
    case PARAM_SOURCE_ALLOW:
        return;
    case PARAM_SOURCE_DENY_POPULATE:
        throw DSI::BadStateException(ODBC_ERROR, Msg::ODBC::CannotQueryParmSrcDuringPopulate);
    case PARAM_SOURCE_DENY_PUSH_STATUS:
        throw DSI::BadStateException(ODBC_ERROR, Msg::ODBC::PushValueStatusUnknown);
    case PARAM_SOURCE_DENY_SET:
        throw DSI::BadStateException(ODBC_ERROR, Msg::ODBC::CannotSetParmSrcAttrDuringPushData);
    case PARAM_SOURCE_DENY_READ_OUTPUT:
        throw DSI::ReadFromOutputParamException(ODBC_ERROR, Msg::ODBC::CannotReadFromOutputParam, -1, -1);
    case PARAM_SOURCE_DENY_WRITE_INPUT:
        // The rule alone cannot tell a plain input from a default one, so the source is asked. The
        // Do method is called directly, because the public IsInputDefaultValue would go through
        // Check again; the cast is needed as the Do method is not const.
        if (const_cast<ImplParamSource*>(this)->DoIsInputDefaultValue())
            throw DSI::WriteToDefaultParamException(ODBC_ERROR, Msg::ODBC::WriteToDefaultParam, -1, -1);
        throw DSI::WriteToInputParamException(ODBC_ERROR, Msg::ODBC::WriteToInputParam, -1, -1);
    }
    // Each case above returns or throws, so only a rule value outside the listed ones gets here.
    OVRIN_THROW_INVALID_ENUM(PARAM_SOURCE_ACCESS[in_op].rules[m_kind]);
}

// Like the other getters that read the metadata directly, this does not use AsCallback, so a
// failure in the metadata would leave unchanged.
std::int32_t ImplParamSource::GetIntervalPrecision()
{
    Check(PARAM_SOURCE_OP_GetIntervalPrecision);
    return m_record->GetMetadata().GetIntervalPrecision();
}

std::uint64_t ImplParamSource::GetLength()
{
    Check(PARAM_SOURCE_OP_GetLength);
    return m_record->GetMetadata().GetLength();
}

const ovrin_wstring& ImplParamSource::GetName()
{
    Check(PARAM_SOURCE_OP_GetName);
    return m_record->GetName();
}

std::int32_t ImplParamSource::GetNumPrecRadix()
{
    Check(PARAM_SOURCE_OP_GetNumPrecRadix);
    return m_record->GetMetadata().GetNumPrecRadix();
}

std::int64_t ImplParamSource::GetOctetLength()
{
    Check(PARAM_SOURCE_OP_GetOctetLength);
    return m_record->GetMetadata().GetOctetLength();
}

DSI::DSIParameterType ImplParamSource::GetParameterType()
{
    Check(PARAM_SOURCE_OP_GetParameterType);
    return AsCallback(
        [&]
        {
            const std::int16_t type = ReadInt16(*m_record, SQL_DESC_PARAMETER_TYPE);
            // The cast below relies on the driver-side enum using the ODBC numbers for these three
            // types, so anything else is refused first.
            if (SQL_PARAM_INPUT != type && SQL_PARAM_INPUT_OUTPUT != type && SQL_PARAM_OUTPUT != type)
                throw DSI::CallbackException(ODBC_ERROR, Msg::ODBC::InvalidParameterType);
            return static_cast<DSI::DSIParameterType>(type);
        });
}

std::int16_t ImplParamSource::GetPrecision()
{
    Check(PARAM_SOURCE_OP_GetPrecision);
    return m_record->GetMetadata().GetPrecision();
}

std::int16_t ImplParamSource::GetScale()
{
    Check(PARAM_SOURCE_OP_GetScale);
    return m_record->GetMetadata().GetScale();
}

EncodingType ImplParamSource::GetEncoding()
{
    Check(PARAM_SOURCE_OP_GetEncoding);
    return m_record->GetMetadata().GetEncoding();
}

std::int16_t ImplParamSource::GetSqlType()
{
    Check(PARAM_SOURCE_OP_GetSqlType);
    return m_record->GetMetadata().GetSqlType();
}

std::int16_t ImplParamSource::GetDataSourceType()
{
    Check(PARAM_SOURCE_OP_GetDataSourceType);
    return m_record->GetMetadata().GetDataSourceType();
}

DSI::DSINullable ImplParamSource::IsNullable()
{
    Check(PARAM_SOURCE_OP_IsNullable);
    return AsCallback(
        [&]
        {
            const std::int16_t nullable = ReadInt16(*m_record, SQL_DESC_NULLABLE);
            // The unsigned cast lets one comparison cover both ends: -1 becomes 65535 and is
            // refused, while 0, 1 and 2 pass.
            if (static_cast<std::uint16_t>(nullable) >= 3)
                ThrowNotRecognised();
            return static_cast<DSI::DSINullable>(nullable);
        });
}

bool ImplParamSource::IsUnsigned()
{
    Check(PARAM_SOURCE_OP_IsUnsigned);
    return m_record->GetMetadata().IsUnsigned();
}

std::uint16_t ImplParamSource::GetParameterNumber()
{
    Check(PARAM_SOURCE_OP_GetParameterNumber);
    return m_record->GetRecordNumber();
}

bool ImplParamSource::IsCaseSensitive()
{
    Check(PARAM_SOURCE_OP_IsCaseSensitive);
    return AsCallback(
        [&]
        {
            // This field is a 32-bit integer in ODBC, so it cannot go through ReadInt16.
            std::int32_t value = 0;
            m_record->GetField(nullptr, SQL_DESC_CASE_SENSITIVE, &value, 0, nullptr, false);
            if (0 != value && 1 != value)
                ThrowNotRecognised();
            return 1 == value;
        });
}

bool ImplParamSource::IsUnnamed()
{
    Check(PARAM_SOURCE_OP_IsUnnamed);
    return AsCallback(
        [&]
        {
            const std::int16_t value = ReadInt16(*m_record, SQL_DESC_UNNAMED);
            if (0 != value && 1 != value)
                ThrowNotRecognised();
            // SQL_UNNAMED is 1 and SQL_NAMED is 0.
            return 1 == value;
        });
}

SqlTypeMetadata* ImplParamSource::GetMetadata()
{
    Check(PARAM_SOURCE_OP_GetMetadata);
    // The driver gets the record's own metadata, not a copy. Changes made through the pointer pass
    // neither Check nor the octet length update in SetLength.
    return &m_record->GetMetadata();
}

AttributeData* ImplParamSource::GetCustomField(std::int16_t in_field)
{
    Check(PARAM_SOURCE_OP_GetCustomField);
    return m_record->GetCustomField(in_field);
}

bool ImplParamSource::HasBindingChanged()
{
    Check(PARAM_SOURCE_OP_HasBindingChanged);
    // The state captured at construction, not the record's current flag, which may have been
    // cleared since.
    return m_bindingChanged;
}

void ImplParamSource::SetCaseSensitive(bool in_isCaseSensitive)
{
    Check(PARAM_SOURCE_OP_SetCaseSensitive);
    AsCallback(
        [&]
        {
            // The variable's width must match the length code passed with it: 32 bits for
            // SQL_IS_INTEGER here, 16 bits for SQL_IS_SMALLINT in the other setters.
            std::int32_t value = in_isCaseSensitive ? 1 : 0;
            m_record->SetField(SQL_DESC_CASE_SENSITIVE, &value, SQL_IS_INTEGER);
        });
}

void ImplParamSource::SetIntervalPrecision(std::int32_t in_precision)
{
    Check(PARAM_SOURCE_OP_SetIntervalPrecision);
    m_record->GetMetadata().SetIntervalPrecision(in_precision);
}

// Keeps the octet length in step for binary and character types whose length unit is octets; for
// other types only the length is set.
void ImplParamSource::SetLength(std::uint64_t in_length)
{
    Check(PARAM_SOURCE_OP_SetLength);
    SqlTypeMetadata& metadata = m_record->GetMetadata();
    metadata.SetLength(in_length);
    if (metadata.IsBinaryType() && TDW_LENGTH_OCTETS == metadata.GetBinaryLengthUnit())
    {
        // A binary length is already a count of octets, so it is only clamped.
        metadata.SetOctetLength(static_cast<std::int64_t>(in_length > MAX_OCTETS ? MAX_OCTETS : in_length));
    }
    else if (metadata.IsAnyCharacterType() && TDW_LENGTH_OCTETS == metadata.GetCharLengthUnit())
    {
        // The code unit size comes from the encoding in force at this moment, so the encoding has
        // to be in place before the length is set.
        const std::uint64_t unit = EncodingInfo::GetNumBytesInCodeUnit(metadata.GetEncoding());
        // The limit is tested by division because the product could wrap. With 2-byte code units a
        // length of 100 gives 200 octets, and one above MAX_OCTETS / 2 gives MAX_OCTETS. A unit of
        // 0 skips the division and gives 0 octets.
        const std::uint64_t octets = (0 != unit && in_length > MAX_OCTETS / unit) ? MAX_OCTETS : in_length * unit;
        metadata.SetOctetLength(static_cast<std::int64_t>(octets));
    }
}

void ImplParamSource::SetName(const ovrin_wstring& in_name)
{
    Check(PARAM_SOURCE_OP_SetName);
    m_record->SetName(in_name);
}

void ImplParamSource::SetParameterType(DSI::DSIParameterType in_type)
{
    Check(PARAM_SOURCE_OP_SetParameterType);
    AsCallback(
        [&]
        {
            std::int16_t type = 0;
            switch (in_type)
            {
            case DSI::DSI_PARAM_INPUT:
                type = SQL_PARAM_INPUT;
                break;
            case DSI::DSI_PARAM_INPUT_OUTPUT:
                type = SQL_PARAM_INPUT_OUTPUT;
                break;
            case DSI::DSI_PARAM_OUTPUT:
            // ODBC's parameter type field has no separate value for this, so it is stored as an
            // output parameter and the record no longer tells the two apart.
            case DSI::DSI_PARAM_RETURN_VALUE:
                type = SQL_PARAM_OUTPUT;
                break;
            // An unknown value is refused with the same message that GetParameterType uses when
            // reading.
            default:
                throw DSI::CallbackException(ODBC_ERROR, Msg::ODBC::InvalidParameterType);
            }
            m_record->SetField(SQL_DESC_PARAMETER_TYPE, &type, SQL_IS_SMALLINT);
        });
}

void ImplParamSource::SetPrecision(std::int16_t in_precision)
{
    Check(PARAM_SOURCE_OP_SetPrecision);
    m_record->GetMetadata().SetPrecision(in_precision);
}

void ImplParamSource::SetScale(std::int16_t in_scale)
{
    Check(PARAM_SOURCE_OP_SetScale);
    m_record->GetMetadata().SetScale(in_scale);
}

void ImplParamSource::SetEncoding(EncodingType in_encoding)
{
    Check(PARAM_SOURCE_OP_SetEncoding);
    m_record->GetMetadata().SetEncoding(in_encoding);
}

void ImplParamSource::SetNullable(DSI::DSINullable in_nullable)
{
    Check(PARAM_SOURCE_OP_SetNullable);
    AsCallback(
        [&]
        {
            // Anything but the two known answers is stored as unknown; unlike SetParameterType,
            // this does not refuse a value.
            std::int16_t nullable = SQL_NULLABLE_UNKNOWN;
            if (DSI::DSI_NO_NULLS == in_nullable)
                nullable = SQL_NO_NULLS;
            else if (DSI::DSI_NULLABLE == in_nullable)
                nullable = SQL_NULLABLE;
            m_record->SetField(SQL_DESC_NULLABLE, &nullable, SQL_IS_SMALLINT);
        });
}

void ImplParamSource::SetSQLType(std::int16_t in_sqlType)
{
    Check(PARAM_SOURCE_OP_SetSQLType);
    // The type is written as a record field, not into the metadata as precision and scale are, so
    // a failure in SetField reaches the driver as a CallbackException.
    AsCallback(
        [&]
        {
            std::int16_t type = in_sqlType;
            m_record->SetField(SQL_DESC_CONCISE_TYPE, &type, SQL_IS_SMALLINT);
        });
}

void ImplParamSource::SetUnnamed(bool in_isUnnamed)
{
    Check(PARAM_SOURCE_OP_SetUnnamed);
    AsCallback(
        [&]
        {
            std::int16_t unnamed = in_isUnnamed ? SQL_UNNAMED : SQL_NAMED;
            m_record->SetField(SQL_DESC_UNNAMED, &unnamed, SQL_IS_SMALLINT);
        });
}

void ImplParamSource::SetMetadata(AutoPtr<SqlTypeMetadata> in_metadata)
{
    Check(PARAM_SOURCE_OP_SetMetadata);
    // The object is handed over by value and moved into the record, so the caller gives it up.
    // Check runs before the move, so a refused call leaves the record as it was.
    AsCallback([&] { m_record->SetMetadata(std::move(in_metadata)); });
}

void ImplParamSource::SetUnsigned(bool in_isUnsigned)
{
    Check(PARAM_SOURCE_OP_SetUnsigned);
    AsCallback(
        [&]
        {
            std::int16_t isUnsigned = in_isUnsigned ? SQL_TRUE : SQL_FALSE;
            m_record->SetField(SQL_DESC_UNSIGNED, &isUnsigned, SQL_IS_SMALLINT);
        });
}

void ImplParamSource::SetCustomField(std::int16_t in_field, AutoPtr<AttributeData> in_value)
{
    Check(PARAM_SOURCE_OP_SetCustomField);
    // Ownership of the value moves to the record in the same way as in SetMetadata.
    AsCallback([&] { m_record->SetCustomField(in_field, std::move(in_value)); });
}

SqlData* ImplParamSource::GetSqlDataForOutput()
{
    // The value operations share this pattern: the table is consulted first, then the Do method
    // supplies the answer. Derived classes override only the Do methods and so cannot bypass the
    // check.
    Check(PARAM_SOURCE_OP_GetSqlDataForOutput);
    return DoGetSqlDataForOutput();
}

bool ImplParamSource::IsPushedValue()
{
    Check(PARAM_SOURCE_OP_IsPushedValue);
    return DoIsPushedValue();
}

bool ImplParamSource::IsNull()
{
    Check(PARAM_SOURCE_OP_IsNull);
    return DoIsNull();
}

bool ImplParamSource::IsInputDefaultValue()
{
    Check(PARAM_SOURCE_OP_IsInputDefaultValue);
    return DoIsInputDefaultValue();
}

void* ImplParamSource::GetInputData(std::uint32_t& out_length)
{
    Check(PARAM_SOURCE_OP_GetInputData);
    // For a pushed value, ExecuteParamSource throws here, before the NULL test, so a value still
    // to come is not mistaken for NULL.
    SqlData* data = DoGetInputSqlData();
    // For NULL, out_length is not written, so the caller has to test the pointer before using the
    // length.
    if (data->IsNull())
        return nullptr;
    out_length = data->GetLength();
    // The pointer leads into the value holder's own buffer, so it must not be freed by the caller.
    return data->GetBuffer();
}

SqlData* ImplParamSource::GetInputSqlData()
{
    Check(PARAM_SOURCE_OP_GetInputSqlData);
    return DoGetInputSqlData();
}

// The table refuses every value operation of a source without a value, so these are never reached there.
SqlData* ImplParamSource::DoGetSqlDataForOutput()
{
    OVRIN_ASSERT(false);
    // Matters only where the assertion does not stop execution; the same holds for the neutral
    // results of the other asserting defaults.
    return nullptr;
}

bool ImplParamSource::DoIsPushedValue()
{
    OVRIN_ASSERT(false);
    return false;
}

bool ImplParamSource::DoIsNull()
{
    OVRIN_ASSERT(false);
    return false;
}

bool ImplParamSource::DoIsInputDefaultValue()
{
    // No assertion here, because Check itself calls this when a write is refused, even for a
    // source without a value. False then selects WriteToInputParamException.
    return false;
}

SqlData* ImplParamSource::DoGetInputSqlData()
{
    OVRIN_ASSERT(false);
    // GetInputData uses the result without a null test, so a derived source that the table allows
    // to read input has to override this.
    return nullptr;
}
} // namespace ODBC
} // namespace Ovrin
