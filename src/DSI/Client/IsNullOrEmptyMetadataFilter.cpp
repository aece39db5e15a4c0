// IsNullOrEmptyMetadataFilter: NULL or empty cells pass.
#include "DSI/Client/IsNullOrEmptyMetadataFilter.h"

#include "DSI/Client/DSIMetadataRestrictionGenerator.h"
#include "DSI/Internal/SafeLog.h"
#include "Support/Assertions.h"
#include "TypedDataWrapper/SqlData.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

IsNullOrEmptyMetadataFilter::IsNullOrEmptyMetadataFilter(IConnection& in_connection, DSIOutputMetadataColumnTag in_tag,
                                                         bool in_isWide)
    : StringMetadataFilter(in_connection, in_tag, in_isWide)
{
}

IsNullOrEmptyMetadataFilter::~IsNullOrEmptyMetadataFilter() = default;

AutoPtr<DSIMetadataFilter> IsNullOrEmptyMetadataFilter::Clone() const
{
    return AutoPtr<DSIMetadataFilter>(new IsNullOrEmptyMetadataFilter(GetConnection(), GetTag(), IsWide()));
}

bool IsNullOrEmptyMetadataFilter::Filter() const
{
    return IsCellNull() || 0 == GetSqlData()->GetLength();
}

void IsNullOrEmptyMetadataFilter::LogFilter(ILogger* in_log) const
{
    OVRIN_ASSERT(in_log);
    OVRIN_DSI_SAFE_LOG("ENTRANCE_LOG_SWALLOW_EXCEPTIONS.", OVRIN_LOG_AT, in_log, LOG_TRACE, Impl::LAT_FUNCTION_ENTRANCE,
                       Internal::LOG_NAMESPACE, "IsNullOrEmptyMetadataFilter", "LogFilter", "%s", "");
}

void IsNullOrEmptyMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    OVRIN_ASSERT(in_metadataRestrictionGenerator);
    in_metadataRestrictionGenerator->Visit(this);
}
} // namespace DSI
} // namespace Ovrin
