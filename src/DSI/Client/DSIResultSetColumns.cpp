// DSIResultSetColumns: lookups by number and name, and the trace of the list.
#include "DSI/Client/DSIResultSetColumns.h"

#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/BadColumnException.h"
#include "DSI/Internal/SafeLog.h"
#include "Support/Assertions.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Ownership is settled here for the whole list, since no other method changes the flag. A list
// that only refers to its columns needs them to outlive it, because the lookups by name and
// LogColumns call into them.
DSIResultSetColumns::DSIResultSetColumns(bool in_ownsColumns) : m_ownsColumns(in_ownsColumns)
{
    m_columns.reserve(10);
}

DSIResultSetColumns::~DSIResultSetColumns()
{
    if (m_ownsColumns)
    {
        for (IColumn* column : m_columns)
            delete column;
    }
}

void DSIResultSetColumns::AddColumn(IColumn* in_newColumn)
{
    OVRIN_ASSERT(in_newColumn);
    try
    {
        m_columns.push_back(in_newColumn);
    }
    catch (...)
    {
        // Growing the vector can throw before the column is stored, so the destructor would never
        // reach it. An owning list deletes it here, and the caller must not delete it again after
        // the exception.
        if (m_ownsColumns)
            delete in_newColumn;
        throw;
    }
}

IColumn* DSIResultSetColumns::GetColumn(std::uint16_t in_column) const
{
    // Numbers start at 0: with three columns, 0 to 2 pass and 3 throws. An empty list throws for
    // every number.
    if (in_column >= m_columns.size())
    {
        OVRIN_THROW(BadColumnException(MakeDiagnostic(Msg::DSI::InvalidColumnNum, std::to_string(in_column))));
    }
    return m_columns[in_column];
}

std::uint16_t DSIResultSetColumns::GetColumnCount() const
{
    return static_cast<std::uint16_t>(m_columns.size());
}

std::uint16_t DSIResultSetColumns::GetColumnIndex(const ovrin_wstring& in_name) const
{
    ovrin_wstring name;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
    {
        // GetName writes into the one string declared outside the loop, and the scan stops at the
        // first match, so a later column of the same name is reachable only by number.
        m_columns[i]->GetName(name);
        if (name == in_name)
            return static_cast<std::uint16_t>(i);
    }
    OVRIN_THROW(BadColumnException(MakeDiagnostic(Msg::DSI::InvalidColumnName, in_name)));
}

std::uint16_t DSIResultSetColumns::GetColumnIndex(const std::string& in_name) const
{
    return GetColumnIndex(ovrin_wstring(in_name));
}

IColumn* DSIResultSetColumns::GetColumn(const ovrin_wstring& in_name) const
{
    // No range check is needed, because GetColumnIndex throws for an unknown name and otherwise
    // returns a position in the list.
    return m_columns[GetColumnIndex(in_name)];
}

IColumn* DSIResultSetColumns::GetColumn(const std::string& in_name) const
{
    return GetColumn(ovrin_wstring(in_name));
}

void DSIResultSetColumns::LogColumns(ILogger* in_log) const
{
    OVRIN_ASSERT(in_log);
    OVRIN_LOG_AT(in_log, LOG_TRACE, Impl::LAT_FUNCTION_ENTRANCE, Internal::LOG_NAMESPACE, "DSIResultSetColumns",
                 "LogColumns", "%s", "");
    for (const IColumn* column : m_columns)
        column->LogColumn(in_log);
}
} // namespace DSI
} // namespace Ovrin
