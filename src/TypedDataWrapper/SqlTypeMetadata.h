// SqlTypeMetadata: the description of one SQL type (codes, sizes, precision and scale, names, encoding, ownership).
#pragma once

#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/TypeMetadata.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IConversionFlagsSource;
class SqlTypeMetadataFactory;

/// Made and reset by its factory (SqlTypeMetadataFactory); not safe to change while another thread reads it.
class SqlTypeMetadata : public TypeMetadata
{
public:
    /// A fresh description: type code 38, no flags, null strings, data type version 1, known length.
    explicit SqlTypeMetadata(SqlTypeMetadataFactory& in_factory);

    /// Copies every field; the strings by value, the factory reference unchanged.
    SqlTypeMetadata(const SqlTypeMetadata& in_other);

    ~SqlTypeMetadata() override;

    /// Exact numerics: negative precision, then negative scale; intervals: interval precision below 0 or above 9.
    /// Throws BadPrecisionException or BadScaleException.
    void CheckValidity() const override;

    /// Character and binary types: the length; exact numerics: the precision; TIME, TIMESTAMP and intervals:
    /// computed from the precisions; otherwise the stored value. An interval-flagged description without an
    /// interval SQL type raises the assertion exception.
    virtual std::uint64_t GetColumnSize() const;

    /// As GetColumnSize, with signs, points and the binary hex digits counted (saturating at 2^64 - 1).
    virtual std::uint64_t GetDisplaySize() const;

    /// The byte alignment a value of the type needs in a buffer (by the concise SQL type code).
    virtual unsigned int GetAlignment() const;

    /// Stored as given.
    virtual void SetScale(std::int16_t in_scale);

    /// Validated for intervals (0 to 9), exact numerics (not negative; also sets the octet length), TIME and
    /// TIMESTAMP (0 to 9): throws BadPrecisionException and leaves the description unchanged. Other types store it.
    virtual void SetPrecision(std::int16_t in_precision);

    /// A new caller-owned copy.
    virtual SqlTypeMetadata* Clone() const;

    /// Character and binary types: derived from the length, its unit and the encoding (at most INT64_MAX);
    /// otherwise the stored octet length.
    std::int64_t GetOctetLength() const;

    std::int16_t GetSqlType() const { return m_sqlType; }
    std::int16_t GetVerboseType() const { return m_verboseType; }
    std::int16_t GetIntervalCode() const { return m_intervalCode; }
    std::int16_t GetDataSourceType() const { return m_dataSourceType; }
    std::uint16_t GetUserDataType() const { return m_userDataType; }
    std::int16_t GetDataTypeVersion() const { return m_dataTypeVersion; }
    std::int16_t GetPrecision() const { return m_precision; }
    std::int16_t GetScale() const { return m_scale; }
    const ovrin_wstring& GetLiteralPrefix() const { return m_literalPrefix; }
    const ovrin_wstring& GetLiteralSuffix() const { return m_literalSuffix; }
    const ovrin_wstring& GetLocalTypeName() const { return m_localTypeName; }
    const ovrin_wstring& GetTypeName() const { return m_typeName; }
    TDWBufferOwnership GetBufferOwnership() const { return m_bufferOwnership; }
    bool IsFixedPrecScale() const { return m_isFixedPrecScale; }
    bool IsUnsigned() const { return m_isUnsigned; }
    bool IsWideType() const { return m_isWideType; }
    bool HasKnownLength() const { return m_hasKnownLength; }
    TDWLengthUnit GetCharLengthUnit() const { return m_charLengthUnit; }
    TDWLengthUnit GetBinaryLengthUnit() const { return m_binaryLengthUnit; }
    SqlTypeMetadataFactory& GetFactory() const { return m_factory; }

    /// The factory's flags source; null when none is associated.
    IConversionFlagsSource* GetConversionFlagsSource() const;

    void SetColumnSize(std::uint64_t in_size) { m_columnSize = in_size; }
    void SetDisplaySize(std::uint64_t in_size) { m_displaySize = in_size; }
    void SetOctetLength(std::int64_t in_length) { m_octetLength = in_length; }
    void SetDataSourceType(std::int16_t in_type) { m_dataSourceType = in_type; }
    void SetSqlType(std::int16_t in_type) { m_sqlType = in_type; }
    void SetUserDataType(std::uint16_t in_type) { m_userDataType = in_type; }
    void SetVerboseType(std::int16_t in_type) { m_verboseType = in_type; }
    void SetIntervalCode(std::int16_t in_code) { m_intervalCode = in_code; }
    void SetLiteralPrefix(const ovrin_wstring& in_prefix) { m_literalPrefix = in_prefix; }
    void SetLiteralSuffix(const ovrin_wstring& in_suffix) { m_literalSuffix = in_suffix; }
    void SetLocalTypeName(const ovrin_wstring& in_name) { m_localTypeName = in_name; }
    void SetTypeName(const ovrin_wstring& in_name) { m_typeName = in_name; }
    void SetBufferOwnership(TDWBufferOwnership in_ownership) { m_bufferOwnership = in_ownership; }
    void SetIsFixedPrecScale(bool in_value) { m_isFixedPrecScale = in_value; }
    void SetIsWideType(bool in_value) { m_isWideType = in_value; }
    void SetHasKnownLength(bool in_value) { m_hasKnownLength = in_value; }
    void SetCharLengthUnit(TDWLengthUnit in_unit) { m_charLengthUnit = in_unit; }
    void SetBinaryLengthUnit(TDWLengthUnit in_unit) { m_binaryLengthUnit = in_unit; }

    /// Asks the factory to change the signedness (SqlTypeMetadataFactory::SetTypeSign), which for the integer types
    /// also switches the type code, sizes and local type name.
    void SetIsUnsigned(bool in_isUnsigned);

    SqlTypeMetadata& operator=(const SqlTypeMetadata&) = delete;

private:
    friend class SqlTypeMetadataFactory;

    SqlTypeMetadataFactory& m_factory;
    std::uint64_t m_columnSize;
    std::uint64_t m_displaySize;
    std::int64_t m_octetLength;
    std::int16_t m_dataSourceType;
    std::int16_t m_sqlType;
    std::uint16_t m_userDataType;
    std::int16_t m_verboseType;
    std::int16_t m_dataTypeVersion;
    std::int16_t m_intervalCode;
    std::int16_t m_scale;
    std::int16_t m_precision;
    ovrin_wstring m_literalPrefix;
    ovrin_wstring m_literalSuffix;
    ovrin_wstring m_localTypeName;
    ovrin_wstring m_typeName;
    TDWBufferOwnership m_bufferOwnership;
    TDWLengthUnit m_charLengthUnit;
    TDWLengthUnit m_binaryLengthUnit;
    bool m_isFixedPrecScale;
    bool m_isUnsigned;
    bool m_isWideType;
    bool m_hasKnownLength;
};
} // namespace Support
} // namespace Ovrin
