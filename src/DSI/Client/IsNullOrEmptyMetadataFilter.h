// IsNullOrEmptyMetadataFilter: an empty catalog or schema argument: the cell must be NULL or empty.
#pragma once

#include "DSI/Client/StringMetadataFilter.h"

namespace Ovrin
{
namespace DSI
{
class IsNullOrEmptyMetadataFilter : public StringMetadataFilter
{
public:
    IsNullOrEmptyMetadataFilter(IConnection& in_connection, DSIOutputMetadataColumnTag in_tag, bool in_isWide);
    ~IsNullOrEmptyMetadataFilter() override;

    Support::AutoPtr<DSIMetadataFilter> Clone() const override;

    /// A NULL cell or one of length 0 passes; any other fails.
    bool Filter() const override;

    /// Only the function-entry line.
    void LogFilter(Support::ILogger* in_log) const override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;
};
} // namespace DSI
} // namespace Ovrin
