// BulkConversionTask: the builder and the processor of one column in one block.
#include "PostgreSQLODBC/DataEngine/Bulk/BulkConversionTask.h"

#include "DSI/Client/IBulkProcessor.h"
#include "PostgreSQLODBC/DataEngine/Bulk/ColumnSegmentBuilder.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
void BulkConversionTask::Run()
{
    builder->SetRequestedRowCount(rowCount);
    builder->SetStartRow(startRow);
    builder->PopulateColumnSegment();
    processor->Process(builder->GetPopulatedColumnSegment());
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
