// ImplParamSource: the parameter source over an implementation parameter descriptor record: the description a driver
// reads and (while it describes parameters) writes; every call is checked against the kind's access table.
#pragma once

#include "DSI/IParameterSource.h"
#include "ODBC/DataProcessing/ParamSourceAccess.h"

#include <memory>

namespace Ovrin
{
namespace ODBC
{
class ImplParamDescriptorRecord;

/// Used on the thread of the driver call, under the statement's lock; takes no lock.
class ImplParamSource : public DSI::IParameterSource
{
public:
    ~ImplParamSource() override;

    /// Shares the record; a source that owns a cloned record cannot be copied (std::runtime_error).
    ImplParamSource(const ImplParamSource& in_other);
    ImplParamSource& operator=(const ImplParamSource&) = delete;

    std::int32_t GetIntervalPrecision() override;
    std::uint64_t GetLength() override;
    const Support::ovrin_wstring& GetName() override;
    std::int32_t GetNumPrecRadix() override;
    std::int64_t GetOctetLength() override;
    /// 1, 2 or 4; another stored value throws CallbackException "InvalidParameterType".
    DSI::DSIParameterType GetParameterType() override;
    std::int16_t GetPrecision() override;
    std::int16_t GetScale() override;
    Support::EncodingType GetEncoding() override;
    std::int16_t GetSqlType() override;
    std::int16_t GetDataSourceType() override;
    /// Below 3; else CallbackException "DescFieldNotRecg".
    DSI::DSINullable IsNullable() override;
    bool IsUnsigned() override;
    std::uint16_t GetParameterNumber() override;
    /// 0 or 1; else CallbackException "DescFieldNotRecg" (so is IsUnnamed).
    bool IsCaseSensitive() override;
    bool IsUnnamed() override;
    Support::SqlTypeMetadata* GetMetadata() override;
    Support::AttributeData* GetCustomField(std::int16_t in_field) override;
    /// The record's flag as it was when the source was made.
    bool HasBindingChanged() override;

    // The setters write the IPD record; only sources that describe parameters allow them.
    void SetCaseSensitive(bool in_isCaseSensitive) override;
    void SetIntervalPrecision(std::int32_t in_precision) override;
    /// Also refreshes a stored octet length (binary: the length; character: the length times the code-unit
    /// width), saturating at 2^63 - 1.
    void SetLength(std::uint64_t in_length) override;
    void SetName(const Support::ovrin_wstring& in_name) override;
    /// 1, 2, 4 or 5 (taken as output); else CallbackException "InvalidParameterType".
    void SetParameterType(DSI::DSIParameterType in_type) override;
    void SetPrecision(std::int16_t in_precision) override;
    void SetScale(std::int16_t in_scale) override;
    void SetEncoding(Support::EncodingType in_encoding) override;
    /// 0 and 1 as given, anything else unknown.
    void SetNullable(DSI::DSINullable in_nullable) override;
    /// Resets the description to the defaults of the type.
    void SetSQLType(std::int16_t in_sqlType) override;
    void SetUnnamed(bool in_isUnnamed) override;
    void SetMetadata(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata) override;
    void SetUnsigned(bool in_isUnsigned) override;
    void SetCustomField(std::int16_t in_field, Support::AutoPtr<Support::AttributeData> in_value) override;

    // The value: what each kind allows is in the access table; the data sources supply the rest.
    Support::SqlData* GetSqlDataForOutput() override;
    bool IsPushedValue() override;
    bool IsNull() override;
    bool IsInputDefaultValue() override;
    void* GetInputData(std::uint32_t& out_length) override;
    Support::SqlData* GetInputSqlData() override;

    ParamSourceKind GetKind() const { return m_kind; }

protected:
    /// Over the IPD's record, or over a clone of it that the source owns; captures the binding-changed flag (a
    /// clone's own flag is cleared unless the parameter is input/output).
    ImplParamSource(ImplParamDescriptorRecord& in_record, bool in_copy, ParamSourceKind in_kind);

    /// Throws the kind's refusal of the operation.
    void Check(ParamSourceOp in_op) const;

    /// The value operations of the data sources (reached only when the table allows them).
    virtual Support::SqlData* DoGetSqlDataForOutput();
    virtual bool DoIsPushedValue();
    virtual bool DoIsNull();
    virtual bool DoIsInputDefaultValue();
    virtual Support::SqlData* DoGetInputSqlData();

    ImplParamDescriptorRecord& GetRecord() const { return *m_record; }

private:
    std::unique_ptr<ImplParamDescriptorRecord> m_ownedRecord; // the clone of a copying source
    ImplParamDescriptorRecord* m_record;                      // the clone, else the IPD's record
    bool m_bindingChanged;
    ParamSourceKind m_kind;
};
} // namespace ODBC
} // namespace Ovrin
