// SmallIntMetadataFilter: the SMALLINT cell and its comparison.
#include "DSI/Client/SmallIntMetadataFilter.h"

#include "DSI/Client/DSIMetadataRestrictionGenerator.h"
#include "DSI/IConnection.h"
#include "Support/Assertions.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <cstring>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Holds a 16-bit value beside a SMALLINT cell that the filter creates and owns, and judges
// whatever that cell contains when Filter is called. The constructor makes the type metadata first
// because the cell is created from it, so the two members must stay declared in that order.
// GetSqlData hands out the cell itself, not a copy. Clone builds a new filter with its own cell
// from the stored connection pointer, so the connection must still exist then.
SmallIntMetadataFilter::SmallIntMetadataFilter(IConnection& in_connection, DSIOutputMetadataColumnTag in_tag,
                                               std::int16_t in_value)
    : DSIMetadataFilter(in_tag), m_value(in_value),
      m_sqlTypeMetadata(in_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_SMALLINT)),
      m_sqlData(in_connection.GetSqlDataFactory()->CreateNewSqlData(*m_sqlTypeMetadata)), m_connection(&in_connection)
{
}

SmallIntMetadataFilter::~SmallIntMetadataFilter()
{
    // The cell was created from the type metadata, so it is released first.
    m_sqlData.Reset();
    m_sqlTypeMetadata.Reset();
}

AutoPtr<DSIMetadataFilter> SmallIntMetadataFilter::Clone() const
{
    return AutoPtr<DSIMetadataFilter>(new SmallIntMetadataFilter(*m_connection, GetTag(), m_value));
}

bool SmallIntMetadataFilter::Filter() const
{
    const bool isScope = DSI_TAG_SCOPE == GetTag();
    if (isScope && m_sqlData->IsNull())
        return true;
    std::int16_t cell = 0;
    // Copying the bytes out makes no demand on the alignment of the cell's buffer.
    std::memcpy(&cell, m_sqlData->GetBuffer(), sizeof(cell));
    // With the value 1, a scope filter passes cells 1 and 2 and fails 0, while a filter with
    // another tag passes 1 alone.
    return isScope ? m_value <= cell : m_value == cell;
}

SqlData* SmallIntMetadataFilter::GetSqlData() const
{
    return m_sqlData.Get();
}

void SmallIntMetadataFilter::LogFilter(ILogger* in_log) const
{
    LogLine(in_log, "SmallIntMetadataFilter", [this] { return "Filter value is " + std::to_string(m_value); });
}

void SmallIntMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    OVRIN_ASSERT(in_metadataRestrictionGenerator);
    in_metadataRestrictionGenerator->Visit(this);
}
} // namespace DSI
} // namespace Ovrin
