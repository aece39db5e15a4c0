// TypeMetadata: type flags and the custom-field hooks of the base description.
#include "TypedDataWrapper/TypeMetadata.h"

#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/ovrin_throw.h"

#include <string>

namespace Ovrin
{
namespace Support
{
namespace
{
const std::map<short, AttributeType> s_noCustomFields;

[[noreturn]] void ThrowNoCustomFields(const char* in_operation)
{
    OVRIN_THROW(InvalidOperationException(SupportError(SI_ERR_INVALID_OPR), QEL_LOCALIZABLE_STRING_VEC1(in_operation)));
}
} // namespace

TypeMetadata::TypeMetadata()
    : m_tdwType(TDW_TYPE_UNSET), m_numPrecRadix(0), m_length(0), m_intervalPrecision(0), m_encoding(ENC_INVALID),
      m_isApproximateNumeric(false), m_isBinary(false), m_isCharacter(false), m_isDatetime(false),
      m_isExactNumeric(false), m_isInteger(false), m_isInterval(false), m_isLOB(false), m_isTime(false),
      m_isWideCharacter(false)
{
}

TypeMetadata::~TypeMetadata() = default;

void TypeMetadata::SetField(short, AutoPtr<AttributeData>)
{
    ThrowNoCustomFields("TypeMetadata::SetField");
}

AttributeData* TypeMetadata::GetField(short) const
{
    ThrowNoCustomFields("TypeMetadata::GetField");
}

const std::map<short, AttributeType>& TypeMetadata::GetCustomFields() const
{
    return s_noCustomFields;
}

void TypeMetadata::ClearTypeFlags()
{
    m_isApproximateNumeric = m_isBinary = m_isCharacter = m_isDatetime = m_isExactNumeric = m_isInteger = m_isInterval =
        m_isLOB = m_isTime = m_isWideCharacter = false;
}

void TypeMetadata::SetTypeFlags(std::uint16_t in_flags)
{
    m_isApproximateNumeric |= 0 != (in_flags & TDW_FLAG_APPROXIMATE_NUMERIC);
    m_isBinary |= 0 != (in_flags & TDW_FLAG_BINARY);
    m_isCharacter |= 0 != (in_flags & TDW_FLAG_CHARACTER);
    m_isDatetime |= 0 != (in_flags & TDW_FLAG_DATETIME);
    m_isExactNumeric |= 0 != (in_flags & TDW_FLAG_EXACT_NUMERIC);
    m_isInteger |= 0 != (in_flags & TDW_FLAG_INTEGER);
    m_isInterval |= 0 != (in_flags & TDW_FLAG_INTERVAL);
    m_isLOB |= 0 != (in_flags & TDW_FLAG_LOB);
    m_isTime |= 0 != (in_flags & TDW_FLAG_TIME);
    m_isWideCharacter |= 0 != (in_flags & TDW_FLAG_WIDE_CHARACTER);
}

std::uint16_t TypeMetadata::GetTypeFlags() const
{
    return static_cast<std::uint16_t>(
        (m_isApproximateNumeric ? TDW_FLAG_APPROXIMATE_NUMERIC : 0) | (m_isBinary ? TDW_FLAG_BINARY : 0) |
        (m_isCharacter ? TDW_FLAG_CHARACTER : 0) | (m_isDatetime ? TDW_FLAG_DATETIME : 0) |
        (m_isExactNumeric ? TDW_FLAG_EXACT_NUMERIC : 0) | (m_isInteger ? TDW_FLAG_INTEGER : 0) |
        (m_isInterval ? TDW_FLAG_INTERVAL : 0) | (m_isLOB ? TDW_FLAG_LOB : 0) | (m_isTime ? TDW_FLAG_TIME : 0) |
        (m_isWideCharacter ? TDW_FLAG_WIDE_CHARACTER : 0));
}
} // namespace Support
} // namespace Ovrin
