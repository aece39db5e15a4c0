// SqlCTypeMetadata: construction and the validity check of a C type description.
#include "TypedDataWrapper/SqlCTypeMetadata.h"

#include "Support/Exceptions/BadPrecisionException.h"
#include "Support/ovrin_throw.h"

#include <sqlext.h>

namespace Ovrin
{
namespace Support
{
SqlCTypeMetadata::SqlCTypeMetadata(std::int16_t in_sqlCType)
    : m_sqlCType(in_sqlCType), m_fixedLength(0), m_octetLength(0), m_precision(0), m_scale(0), m_isFixedLength(false)
{
}

SqlCTypeMetadata::~SqlCTypeMetadata() = default;

void SqlCTypeMetadata::CheckValidity() const
{
    if (SQL_C_NUMERIC == m_sqlCType && m_precision < 0)
        OVRIN_THROW(BadPrecisionException(SupportError(SI_ERR_PREC_LESS_THAN_ZERO)));
}
} // namespace Support
} // namespace Ovrin
