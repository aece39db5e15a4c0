// IDMetadataFilter: processing the identifier and the case-insensitive comparison.
#include "DSI/Client/IDMetadataFilter.h"

#include "DSI/Client/DSIMetadataRestrictionGenerator.h"
#include "Support/Assertions.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Matches a metadata cell against an identifier, ignoring case. The identifier is processed once,
// in this constructor, by stripping its quotes or trimming it, and m_filterValue holds the outcome
// that Filter, LogFilter and GetStringFilterValue use. Clone passes that stored value to the
// private constructor, which keeps it as it is.
IDMetadataFilter::IDMetadataFilter(IConnection& in_connection, const ovrin_wstring& in_filterValue,
                                   const ovrin_wstring& in_identifierQuoteChar, DSIOutputMetadataColumnTag in_tag,
                                   bool in_isWide)
    : StringMetadataFilter(in_connection, in_tag, in_isWide),
      m_filterValue(ProcessFilter(in_filterValue, in_identifierQuoteChar))
{
}

// The Processed tag selects this overload, which skips ProcessFilter. A second pass could change
// the value: a quoted "a " is kept with its blank, but processed again, now without quotes, it
// would be trimmed to a.
IDMetadataFilter::IDMetadataFilter(IConnection& in_connection, const ovrin_wstring& in_processedValue,
                                   DSIOutputMetadataColumnTag in_tag, bool in_isWide, Processed)
    : StringMetadataFilter(in_connection, in_tag, in_isWide), m_filterValue(in_processedValue)
{
}

IDMetadataFilter::~IDMetadataFilter() = default;

AutoPtr<DSIMetadataFilter> IDMetadataFilter::Clone() const
{
    return AutoPtr<DSIMetadataFilter>(new IDMetadataFilter(GetConnection(), m_filterValue, GetTag(), IsWide(), {}));
}

bool IDMetadataFilter::Filter() const
{
    // Tested before the cell, so a NULL value lets rows with a NULL cell through as well.
    if (m_filterValue.IsNull())
        return true;
    if (IsCellNull())
        return false;
    return DecodeCell().IsEqual(m_filterValue, false);
}

void IDMetadataFilter::LogFilter(ILogger* in_log) const
{
    LogValue(in_log, "IDMetadataFilter", m_filterValue);
}

void IDMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    OVRIN_ASSERT(in_metadataRestrictionGenerator);
    in_metadataRestrictionGenerator->Visit(this);
}

void IDMetadataFilter::GetStringFilterValue(ovrin_wstring& out_value) const
{
    out_value = m_filterValue;
}

ovrin_wstring IDMetadataFilter::ProcessFilter(const ovrin_wstring& in_filterValue,
                                              const ovrin_wstring& in_identifierQuoteChar)
{
    if (in_filterValue.IsNull())
        return ovrin_wstring();
    if (!in_identifierQuoteChar.IsNull() && !in_identifierQuoteChar.IsEmpty())
    {
        const int open = in_filterValue.Find(in_identifierQuoteChar);
        if (-1 != open)
        {
            // Skipping the full quote length keeps the next search from finding the opening quote
            // again, also for quotes longer than one character. For "My Table"x, open is 0, start
            // 1 and close 9, giving the 8 characters My Table.
            const int start = open + in_identifierQuoteChar.GetLength();
            const int close = in_filterValue.Find(in_identifierQuoteChar, start);
            // With a single quote mark nothing is cut out: the value falls through to the trimming
            // below and keeps that mark.
            if (-1 != close)
                return in_filterValue.Substr(start, close - start);
        }
    }
    // RTrim changes the string in place, so it works on a copy of the const argument.
    ovrin_wstring trimmed(in_filterValue);
    trimmed.RTrim();
    return trimmed;
}
} // namespace DSI
} // namespace Ovrin
