// CToSqlBuildContext: the attributes that builders copy into C-to-SQL functors.
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"

#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace Support
{
// Answers a functor builder's questions about one source and target pair by forwarding each call
// to the description that holds the value. The context keeps only references to the two
// descriptions, so both must outlive it, while functors copy the answers as they are built.
std::int64_t CToSqlBuildContext::GetSourceCapacity() const
{
    return m_source.GetBufferLength();
}

EncodingType CToSqlBuildContext::GetSourceEncoding() const
{
    return m_source.GetEncoding();
}

std::int16_t CToSqlBuildContext::GetSourcePrecision() const
{
    return m_source.GetPrecision();
}

std::int16_t CToSqlBuildContext::GetSourceScale() const
{
    return m_source.GetScale();
}

std::int32_t CToSqlBuildContext::GetSourceLeadingPrecision() const
{
    return m_source.GetIntervalPrecision();
}

std::uint64_t CToSqlBuildContext::GetTargetLength() const
{
    return m_target.GetLength();
}

EncodingType CToSqlBuildContext::GetTargetEncoding() const
{
    return m_target.GetEncoding();
}

std::int16_t CToSqlBuildContext::GetTargetPrecision() const
{
    return m_target.GetPrecision();
}

std::int16_t CToSqlBuildContext::GetTargetScale() const
{
    return m_target.GetScale();
}

std::int32_t CToSqlBuildContext::GetTargetLeadingPrecision() const
{
    return m_target.GetIntervalPrecision();
}

bool CToSqlBuildContext::GetOption(bool (IConversionFlagsSource::*in_query)() const) const
{
    // The target's flags source is passed ahead of the context's own, which gives the SQL
    // description precedence; swapping the two would change which one decides when they disagree.
    return AskConversionFlag(m_target.GetConversionFlagsSource(), m_flags, in_query);
}
} // namespace Support
} // namespace Ovrin
