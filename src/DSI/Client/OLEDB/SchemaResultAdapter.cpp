// SchemaResultAdapter: forwarding to the wrapped result, the replaced columns and the buffers.
#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

#include "DSI/Client/DSIColumn.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/IConnection.h"
#include "Support/Assertions.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/ovrin_throw.h"
#include "Support/qel-tools/crt.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <cstring>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// The connection is kept by reference and must outlive the adapter. There is no wrapped result
// yet: TakeResult has to run before any of the forwarding methods is called.
SchemaResultAdapter::SchemaResultAdapter(IConnection& in_connection) : m_connection(in_connection) {}

SchemaResultAdapter::~SchemaResultAdapter()
{
    // The columns adapter was built on the columns pointer of the wrapped result, so it is
    // released while that result still exists.
    m_columnsAdapter.Reset();
    m_buffers.clear();
    m_result.Reset();
}

// Rows have to be fetched through Move and RetrieveData, which is where the conversions take
// place; IsBulkFetchSupported tells callers so by answering false.
unsigned long SchemaResultAdapter::BulkFetch(unsigned long, const std::vector<IBulkProcessor*>&)
{
    OVRIN_THROW(InvalidOperationException(SupportError(SI_ERR_INVALID_OPR),
                                          std::vector<ovrin_wstring>{Msg::DSI::FuncNotSupported.Key()}));
}

void SchemaResultAdapter::CloseCursor()
{
    m_result->CloseCursor();
}

bool SchemaResultAdapter::GetDataNeeded(std::uint16_t in_column)
{
    return m_result->GetDataNeeded(in_column);
}

void SchemaResultAdapter::MarkCell(std::uint16_t in_column)
{
    m_result->MarkCell(in_column);
}

DSIResultType SchemaResultAdapter::GetResultType()
{
    return m_result->GetResultType();
}

bool SchemaResultAdapter::HasRowCount()
{
    return m_result->HasRowCount();
}

bool SchemaResultAdapter::GetRowCount(std::uint64_t& out_rowCount)
{
    return m_result->GetRowCount(out_rowCount);
}

bool SchemaResultAdapter::IsBulkFetchSupported(std::set<std::uint32_t>&)
{
    return false;
}

void SchemaResultAdapter::SetCursorType(DSICursorType in_cursorType)
{
    m_result->SetCursorType(in_cursorType);
}

void SchemaResultAdapter::SetFetchRowsetSize(unsigned long in_rowsetSize)
{
    m_result->SetFetchRowsetSize(in_rowsetSize);
}

bool SchemaResultAdapter::Move(DSIDirection in_direction, long in_offset)
{
    return m_result->Move(in_direction, in_offset);
}

IColumns* SchemaResultAdapter::GetSelectColumns()
{
    // The columns adapter exists only if Adopt was given replacements; without them callers see
    // the wrapped metadata unchanged.
    return m_columnsAdapter ? m_columnsAdapter.Get() : m_result->GetSelectColumns();
}

void SchemaResultAdapter::SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded)
{
    // An adapter without a type column has -1 here, which no 16-bit column number can equal, as
    // both sides are compared as int. An adapter that sets dataTypeColumn must set unsignedColumn
    // too, since it is cast and used unchecked. Withdrawing the type column leaves the unsigned
    // attribute requested.
    if (in_dataNeeded && in_column == m_conversions.dataTypeColumn)
        m_result->SetDataNeeded(static_cast<std::uint16_t>(m_conversions.unsignedColumn), true);
    m_result->SetDataNeeded(in_column, in_dataNeeded);
}

bool SchemaResultAdapter::RetrieveData(std::uint16_t in_column, SqlData* io_data, long in_offset, long in_maxSize)
{
    // Converted values are small and of fixed size, so they are written in one go and the offset
    // and maximum size are not passed on.
    if (in_column == m_conversions.yesAsBitColumn)
        return RetrieveYesAsBit(in_column, io_data);
    if (in_column == m_conversions.dataTypeColumn)
        return RetrieveDbType(in_column, static_cast<std::uint16_t>(m_conversions.unsignedColumn), io_data);
    return RetrieveUnconverted(in_column, io_data, in_offset, in_maxSize);
}

// Meant to be called from TakeResult of a derived class. It can run again for a new result:
// whatever belonged to the previous one is dropped first.
void SchemaResultAdapter::Adopt(AutoPtr<IResult> in_result, const SchemaColumnReplacement* in_replacements,
                                std::size_t in_replacementCount,
                                std::initializer_list<std::uint16_t> in_bufferedColumns,
                                const Conversions& in_conversions)
{
    m_conversions = in_conversions;
    // The old columns adapter refers to the old result's columns, so it goes before the assignment
    // below replaces that result.
    m_columnsAdapter.Reset();
    m_buffers.clear();
    m_result = std::move(in_result);
    OVRIN_ASSERT(m_result);
    // These stay the wrapped columns even when replacements are installed; the buffers at the end
    // are made from them.
    IColumns* const columns = m_result->GetSelectColumns();
    if (0 != in_replacementCount)
    {
        m_columnsAdapter.Attach(new ColumnsMetadataAdapter(columns));
        for (std::size_t i = 0; i < in_replacementCount; ++i)
        {
            const SchemaColumnReplacement& replacement = in_replacements[i];
            AutoPtr<DSIColumnMetadata> columnMetadata(new DSIColumnMetadata());
            columnMetadata->m_label = ovrin_wstring::CreateFromUTF8(replacement.name);
            columnMetadata->m_name = columnMetadata->m_label;
            columnMetadata->m_nullable = replacement.isNullable ? SQL_NULLABLE : SQL_NO_NULLS;
            columnMetadata->m_searchable = 0;
            columnMetadata->m_updatable = 0;
            columnMetadata->m_autoUnique = false;
            columnMetadata->m_caseSensitive = false;
            columnMetadata->m_unnamed = false;
            // The replacement changes only what the column is declared to be. The values must be
            // converted to match, by the base through in_conversions or by a derived class that
            // overrides RetrieveData.
            m_columnsAdapter->AddMappedColumn(replacement.column,
                                              AutoPtr<IColumn>(new DSIResultSetColumn(
                                                  m_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(
                                                      replacement.sqlType, replacement.isUnsigned, TDW_BUFFER_OWNED),
                                                  std::move(columnMetadata))));
        }
    }
    std::vector<std::uint16_t> buffered(in_bufferedColumns);
    // Conversion columns get a buffer without being listed by the caller, because ReadWhole needs
    // one for each of them.
    for (int column : {in_conversions.yesAsBitColumn, in_conversions.dataTypeColumn, in_conversions.unsignedColumn})
    {
        if (-1 != column)
            buffered.push_back(static_cast<std::uint16_t>(column));
    }
    for (std::uint16_t column : buffered)
    {
        // The buffer has the wrapped column's type, not the replacement's: a yes-or-no column is
        // read as text although it is declared as a bit. A column listed twice ends up with one
        // buffer, as reset deletes the earlier one.
        m_buffers[column].reset(
            m_connection.GetSqlDataFactory()->CreateNewSqlData(*columns->GetColumn(column)->GetMetadata()).Detach());
    }
}

// The buffer stays owned by m_buffers, and the next read of the same column overwrites it, so
// callers must use the value before then. A column for which Adopt made no buffer fails the
// assertion.
SqlData* SchemaResultAdapter::ReadWhole(std::uint16_t in_column)
{
    const auto found = m_buffers.find(in_column);
    OVRIN_ASSERT(m_buffers.end() != found);
    SqlData& buffer = *found->second;
    m_result->RetrieveData(in_column, buffer, 0, RETRIEVE_ALL_DATA);
    return buffer.IsNull() ? nullptr : &buffer;
}

bool SchemaResultAdapter::RetrieveUnconverted(std::uint16_t in_column, SqlData* io_data, long in_offset,
                                              long in_maxSize)
{
    // The wrapped answer says whether data remains: a value delivered whole answers false.
    return m_result->RetrieveData(in_column, io_data, in_offset, in_maxSize);
}

bool SchemaResultAdapter::RetrieveYesAsBit(std::uint16_t in_column, SqlData* io_data)
{
    // Created on the first call and kept for the life of the process.
    static const ovrin_wstring* const s_yes = new ovrin_wstring(L"YES");
    const SqlData* const value = ReadWhole(in_column);
    if (!value)
    {
        io_data->SetNull(true);
        return false;
    }
    // The bytes are decoded with the encoding of the wrapped column, so narrow and wide results
    // compare alike. "YES" gives 1, while "NO" or an empty text gives 0.
    const ovrin_wstring text(const_cast<SqlData*>(value)->GetBuffer(), static_cast<int>(value->GetLength()),
                             value->GetMetadata()->GetEncoding());
    const unsigned char bit = text == *s_yes ? 1 : 0;
    SetFixedValue(io_data, &bit, sizeof(bit));
    return false;
}

bool SchemaResultAdapter::RetrieveDbType(std::uint16_t in_typeColumn, std::uint16_t in_unsignedColumn, SqlData* io_data)
{
    const SqlData* const type = ReadWhole(in_typeColumn);
    if (!type)
    {
        io_data->SetNull(true);
        return false;
    }
    const std::int16_t sqlType = Int16Of(*type);
    const SqlData* const isUnsigned = ReadWhole(in_unsignedColumn);
    // Int16Of is reached only for a value that is present; a NULL attribute ends the test early
    // and counts as signed.
    const bool isSigned = !isUnsigned || 0 == Int16Of(*isUnsigned);
    const std::uint16_t dbType = m_connection.GetSqlDataTypeUtilities()->GetDBTYPEForSQLType(sqlType, isSigned);
    SetFixedValue(io_data, &dbType, sizeof(dbType));
    return false;
}

// Copies two bytes without looking at the length, so the buffer must hold a non-NULL value of at
// least that size.
std::int16_t SchemaResultAdapter::Int16Of(const SqlData& in_data)
{
    std::int16_t value = 0;
    std::memcpy(&value, const_cast<SqlData&>(in_data).GetBuffer(), sizeof(value));
    return value;
}

void SchemaResultAdapter::SetFixedValue(SqlData* io_data, const void* in_value, std::size_t in_size)
{
    // The cell's length is not changed here: its present length serves as the room available, so
    // the caller must supply a cell already sized for the value.
    io_data->SetNull(false);
    ovrin_memcpy(io_data->GetBuffer(), io_data->GetLength(), in_value, in_size);
}
} // namespace DSI
} // namespace Ovrin
