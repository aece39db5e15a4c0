// DSIRowCountResult and DSISimpleRowCountResult: results that are a row count, without a cursor or data.
#pragma once

#include "DSI/Client/IResult.h"

namespace Ovrin
{
namespace DSI
{
/// Every cursor and data operation throws DSIException (DIAG_GENERAL_ERROR).
class DSIRowCountResult : public IResult
{
public:
    ~DSIRowCountResult() override;

    /// "FuncNotSupported".
    unsigned long BulkFetch(unsigned long in_rowsetSize, const std::vector<IBulkProcessor*>& in_processors) override;

    /// "CannotPerformCursorOrDataRetrievalOperationOnRowCountResult".
    void CloseCursor() override;
    void SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded) override;
    bool GetDataNeeded(std::uint16_t in_column) override;
    bool RetrieveData(std::uint16_t in_column, Support::SqlData* io_data, long in_offset, long in_maxSize) override;
    using IResult::RetrieveData;

    /// "CellmarkingNotSupported".
    void MarkCell(std::uint16_t in_column) override;

    DSIResultType GetResultType() override { return DSI_ROWCOUNT; }
    IColumns* GetSelectColumns() override { return nullptr; }
    bool IsBulkFetchSupported(std::set<std::uint32_t>& io_options) override;
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(unsigned long in_rowsetSize) override;
    bool Move(DSIDirection in_direction, long in_offset) override;
};

class DSISimpleRowCountResult : public DSIRowCountResult
{
public:
    /// All ones: the count is not known.
    explicit DSISimpleRowCountResult(unsigned long in_rowCount);
    ~DSISimpleRowCountResult() override;

    bool HasRowCount() override { return m_hasRowCount; }

    /// True with the count when it is known.
    bool GetRowCount(std::uint64_t& out_rowCount) override;
    using IResult::GetRowCount;

    virtual void SetRowCount(unsigned long in_rowCount);
    virtual void SetRowCount(std::uint64_t in_rowCount, bool in_isKnown);

private:
    std::uint64_t m_rowCount;
    bool m_hasRowCount;
};
} // namespace DSI
} // namespace Ovrin
