// DSISimpleResultSet: the forward-only result-set base of a driver's result sets, keeping the row reached.
#pragma once

#include "DSI/Client/IResult.h"

#include <vector>

namespace Ovrin
{
namespace DSI
{
class DSISimpleResultSet : public IResult
{
public:
    DSISimpleResultSet();
    ~DSISimpleResultSet() override;

    DSIResultType GetResultType() override { return DSI_RESULTSET; }

    /// Back before the first row; then the driver's DoCloseCursor.
    void CloseCursor() override;

    /// False for a column beyond the flags.
    bool GetDataNeeded(std::uint16_t in_column) override;

    /// The flags grow to the column count first; a column beyond it fails an assertion.
    void SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded) override;

    /// DSIException "CellmarkingNotSupported".
    void MarkCell(std::uint16_t in_column) override;

    /// Forward-only is accepted and ignored; any other type throws "CursorTypeNotSupported".
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(unsigned long in_rowsetSize) override;

    /// Only DSI_DIR_NEXT ("ResultSetTraverseDirNotSupported" otherwise); the offset is not used.
    bool Move(DSIDirection in_direction, long in_offset) override;
    bool IsBulkFetchSupported(std::set<std::uint32_t>& io_options) override;

    /// The current row becomes the rowset's last row.
    unsigned long BulkFetch(unsigned long in_rowsetSize, const std::vector<IBulkProcessor*>& in_processors) override;

    /// The zero-based number of the last row reached.
    std::uint64_t GetCurrentRow() const { return m_currentRow; }

protected:
    virtual void DoCloseCursor() = 0;

    /// The rows fetched; the default throws "FuncNotSupported".
    virtual unsigned long DoBulkFetch(unsigned long in_rowsetSize, const std::vector<IBulkProcessor*>& in_processors);
    virtual bool MoveToNextRow() = 0;

private:
    void StepToNextRow();

    bool m_hasStartedFetch;
    std::uint64_t m_currentRow;
    std::vector<unsigned char> m_dataNeededColumns;
};
} // namespace DSI
} // namespace Ovrin
