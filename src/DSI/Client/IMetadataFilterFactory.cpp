// IMetadataFilterFactory: the key function and the null-or-empty filter every factory makes alike.
#include "DSI/Client/IMetadataFilterFactory.h"

#include "DSI/Client/IsNullOrEmptyMetadataFilter.h"

namespace Ovrin
{
namespace DSI
{
IMetadataFilterFactory::~IMetadataFilterFactory() = default;

Support::AutoPtr<DSIMetadataFilter> IMetadataFilterFactory::CreateIsNullOrEmptyFilter(IConnection& in_connection,
                                                                                      DSIMetadataTableID,
                                                                                      DSIOutputMetadataColumnTag in_tag,
                                                                                      bool in_isWide) const
{
    return Support::AutoPtr<DSIMetadataFilter>(new IsNullOrEmptyMetadataFilter(in_connection, in_tag, in_isWide));
}
} // namespace DSI
} // namespace Ovrin
