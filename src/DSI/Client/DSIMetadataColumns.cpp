// DSIMetadataColumns: the layout's columns, then the custom ones.
#include "DSI/Client/DSIMetadataColumns.h"

#include "DSI/Client/DSICustomMetadataColumn.h"
#include "DSI/Client/DSIOutputMetadataColumn.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/BadColumnException.h"
#include "DSI/Internal/SafeLog.h"
#include "Support/Assertions.h"
#include "Support/ovrin_throw.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Presents two lists as one zero-based sequence of columns, the layout's first and the custom ones
// after them. The object holds references to the caller's vectors, not copies, so columns added to
// them later are seen by lookup, count and log alike.
DSIMetadataColumns::DSIMetadataColumns(std::vector<DSIOutputMetadataColumn*>& in_outputColumns,
                                       std::vector<DSICustomMetadataColumn*>& in_customColumns)
    : m_outputColumns(in_outputColumns), m_customColumns(in_customColumns)
{
}

DSIMetadataColumns::~DSIMetadataColumns() = default;

IColumn* DSIMetadataColumns::GetColumn(std::uint16_t in_column) const
{
    if (in_column < m_outputColumns.size())
        return m_outputColumns[in_column];
    // The subtraction cannot wrap, because smaller numbers have returned above. With 5 layout and
    // 2 custom columns, number 6 gives custom index 1, and number 7 gives 2, which is past the end
    // and throws.
    if (in_column - m_outputColumns.size() < m_customColumns.size())
        return m_customColumns[in_column - m_outputColumns.size()];
    OVRIN_THROW(BadColumnException(MakeDiagnostic(Msg::DSI::InvalidColumnNum, std::to_string(in_column))));
}

std::uint16_t DSIMetadataColumns::GetColumnCount() const
{
    return static_cast<std::uint16_t>(m_outputColumns.size() + m_customColumns.size());
}

void DSIMetadataColumns::LogColumns(ILogger* in_log) const
{
    OVRIN_ASSERT(in_log);
    OVRIN_LOG_AT(in_log, LOG_TRACE, Impl::LAT_FUNCTION_ENTRANCE, Internal::LOG_NAMESPACE, "DSIMetadataColumns",
                 "LogColumns", "%s", "");
    for (const DSIOutputMetadataColumn* column : m_outputColumns)
        column->LogColumn(in_log);
    for (const DSICustomMetadataColumn* column : m_customColumns)
        column->LogColumn(in_log);
}
} // namespace DSI
} // namespace Ovrin
