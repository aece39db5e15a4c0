// DSIMetadataColumns: the columns of a catalog result as the ODBC layer sees them: the layout's columns, then the
// metadata source's custom columns.
#pragma once

#include "DSI/Client/IColumn.h"

#include <vector>

namespace Ovrin
{
namespace DSI
{
class DSICustomMetadataColumn;
class DSIOutputMetadataColumn;

/// Refers to the lists the filtered result owns and lives no longer than it.
class DSIMetadataColumns : public IColumns
{
public:
    DSIMetadataColumns(std::vector<DSIOutputMetadataColumn*>& in_outputColumns,
                       std::vector<DSICustomMetadataColumn*>& in_customColumns);
    ~DSIMetadataColumns() override;

    /// A number beyond both lists throws BadColumnException "InvalidColumnNum".
    IColumn* GetColumn(std::uint16_t in_column) const override;
    std::uint16_t GetColumnCount() const override;

    /// Every column, in order; a null logger raises the assertion exception.
    void LogColumns(Support::ILogger* in_log) const override;

private:
    std::vector<DSIOutputMetadataColumn*>& m_outputColumns;
    std::vector<DSICustomMetadataColumn*>& m_customColumns;
};
} // namespace DSI
} // namespace Ovrin
