// OAMetadataFilter: exact comparison of the encoded value with the cell's bytes.
#include "DSI/Client/OAMetadataFilter.h"

#include "DSI/Client/DSIMetadataRestrictionGenerator.h"
#include "Support/Assertions.h"
#include "TypedDataWrapper/SqlData.h"

#include <cstring>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

OAMetadataFilter::OAMetadataFilter(IConnection& in_connection, const ovrin_wstring& in_filterValue,
                                   DSIOutputMetadataColumnTag in_tag, bool in_isWide)
    : StringMetadataFilter(in_connection, in_tag, in_isWide), m_filterValue(in_filterValue),
      m_encodedFilterValue(Encode(in_filterValue))
{
}

OAMetadataFilter::~OAMetadataFilter() = default;

AutoPtr<DSIMetadataFilter> OAMetadataFilter::Clone() const
{
    return AutoPtr<DSIMetadataFilter>(new OAMetadataFilter(GetConnection(), m_filterValue, GetTag(), IsWide()));
}

bool OAMetadataFilter::Filter() const
{
    if (m_filterValue.IsNull())
        return true;
    if (IsCellNull())
        return false;
    const SqlData* const cell = GetSqlData();
    return cell->GetLength() == m_encodedFilterValue.size() &&
           (m_encodedFilterValue.empty() ||
            0 == std::memcmp(GetSqlData()->GetBuffer(), m_encodedFilterValue.data(), m_encodedFilterValue.size()));
}

void OAMetadataFilter::LogFilter(ILogger* in_log) const
{
    LogValue(in_log, "OAMetadataFilter", m_filterValue);
}

void OAMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    OVRIN_ASSERT(in_metadataRestrictionGenerator);
    in_metadataRestrictionGenerator->Visit(this);
}

void OAMetadataFilter::GetStringFilterValue(ovrin_wstring& out_value) const
{
    out_value = m_filterValue;
}
} // namespace DSI
} // namespace Ovrin
