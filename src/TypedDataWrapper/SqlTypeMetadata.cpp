// SqlTypeMetadata: derived sizes, alignment and the precision rules of a SQL type description.
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include "Support/Exceptions/BadPrecisionException.h"
#include "Support/Exceptions/BadScaleException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/Internal/SqlTypeRegistry.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <string>

namespace Ovrin
{
namespace Support
{
namespace
{
constexpr std::uint64_t INT64_MAX_U = static_cast<std::uint64_t>(INT64_MAX);
constexpr std::int16_t MAX_FRACTION_PRECISION = 9;
constexpr std::int16_t DECIMAL_DISPLAY_PRECISION = 134; // a DECIMAL without user type shows up to 134 digits
constexpr std::int64_t DECIMAL_OCTET_LENGTH = 136;

[[noreturn]] void ThrowPrecisionExceeded(long long in_precision)
{
    OVRIN_THROW(BadPrecisionException(SupportError(SI_ERR_PREC_EXCEEDED),
                                      QEL_LOCALIZABLE_STRING_VEC2(std::to_string(in_precision), "9")));
}

[[noreturn]] void ThrowPrecisionLessThanZero()
{
    OVRIN_THROW(BadPrecisionException(SupportError(SI_ERR_PREC_LESS_THAN_ZERO)));
}

/// The interval kind of an interval-flagged description.
const IntervalKindTraits& IntervalKindOf(std::int16_t in_sqlType)
{
    const IntervalKindTraits* kind = GetIntervalKindForOdbcCode(in_sqlType);
    OVRIN_ASSERT_MSG(kind, "%d is not an interval SQL type", static_cast<int>(in_sqlType));
    return *kind;
}

/// m_length times a unit size, INT64_MAX when the product does not fit.
std::int64_t SaturatedOctets(std::uint64_t in_length, std::uint64_t in_unitSize)
{
    if (in_length > INT64_MAX_U / in_unitSize)
        return INT64_MAX;
    return static_cast<std::int64_t>(in_length * in_unitSize);
}
} // namespace

SqlTypeMetadata::SqlTypeMetadata(SqlTypeMetadataFactory& in_factory)
    : m_factory(in_factory), m_columnSize(0), m_displaySize(0), m_octetLength(0), m_dataSourceType(0), m_sqlType(0),
      m_userDataType(0), m_verboseType(0), m_dataTypeVersion(1), m_intervalCode(0), m_scale(0), m_precision(0),
      m_bufferOwnership(TDW_BUFFER_OWNED), m_charLengthUnit(TDW_LENGTH_CODE_UNITS),
      m_binaryLengthUnit(TDW_LENGTH_CODE_UNITS), m_isFixedPrecScale(false), m_isUnsigned(false), m_isWideType(false),
      m_hasKnownLength(true)
{
}

SqlTypeMetadata::SqlTypeMetadata(const SqlTypeMetadata& in_other) = default;

SqlTypeMetadata::~SqlTypeMetadata() = default;

SqlTypeMetadata* SqlTypeMetadata::Clone() const
{
    return new SqlTypeMetadata(*this);
}

IConversionFlagsSource* SqlTypeMetadata::GetConversionFlagsSource() const
{
    return m_factory.GetConversionFlagsSource();
}

void SqlTypeMetadata::SetIsUnsigned(bool in_isUnsigned)
{
    m_factory.SetTypeSign(*this, in_isUnsigned);
}

void SqlTypeMetadata::SetScale(std::int16_t in_scale)
{
    m_scale = in_scale;
}

void SqlTypeMetadata::SetPrecision(std::int16_t in_precision)
{
    if (IsIntervalType())
    {
        if (in_precision > MAX_FRACTION_PRECISION)
            ThrowPrecisionExceeded(in_precision);
        if (in_precision < 0)
            ThrowPrecisionLessThanZero();
    }
    else if (IsExactNumericType())
    {
        if (in_precision < 0)
            ThrowPrecisionLessThanZero();
        m_octetLength = (SQL_DECIMAL == m_sqlType && 0 == m_userDataType) ? DECIMAL_OCTET_LENGTH : in_precision + 2;
    }
    else if (TDW_SQL_TYPE_TIME == m_tdwType || TDW_SQL_TYPE_TIMESTAMP == m_tdwType)
    {
        if (in_precision < 0)
            ThrowPrecisionLessThanZero();
        if (in_precision > MAX_FRACTION_PRECISION)
            ThrowPrecisionExceeded(in_precision);
    }
    m_precision = in_precision;
}

void SqlTypeMetadata::CheckValidity() const
{
    if (IsExactNumericType())
    {
        if (m_precision < 0)
            ThrowPrecisionLessThanZero();
        if (m_scale < 0)
            OVRIN_THROW(BadScaleException(SupportError(SI_ERR_SCALE_LESS_THAN_ZERO)));
    }
    else if (IsIntervalType())
    {
        if (m_intervalPrecision < 0)
            ThrowPrecisionLessThanZero();
        if (m_intervalPrecision > MAX_FRACTION_PRECISION)
            ThrowPrecisionExceeded(m_intervalPrecision);
    }
}

std::uint64_t SqlTypeMetadata::GetColumnSize() const
{
    if (IsBinaryType() || IsAnyCharacterType())
        return m_length;
    if (IsExactNumericType())
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(m_precision));
    if (TDW_SQL_TYPE_TIME == m_tdwType)
        return 0 == m_precision ? 8 : static_cast<std::uint64_t>(m_precision + 9);
    if (TDW_SQL_TYPE_TIMESTAMP == m_tdwType)
        return 0 == m_precision ? 19 : static_cast<std::uint64_t>(m_precision + 20);
    if (IsIntervalType())
        return static_cast<std::uint64_t>(
            GetIntervalColumnSize(IntervalKindOf(m_sqlType), m_intervalPrecision, m_precision));
    return m_columnSize;
}

std::uint64_t SqlTypeMetadata::GetDisplaySize() const
{
    if (IsAnyCharacterType())
        return m_length;
    if (IsBinaryType())
        return m_length > INT64_MAX_U ? UINT64_MAX : 2 * m_length;
    if (IsExactNumericType())
    {
        const std::int64_t precision =
            (0 == m_userDataType && SQL_DECIMAL == m_sqlType) ? DECIMAL_DISPLAY_PRECISION : m_precision;
        // Without an associated flags source a value whose digits are all fractional shows no leading zero.
        const IConversionFlagsSource* flags = GetConversionFlagsSource();
        if (precision == m_scale && flags && flags->ShouldNumericToStringKeepLeadingZero())
            return static_cast<std::uint64_t>(precision + 3);
        return static_cast<std::uint64_t>(precision + 2);
    }
    if (TDW_SQL_TYPE_TIME == m_tdwType || TDW_SQL_TYPE_TIMESTAMP == m_tdwType)
        return GetColumnSize();
    if (IsIntervalType())
        return static_cast<std::uint64_t>(
            GetIntervalDisplaySize(IntervalKindOf(m_sqlType), m_intervalPrecision, m_precision));
    return m_displaySize;
}

std::int64_t SqlTypeMetadata::GetOctetLength() const
{
    if (IsBinaryType())
    {
        switch (m_binaryLengthUnit)
        {
        case TDW_LENGTH_CODE_UNITS:
            return SaturatedOctets(m_length, 1);
        case TDW_LENGTH_OCTETS:
            return m_octetLength;
        default:
            OVRIN_THROW_INVALID_ENUM(m_binaryLengthUnit);
        }
    }
    if (IsAnyCharacterType())
    {
        switch (m_charLengthUnit)
        {
        case TDW_LENGTH_CODE_POINTS:
            return SaturatedOctets(m_length, EncodingInfo::GetMaxBytesInCodePoint(m_encoding));
        case TDW_LENGTH_CODE_UNITS:
            return SaturatedOctets(m_length, EncodingInfo::GetNumBytesInCodeUnit(m_encoding));
        case TDW_LENGTH_OCTETS:
            return m_octetLength;
        default:
            OVRIN_THROW_INVALID_ENUM(m_charLengthUnit);
        }
    }
    return m_octetLength;
}

unsigned int SqlTypeMetadata::GetAlignment() const
{
    const Internal::SqlTypeRow* row = Internal::FindSqlTypeRow(m_sqlType);
    if (!row)
        return 16;
    if (0 != row->alignment)
        return row->alignment;
    OVRIN_ASSERT(ENC_INVALID != m_encoding);
    return EncodingInfo::GetNumBytesInCodeUnit(m_encoding);
}
} // namespace Support
} // namespace Ovrin
