// TypeMetadata: the common base of SQL and C type descriptions (type code, radix, length, encoding, type flags).
#pragma once

#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "TypedDataWrapper/TDWType.h"

#include <cstdint>
#include <map>

namespace Ovrin
{
namespace Support
{
class TypeMetadata
{
public:
    virtual ~TypeMetadata();

    /// Throws the exception of the first attribute that does not fit the type.
    virtual void CheckValidity() const = 0;

    /// Hooks for a driver's own descriptor fields; this class supports none and throws InvalidOperationException.
    virtual void SetField(short in_fieldId, AutoPtr<AttributeData> in_value);
    virtual AttributeData* GetField(short in_fieldId) const;

    /// The custom fields the description supports; here one shared empty map.
    virtual const std::map<short, AttributeType>& GetCustomFields() const;

    TDWType GetTDWType() const { return m_tdwType; }
    std::int32_t GetNumPrecRadix() const { return m_numPrecRadix; }
    std::uint64_t GetLength() const { return m_length; }
    void SetLength(std::uint64_t in_length) { m_length = in_length; }
    std::int32_t GetIntervalPrecision() const { return m_intervalPrecision; }
    void SetIntervalPrecision(std::int32_t in_precision) { m_intervalPrecision = in_precision; }
    EncodingType GetEncoding() const { return m_encoding; }
    void SetEncoding(EncodingType in_encoding) { m_encoding = in_encoding; }

    bool IsApproximateNumericType() const { return m_isApproximateNumeric; }
    bool IsBinaryType() const { return m_isBinary; }
    bool IsCharacterType() const { return m_isCharacter; }
    bool IsDatetimeType() const { return m_isDatetime; }
    bool IsExactNumericType() const { return m_isExactNumeric; }
    bool IsIntegerType() const { return m_isInteger; }
    bool IsIntervalType() const { return m_isInterval; }
    bool IsLOBType() const { return m_isLOB; }
    bool IsTimeType() const { return m_isTime; }
    bool IsWideCharacterType() const { return m_isWideCharacter; }
    bool IsAnyCharacterType() const { return m_isCharacter || m_isWideCharacter; }

    /// Sets all ten type flags to false.
    void ClearTypeFlags();

    /// Sets the flags named by the TDWTypeFlag bits (TDW_FLAG_GUID is not a flag of a description); the others keep
    /// their values.
    void SetTypeFlags(std::uint16_t in_flags);

    /// The ten flags as TDWTypeFlag bits.
    std::uint16_t GetTypeFlags() const;

    /// Types and factories of the typed data model set the type code.
    void SetTDWType(TDWType in_type) { m_tdwType = in_type; }
    void SetNumPrecRadix(std::int32_t in_radix) { m_numPrecRadix = in_radix; }

protected:
    TypeMetadata();
    TypeMetadata(const TypeMetadata&) = default;
    TypeMetadata& operator=(const TypeMetadata&) = default;

    TDWType m_tdwType;
    std::int32_t m_numPrecRadix;
    std::uint64_t m_length;
    std::int32_t m_intervalPrecision;
    EncodingType m_encoding;
    bool m_isApproximateNumeric;
    bool m_isBinary;
    bool m_isCharacter;
    bool m_isDatetime;
    bool m_isExactNumeric;
    bool m_isInteger;
    bool m_isInterval;
    bool m_isLOB;
    bool m_isTime;
    bool m_isWideCharacter;
};
} // namespace Support
} // namespace Ovrin
