// SchemaResultAdapter: the base of the OLE DB schema rowset adapters: it owns the wrapped catalog result, forwards
// the cursor to it, keeps the buffers its converted columns are read into, and the replaced columns.
#pragma once

#include "DSI/Client/IResult.h"
#include "DSI/Client/OLEDB/ColumnsMetadataAdapter.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>

namespace Ovrin
{
namespace Support
{
class SqlData;
}

namespace DSI
{
class IConnection;

/// A replacement column: its number in the OLE DB layout, name, ODBC SQL type, signedness and nullability.
struct SchemaColumnReplacement
{
    std::uint16_t column;
    const char* name;
    std::int16_t sqlType;
    bool isUnsigned;
    bool isNullable;
};

/// The adapter is the catalog call's result once TakeResult has given it the wrapped one; exceptions of the
/// wrapped result pass through unchanged.
class SchemaResultAdapter : public IResult
{
public:
    /// The connection makes the adapter's type metadata and buffers and judges SQL types.
    explicit SchemaResultAdapter(IConnection& in_connection);

    /// Deletes the columns adapter, the buffers, then the wrapped result.
    ~SchemaResultAdapter() override;

    /// Throws InvalidOperationException.
    unsigned long BulkFetch(unsigned long in_rowsetSize, const std::vector<IBulkProcessor*>& in_processors) override;
    void CloseCursor() override;
    bool GetDataNeeded(std::uint16_t in_column) override;
    void MarkCell(std::uint16_t in_column) override;
    DSIResultType GetResultType() override;
    bool HasRowCount() override;
    bool GetRowCount(std::uint64_t& out_rowCount) override;
    using IResult::GetRowCount;
    using IResult::RetrieveData;

    /// False.
    bool IsBulkFetchSupported(std::set<std::uint32_t>& io_options) override;
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(unsigned long in_rowsetSize) override;
    bool Move(DSIDirection in_direction, long in_offset) override;

    /// The wrapped result's columns, or the columns adapter of an adapter that replaces columns.
    IColumns* GetSelectColumns() override;

    /// Forwarded; asking for the converted SQL type also asks for the unsigned attribute it depends on.
    void SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded) override;

    /// The converted columns of the adapter (yes-or-no text as a bit, the SQL type as a DBTYPE); any other column
    /// as the wrapped result answers it (true when data remains).
    bool RetrieveData(std::uint16_t in_column, Support::SqlData* io_data, long in_offset, long in_maxSize) override;

    /// Takes the result over (deleting one held before) and prepares the columns and buffers.
    virtual void TakeResult(Support::AutoPtr<IResult> in_result) = 0;

protected:
    /// The columns the base converts: -1 for none.
    struct Conversions
    {
        int yesAsBitColumn = -1; // "YES" gives 1, any other text 0
        int dataTypeColumn = -1; // the SQL type as its DBTYPE ...
        int unsignedColumn = -1; // ... unsigned when this column is neither NULL nor 0
    };

    IConnection& GetConnection() const { return m_connection; }

    /// Takes the result, replaces the columns of the table (none for an empty table), notes the columns the base
    /// converts and makes a buffer for each of them and of the other wrapped columns listed.
    void Adopt(Support::AutoPtr<IResult> in_result, const SchemaColumnReplacement* in_replacements,
               std::size_t in_replacementCount, std::initializer_list<std::uint16_t> in_bufferedColumns,
               const Conversions& in_conversions);

    /// The wrapped column read whole into its buffer: the buffer, or null for NULL.
    Support::SqlData* ReadWhole(std::uint16_t in_column);

    /// A column that is not converted: the wrapped result's answer (true when data remains).
    bool RetrieveUnconverted(std::uint16_t in_column, Support::SqlData* io_data, long in_offset, long in_maxSize);

    /// Writes a fixed-size value into the cell (not NULL); a cell too small ends the process.
    static void SetFixedValue(Support::SqlData* io_data, const void* in_value, std::size_t in_size);

    /// The wrapped yes-or-no text as one byte: 1 for exactly "YES", else 0; NULL stays NULL. False.
    bool RetrieveYesAsBit(std::uint16_t in_column, Support::SqlData* io_data);

    /// The wrapped SQL type as its unsigned 16-bit DBTYPE, signed when the wrapped unsigned-attribute column is
    /// NULL or 0; NULL stays NULL. False.
    bool RetrieveDbType(std::uint16_t in_typeColumn, std::uint16_t in_unsignedColumn, Support::SqlData* io_data);

    /// The 16-bit value of a buffer read whole.
    static std::int16_t Int16Of(const Support::SqlData& in_data);

    Support::AutoPtr<IResult> m_result;

private:
    IConnection& m_connection;
    Support::AutoPtr<ColumnsMetadataAdapter> m_columnsAdapter;
    Conversions m_conversions;
    std::map<std::uint16_t, std::unique_ptr<Support::SqlData>> m_buffers;
};
} // namespace DSI
} // namespace Ovrin
