// DSIEmptyMetadataSource: no rows, NULL cells.
#include "DSI/Client/DSIEmptyMetadataSource.h"

#include "TypedDataWrapper/SqlData.h"

namespace Ovrin
{
namespace DSI
{
// Answers a catalog call with no rows: Move reports none in any direction, and GetMetadata still
// makes the cell NULL, so a caller that reads one finds no stale value.
DSIEmptyMetadataSource::DSIEmptyMetadataSource(const DSIMetadataRestrictions& in_restrictions)
    : DSIMetadataSource(in_restrictions)
{
}

DSIEmptyMetadataSource::~DSIEmptyMetadataSource() = default;

// No cursor is ever opened, so nothing needs closing.
void DSIEmptyMetadataSource::CloseCursor() {}

bool DSIEmptyMetadataSource::GetMetadata(DSIOutputMetadataColumnTag, Support::SqlData* io_data, std::int64_t,
                                         std::int64_t)
{
    io_data->SetNull(true);
    return false;
}

bool DSIEmptyMetadataSource::Move(DSIDirection, std::int64_t)
{
    return false;
}
} // namespace DSI
} // namespace Ovrin
