// DSIColumn: the accessors and the trace of a column; the column interfaces' key functions.
#include "DSI/Client/DSIColumn.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Internal/SafeLog.h"
#include "Support/Assertions.h"
#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Answers questions about a result column from two owned objects, the SQL type metadata and the
// descriptive column metadata. The accessors here read the descriptive object without a null
// check: the constructor's assertion and SwapMetadata's skipping of empty pointers keep it
// present. They read the current object on each call, so a swap shows in the next answer.
IColumn::~IColumn() = default;

IColumns::~IColumns() = default;

// The pointers are moved into the members before the checks, so when the body throws, the members'
// own destructors delete both objects; ~DSIColumn does not run for a column that was not fully
// built.
DSIColumn::DSIColumn(AutoPtr<SqlTypeMetadata> in_metadata, AutoPtr<DSIColumnMetadata> in_columnMetadata)
    : m_metadata(std::move(in_metadata)), m_dsiColumnMetadata(std::move(in_columnMetadata))
{
    OVRIN_ASSERT(m_dsiColumnMetadata);
    if (!m_dsiColumnMetadata->m_collation)
    {
        OVRIN_THROW(InvalidArgumentException(SupportError(SI_ERR_INVALID_ARG)));
    }
}

DSIColumn::~DSIColumn()
{
    m_dsiColumnMetadata.Reset();
    m_metadata.Reset();
}

void DSIColumn::SwapMetadata(AutoPtr<SqlTypeMetadata>& io_metadata, AutoPtr<DSIColumnMetadata>& io_columnMetadata)
{
    // Swapping leaves the former object in the caller's pointer, which then owns it. The two kinds
    // are independent: passing only a type metadata leaves the names and flags as they were.
    if (io_metadata)
        m_metadata.Swap(io_metadata);
    if (io_columnMetadata)
        m_dsiColumnMetadata.Swap(io_columnMetadata);
}

std::int32_t DSIColumn::GetSearchable() const
{
    return m_dsiColumnMetadata->m_searchable;
}

void DSIColumn::GetLabel(ovrin_wstring& out_label) const
{
    out_label = m_dsiColumnMetadata->m_label;
}

ovrin_wstring DSIColumn::GetBaseName() const
{
    // Only a NULL base name falls back to the name. With name "total", a NULL base gives "total",
    // base "amount" gives "amount", and an empty base gives the empty string.
    return m_dsiColumnMetadata->m_baseColumnName.IsNull() ? m_dsiColumnMetadata->m_name
                                                          : m_dsiColumnMetadata->m_baseColumnName;
}

void DSIColumn::GetName(ovrin_wstring& out_name) const
{
    out_name = m_dsiColumnMetadata->m_name;
}

ovrin_wstring DSIColumn::GetBaseTableName() const
{
    return m_dsiColumnMetadata->m_baseTableName.IsNull() ? m_dsiColumnMetadata->m_tableName
                                                         : m_dsiColumnMetadata->m_baseTableName;
}

void DSIColumn::GetTableName(ovrin_wstring& out_name) const
{
    out_name = m_dsiColumnMetadata->m_tableName;
}

void DSIColumn::GetCatalogName(ovrin_wstring& out_name) const
{
    out_name = m_dsiColumnMetadata->m_catalogName;
}

void DSIColumn::GetSchemaName(ovrin_wstring& out_name) const
{
    out_name = m_dsiColumnMetadata->m_schemaName;
}

std::int32_t DSIColumn::GetUpdatable() const
{
    return m_dsiColumnMetadata->m_updatable;
}

bool DSIColumn::IsAutoUnique() const
{
    return m_dsiColumnMetadata->m_autoUnique;
}

bool DSIColumn::IsCaseSensitive() const
{
    return m_dsiColumnMetadata->m_caseSensitive;
}

std::int32_t DSIColumn::IsNullable() const
{
    return m_dsiColumnMetadata->m_nullable;
}

bool DSIColumn::IsUnnamed() const
{
    return m_dsiColumnMetadata->m_unnamed;
}

bool DSIColumn::IsSortable() const
{
    return m_dsiColumnMetadata->m_sortable;
}

std::int32_t DSIColumn::GetCollatingCoercibility() const
{
    return m_dsiColumnMetadata->m_collatingCoercibility;
}

SharedPtr<ICollation> DSIColumn::GetCollation() const
{
    return m_dsiColumnMetadata->m_collation;
}

void DSIColumn::LogColumn(ILogger* in_log) const
{
    OVRIN_ASSERT(in_log);
    OVRIN_LOG_AT(in_log, LOG_TRACE, Impl::LAT_FUNCTION_ENTRANCE, Internal::LOG_NAMESPACE, "DSIColumn", "LogColumn",
                 "%s", "");
    // The text goes in as an argument to "%s", so a percent sign in a column name is not read as a
    // format.
    OVRIN_LOG_TRACE(in_log, Internal::LOG_NAMESPACE, "DSIColumn", "LogColumn", "%s",
                    ("\tName: " + m_dsiColumnMetadata->m_name.GetAsUTF8()).c_str());
    // The type metadata may be absent, and the line then ends after the label.
    OVRIN_LOG_TRACE(in_log, Internal::LOG_NAMESPACE, "DSIColumn", "LogColumn", "%s",
                    ("\tType: " + (m_metadata ? m_metadata->GetTypeName().GetAsUTF8() : std::string())).c_str());
}

DSIResultSetColumn::~DSIResultSetColumn() = default;
} // namespace DSI
} // namespace Ovrin
