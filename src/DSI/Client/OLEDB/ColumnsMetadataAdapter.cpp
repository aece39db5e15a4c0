// ColumnsMetadataAdapter: replaced columns in front of the wrapped list.
#include "DSI/Client/OLEDB/ColumnsMetadataAdapter.h"

#include "DSI/Internal/SafeLog.h"
#include "Support/Assertions.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

ColumnsMetadataAdapter::ColumnsMetadataAdapter(IColumns* in_columns) : m_columns(in_columns)
{
    OVRIN_ASSERT(m_columns);
}

ColumnsMetadataAdapter::~ColumnsMetadataAdapter() = default;

IColumn* ColumnsMetadataAdapter::GetColumn(std::uint16_t in_column) const
{
    const auto found = m_mappedColumns.find(in_column);
    return m_mappedColumns.end() == found ? m_columns->GetColumn(in_column) : found->second.get();
}

std::uint16_t ColumnsMetadataAdapter::GetColumnCount() const
{
    return m_columns->GetColumnCount();
}

void ColumnsMetadataAdapter::LogColumns(ILogger* in_log) const
{
    OVRIN_ASSERT(in_log);
    OVRIN_LOG_AT(in_log, LOG_TRACE, Impl::LAT_FUNCTION_ENTRANCE, Internal::LOG_NAMESPACE, "ColumnsMetadataAdapter",
                 "LogColumns", "%s", "");
    for (const auto& mapped : m_mappedColumns)
        mapped.second->LogColumn(in_log);
}

void ColumnsMetadataAdapter::AddMappedColumn(std::uint16_t in_column, AutoPtr<IColumn> in_replacement)
{
    m_mappedColumns[in_column].reset(in_replacement.Detach());
}
} // namespace DSI
} // namespace Ovrin
