// PVMetadataFilter: the LIKE matcher of the default collation over the encoded pattern.
#include "DSI/Client/PVMetadataFilter.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIMetadataRestrictionGenerator.h"
#include "DSI/ICollation.h"
#include "DSI/ILikeMatcher.h"
#include "Support/Assertions.h"
#include "TypedDataWrapper/SqlData.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// A null filter value means no restriction, so no matcher is made. An empty value is not null and
// does get one.
PVMetadataFilter::PVMetadataFilter(IConnection& in_connection, const ovrin_wstring& in_filterValue,
                                   const ovrin_wstring& in_escapeChar, DSIOutputMetadataColumnTag in_tag,
                                   bool in_isWide)
    : StringMetadataFilter(in_connection, in_tag, in_isWide), m_filterValue(in_filterValue), m_escapeChar(in_escapeChar)
{
    if (!m_filterValue.IsNull())
    {
        // Pattern and escape are encoded the same way, and that encoding is passed to the matcher,
        // because Filter hands it the raw bytes of the cell.
        const std::vector<unsigned char> pattern = Encode(m_filterValue);
        const std::vector<unsigned char> escape = Encode(m_escapeChar);
        m_likeMatcher = DSIColumnMetadata::GetDefaultCollation()->CreateLikeMatcher(
            pattern.data(), static_cast<std::int64_t>(pattern.size()), escape.data(),
            static_cast<std::int64_t>(escape.size()), GetEncoding());
    }
    // Filter relies on this: a missing matcher stands for a null filter value and nothing else.
    OVRIN_ASSERT(m_filterValue.IsNull() == m_likeMatcher.IsNull());
}

PVMetadataFilter::~PVMetadataFilter() = default;

AutoPtr<DSIMetadataFilter> PVMetadataFilter::Clone() const
{
    // The copy goes through the constructor and so builds a matcher of its own.
    return AutoPtr<DSIMetadataFilter>(
        new PVMetadataFilter(GetConnection(), m_filterValue, m_escapeChar, GetTag(), IsWide()));
}

bool PVMetadataFilter::Filter() const
{
    // Tested before the cell, so without a restriction even rows with a NULL cell pass.
    if (!m_likeMatcher)
        return true;
    // With a pattern set, a NULL cell never matches, not even against "%".
    if (IsCellNull())
        return false;
    const SqlData* const cell = GetSqlData();
    return m_likeMatcher->Match(GetSqlData()->GetBuffer(), cell->GetLength());
}

void PVMetadataFilter::LogFilter(ILogger* in_log) const
{
    LogValue(in_log, "PVMetadataFilter", m_filterValue);
}

void PVMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    OVRIN_ASSERT(in_metadataRestrictionGenerator);
    // Double dispatch: the generator's Visit overload is chosen by this class's type.
    in_metadataRestrictionGenerator->Visit(this);
}

void PVMetadataFilter::GetStringFilterValue(ovrin_wstring& out_value) const
{
    // The pattern is given out as it was received, with wildcards and escapes still in it.
    out_value = m_filterValue;
}

bool PVMetadataFilter::HasSearchPattern() const
{
    if (m_filterValue.IsNull())
        return false;
    static const ovrin_wstring* const s_underscore = new ovrin_wstring(L"_");
    static const ovrin_wstring* const s_percent = new ovrin_wstring(L"%");
    if (-1 != m_filterValue.Find(*s_underscore) || -1 != m_filterValue.Find(*s_percent))
        return true;
    // An escape character without any wildcard also counts, as the value then still differs from
    // the text it stands for.
    return !m_escapeChar.IsNull() && !m_escapeChar.IsEmpty() && -1 != m_filterValue.Find(m_escapeChar);
}
} // namespace DSI
} // namespace Ovrin
