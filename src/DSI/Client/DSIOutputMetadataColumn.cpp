// DSIOutputMetadataColumn: construction and the replacement of its metadata.
#include "DSI/Client/DSIOutputMetadataColumn.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "Support/Assertions.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

DSIOutputMetadataColumn::DSIOutputMetadataColumn(AutoPtr<SqlTypeMetadata> in_metadata,
                                                 AutoPtr<DSIColumnMetadata> in_columnMetadata,
                                                 DSIOutputMetadataColumnTag in_tag,
                                                 DSIDerivedMetadataColumnID in_derivedID)
    : DSIColumn(std::move(in_metadata), std::move(in_columnMetadata)), m_tag(in_tag), m_derivedID(in_derivedID)
{
}

DSIOutputMetadataColumn::~DSIOutputMetadataColumn() = default;

void DSIOutputMetadataColumn::ReplaceMetadata(AutoPtr<SqlTypeMetadata>& io_metadata,
                                              AutoPtr<DSIColumnMetadata>& io_columnMetadata)
{
    OVRIN_ASSERT(GetMetadata() && GetColumnMetadata());
    SwapMetadata(io_metadata, io_columnMetadata);
}
} // namespace DSI
} // namespace Ovrin
