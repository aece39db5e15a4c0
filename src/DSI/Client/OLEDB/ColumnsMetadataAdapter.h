// ColumnsMetadataAdapter: the columns of a catalog result as an OLE DB schema rowset shows them: the wrapped result's
// columns with some replaced by columns of OLE DB types.
#pragma once

#include "DSI/Client/IColumn.h"
#include "Support/AutoPtr.h"

#include <map>
#include <memory>

namespace Ovrin
{
namespace DSI
{
class ColumnsMetadataAdapter : public IColumns
{
public:
    /// The wrapped columns stay the wrapped result's.
    explicit ColumnsMetadataAdapter(IColumns* in_columns);
    ~ColumnsMetadataAdapter() override;

    /// The replacement of the column when there is one, else the wrapped column.
    IColumn* GetColumn(std::uint16_t in_column) const override;
    std::uint16_t GetColumnCount() const override;

    /// The function-entry line, then each replacement column in column order; a null logger raises the assertion
    /// exception.
    void LogColumns(Support::ILogger* in_log) const override;

    /// Stores the replacement (owned) of the column, deleting one stored before.
    virtual void AddMappedColumn(std::uint16_t in_column, Support::AutoPtr<IColumn> in_replacement);

private:
    IColumns* m_columns;
    std::map<std::uint16_t, std::unique_ptr<IColumn>> m_mappedColumns;
};
} // namespace DSI
} // namespace Ovrin
