// SqlCTypeMetadata: the description of an application (C) type as an application binds it.
#pragma once

#include "TypedDataWrapper/TypeMetadata.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlCTypeMetadataFactory;

/// Belongs to one application buffer; no lock.
class SqlCTypeMetadata : public TypeMetadata
{
public:
    /// Type code 38 and no flags until a factory sets the defaults of the code.
    explicit SqlCTypeMetadata(std::int16_t in_sqlCType);
    SqlCTypeMetadata(const SqlCTypeMetadata&) = default;
    ~SqlCTypeMetadata() override;

    /// SQL_C_NUMERIC with a negative precision throws BadPrecisionException; every other description is valid.
    void CheckValidity() const override;

    std::int16_t GetSqlCType() const { return m_sqlCType; }
    std::int64_t GetFixedLength() const { return m_fixedLength; }
    bool IsFixedLength() const { return m_isFixedLength; }
    std::int64_t GetOctetLength() const { return m_octetLength; }
    void SetOctetLength(std::int64_t in_length) { m_octetLength = in_length; }

    /// The length of the application's buffer: the fixed length of a fixed-length type, else the octet length.
    std::int64_t GetBufferLength() const { return m_isFixedLength ? m_fixedLength : m_octetLength; }

    std::int16_t GetPrecision() const { return m_precision; }
    std::int16_t GetScale() const { return m_scale; }

    /// Stored as given.
    void SetPrecision(std::int16_t in_precision) { m_precision = in_precision; }
    void SetScale(std::int16_t in_scale) { m_scale = in_scale; }

private:
    friend class SqlCTypeMetadataFactory;

    std::int16_t m_sqlCType;
    std::int64_t m_fixedLength;
    std::int64_t m_octetLength;
    std::int16_t m_precision;
    std::int16_t m_scale;
    bool m_isFixedLength;
};
} // namespace Support
} // namespace Ovrin
