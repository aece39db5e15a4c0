// SqlToCBuildContext: the attributes that builders copy into SQL-to-C functors.
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"

#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace Support
{
// Answers the questions builders ask while setting up a functor, by forwarding each to the
// metadata of the source or the target. Nothing is cached or checked here, so an answer reflects
// the metadata at the time of the call.
std::int64_t SqlToCBuildContext::GetTargetBufferLength() const
{
    return m_target.GetBufferLength();
}

EncodingType SqlToCBuildContext::GetSourceEncoding() const
{
    return m_source.GetEncoding();
}

EncodingType SqlToCBuildContext::GetTargetEncoding() const
{
    return m_target.GetEncoding();
}

// Unlike the other two encodings, this one comes from a static member shared by all conversions,
// not from the metadata of either side.
EncodingType SqlToCBuildContext::GetDriverManagerEncoding() const
{
    return ovrin_wstring::s_driverManagerEncoding;
}

std::int16_t SqlToCBuildContext::GetTargetPrecision() const
{
    return m_target.GetPrecision();
}

std::int16_t SqlToCBuildContext::GetTargetScale() const
{
    return m_target.GetScale();
}

std::int32_t SqlToCBuildContext::GetTargetLeadingPrecision() const
{
    return m_target.GetIntervalPrecision();
}

std::int16_t SqlToCBuildContext::GetSourcePrecision() const
{
    return m_source.GetPrecision();
}

std::int32_t SqlToCBuildContext::GetSourceLeadingPrecision() const
{
    return m_source.GetIntervalPrecision();
}

// The caller picks the option by passing a pointer to a query method of IConversionFlagsSource;
// the source's flags object and the context's m_flags both go into the answer.
bool SqlToCBuildContext::GetOption(bool (IConversionFlagsSource::*in_query)() const) const
{
    return AskConversionFlag(m_source.GetConversionFlagsSource(), m_flags, in_query);
}
} // namespace Support
} // namespace Ovrin
