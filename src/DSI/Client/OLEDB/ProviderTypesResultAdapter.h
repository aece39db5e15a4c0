// ProviderTypesResultAdapter: the OLE DB provider-types rowset over SQLGetTypeInfo's result: read whole at once,
// with DBTYPEs for SQL types, OLE DB flags, one best match per DBTYPE, and the data-type and best-match
// restrictions of the call.
#pragma once

#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace DSI
{
/// Answers from memory once TakeResult has read the wrapped result (and closed it). Forward only: another cursor
/// type or direction, and MarkCell, raise the assertion exception.
class ProviderTypesResultAdapter : public SchemaResultAdapter
{
public:
    /// The restrictions: a DBTYPE, and whether the best matches or the others are asked for.
    ProviderTypesResultAdapter(IConnection& in_connection, bool in_hasDataType, std::uint16_t in_dataType,
                               bool in_hasBestMatch, bool in_bestMatch);
    ~ProviderTypesResultAdapter() override;

    void CloseCursor() override;
    void SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded) override;
    bool GetDataNeeded(std::uint16_t in_column) override;

    /// The cell of the current row from a byte offset, at most in_maxSize bytes (-1: all); true when more remains.
    bool RetrieveData(std::uint16_t in_column, Support::SqlData* io_data, long in_offset, long in_maxSize) override;
    using SchemaResultAdapter::RetrieveData;
    void MarkCell(std::uint16_t in_column) override;
    DSIResultType GetResultType() override { return DSI_RESULTSET; }
    bool HasRowCount() override { return true; }

    /// The rows of the range (the best-match restriction not applied).
    bool GetRowCount(std::uint64_t& out_rowCount) override;
    using SchemaResultAdapter::GetRowCount;
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(unsigned long in_rowsetSize) override;
    bool Move(DSIDirection in_direction, long in_offset) override;

    /// Reads every row of the result, then selects the restricted range.
    void TakeResult(Support::AutoPtr<IResult> in_result) override;

private:
    typedef std::optional<std::vector<unsigned char>> Cell; // no value: NULL
    typedef std::vector<Cell> Row;
    typedef std::pair<std::uint16_t, bool> Key; // DBTYPE, not a best match
    typedef std::multimap<Key, Row> Rows;

    void LoadRows();

    Rows m_rows;
    Rows::iterator m_rangeBegin;
    Rows::iterator m_rangeEnd;
    Rows::iterator m_current;
    std::vector<bool> m_dataNeeded;
    bool m_started;
    bool m_hasDataTypeRestriction;
    std::uint16_t m_dataTypeRestriction;
    bool m_hasBestMatchRestriction;
    bool m_bestMatchRestriction;
};
} // namespace DSI
} // namespace Ovrin
