// ColumnSegmentBuilder: the key function of the builders' base.
#include "PostgreSQLODBC/DataEngine/Bulk/ColumnSegmentBuilder.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
ColumnSegmentBuilder::~ColumnSegmentBuilder() = default;
} // namespace PostgreSQLODBC
} // namespace Ovrin
