// DSICustomMetadataColumn: construction.
#include "DSI/Client/DSICustomMetadataColumn.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace DSI
{
// Passes both metadata objects up to DSIColumn, whose constructor checks them, and keeps the tag
// beside them; the base runs first, so a column metadata without a collation throws before the tag
// is stored.
DSICustomMetadataColumn::DSICustomMetadataColumn(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
                                                 Support::AutoPtr<DSIColumnMetadata> in_columnMetadata,
                                                 std::uint16_t in_customTag)
    : DSIColumn(std::move(in_metadata), std::move(in_columnMetadata)), m_customTag(in_customTag)
{
}

DSICustomMetadataColumn::~DSICustomMetadataColumn() = default;
} // namespace DSI
} // namespace Ovrin
