// DSIEmptyMetadataSource: the source without rows that a catalog call uses when the driver gives none.
#pragma once

#include "DSI/Client/DSIMetadataSource.h"

namespace Ovrin
{
namespace DSI
{
class DSIEmptyMetadataSource : public DSIMetadataSource
{
public:
    explicit DSIEmptyMetadataSource(const DSIMetadataRestrictions& in_restrictions);
    ~DSIEmptyMetadataSource() override;

    void CloseCursor() override;

    /// Makes the cell NULL; false.
    bool GetMetadata(DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, std::int64_t in_offset,
                     std::int64_t in_maxSize) override;

    /// False: there are no rows.
    bool Move(DSIDirection in_direction, std::int64_t in_offset) override;
};
} // namespace DSI
} // namespace Ovrin
