// ImplParamDescriptorRecord: one parameter of an implementation parameter descriptor: its SQL type metadata,
// parameter type, name, nullability and whether its binding changed since a parameter source last saw it.
#pragma once

#include "ODBC/DescriptorRecords/DescriptorRecord.h"
#include "Support/AutoPtr.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class AttributeData;
class IWarningListener;
class SqlTypeMetadata;
} // namespace Support

namespace ODBC
{
/// Used under its descriptor's lock.
class ImplParamDescriptorRecord : public DescriptorRecord
{
public:
    /// SQL type 0 (unknown), input, nullable, unnamed, binding changed.
    ImplParamDescriptorRecord(DSI::IConnection& in_connection, unsigned short in_recNumber,
                              unsigned int in_odbcVersion);
    /// Copies every member and clones the metadata.
    ImplParamDescriptorRecord(const ImplParamDescriptorRecord& in_other);
    ~ImplParamDescriptorRecord() override;

    ImplParamDescriptorRecord& operator=(const ImplParamDescriptorRecord&) = delete;

    /// A SQL type the connection's type information supports.
    bool IsLegalGeneralType(short in_type) override;

    /// An illegal type throws InvalidSQLTypeException "IllegalDescConciseType". Otherwise the metadata returns to the
    /// defaults of the type (precision, scale and length set before are replaced); true when the type changed.
    bool SetConciseType(short in_conciseType) override;

    /// Sets one record field (in_value points at the value; SQL_DESC_NAME is SQLWCHAR text with its length in
    /// bytes). SQL_DESC_DATA_PTR only runs the consistency check. Other fields set binding changed.
    void SetField(short in_fieldId, void* in_value, int in_bufferLength);

    /// Writes the field (2, 4 or 8 bytes, or a string) and its width or length.
    void GetField(Support::IWarningListener* in_listener, short in_fieldId, void* out_value, int in_bufferLength,
                  int* out_length, bool in_lengthsInChars) const;

    /// A driver-defined field of the record's SQL type, from the application's value or ready made.
    void SetCustomField(short in_fieldId, void* in_value, int in_bufferLength);
    void SetCustomField(short in_fieldId, Support::AutoPtr<Support::AttributeData> in_value);
    void GetCustomField(Support::IWarningListener* in_listener, short in_fieldId, void* out_value, int in_bufferLength,
                        int* out_length, bool in_lengthsInChars) const;
    Support::AttributeData* GetCustomField(short in_fieldId) const;

    /// The ODBC and driver fields a parameter record carries.
    static bool IsSupportedField(short in_fieldId);
    static bool IsSupportedSDKField(short in_fieldId);

    /// The name only (unnamed and binding changed untouched).
    void SetName(const Support::ovrin_wstring& in_name) { m_name = in_name; }
    const Support::ovrin_wstring& GetName() const { return m_name; }

    /// Takes the metadata (never null); type and interval code follow it; binding changed.
    void SetMetadata(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata);
    Support::SqlTypeMetadata& GetMetadata() const { return *m_metadata; }

    unsigned short GetRecordNumber() const { return m_recNumber; }

    /// The application set a field of the record (SQLBindParameter, SQLSetDescField, SQLSetDescRec, SQLCopyDesc):
    /// a driver's later description of the parameter leaves the record as it is.
    void MarkSetByApplication() { m_isSetByApplication = true; }
    bool IsSetByApplication() const { return m_isSetByApplication; }

    void SetBindingChanged(bool in_changed) { m_bindingChanged = in_changed; }
    bool HasBindingChanged() const { return m_bindingChanged; }

    /// SQL_PARAM_INPUT, SQL_PARAM_INPUT_OUTPUT or SQL_PARAM_OUTPUT (any other stored value is an assertion).
    short GetParameterType() const;
    short GetNullable() const { return m_nullable; }
    std::int32_t GetCaseSensitive() const { return m_caseSensitive; }
    short GetUnnamed() const { return m_unnamed; }

private:
    /// Binding changed and the consistency check due again.
    void OnChanged();

    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    short m_parameterType;         // SQL_DESC_PARAMETER_TYPE
    short m_nullable;              // SQL_DESC_NULLABLE
    std::int32_t m_caseSensitive;  // SQL_DESC_CASE_SENSITIVE
    Support::ovrin_wstring m_name; // SQL_DESC_NAME
    short m_unnamed;               // SQL_DESC_UNNAMED
    unsigned short m_recNumber;
    bool m_bindingChanged;
    bool m_isSetByApplication;  // false while only the driver described the record
    unsigned int m_odbcVersion; // of the environment when the record was made
};
} // namespace ODBC
} // namespace Ovrin
