// DSIDefaultMetadataFilterFactory: one filter class per argument kind.
#include "DSI/Client/DSIDefaultMetadataFilterFactory.h"

#include "DSI/Client/IDMetadataFilter.h"
#include "DSI/Client/IntegerSetMetadataFilter.h"
#include "DSI/Client/OAMetadataFilter.h"
#include "DSI/Client/PVMetadataFilter.h"
#include "DSI/Client/SmallIntMetadataFilter.h"
#include "DSI/Client/VLMetadataFilter.h"
#include "Support/Assertions.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Turns each kind of catalog argument into a filter object of its own class, created on the stored
// connection and handed to the caller in an AutoPtr. The table id is ignored throughout, and so
// are the quote or escape strings that a filter class does not take; these parameters stay
// unnamed. Deciding which method fits an argument is left to the caller, DSIMetadataFilterFactory,
// which gets its factory from the connection.
DSIDefaultMetadataFilterFactory::DSIDefaultMetadataFilterFactory(IConnection* in_connection)
    : m_connection(in_connection)
{
    // The create methods dereference the pointer without a further check, so a null one has to be
    // stopped here.
    OVRIN_ASSERT(m_connection);
}

DSIDefaultMetadataFilterFactory::~DSIDefaultMetadataFilterFactory() = default;

AutoPtr<DSIMetadataFilter>
DSIDefaultMetadataFilterFactory::CreateOrdinaryFilter(const ovrin_wstring& in_filterValue, const ovrin_wstring&,
                                                      const ovrin_wstring&, DSIMetadataTableID,
                                                      DSIOutputMetadataColumnTag in_tag, bool in_isWide) const
{
    return AutoPtr<DSIMetadataFilter>(new OAMetadataFilter(*m_connection, in_filterValue, in_tag, in_isWide));
}

AutoPtr<DSIMetadataFilter> DSIDefaultMetadataFilterFactory::CreatePatternValueFilter(
    const ovrin_wstring& in_filterValue, const ovrin_wstring& in_escapeChar, const ovrin_wstring&, DSIMetadataTableID,
    DSIOutputMetadataColumnTag in_tag, bool in_isWide) const
{
    // Of the six kinds, only the pattern filter is given the escape string; it gets no quote
    // string.
    return AutoPtr<DSIMetadataFilter>(
        new PVMetadataFilter(*m_connection, in_filterValue, in_escapeChar, in_tag, in_isWide));
}

AutoPtr<DSIMetadataFilter>
DSIDefaultMetadataFilterFactory::CreateIdentifierFilter(const ovrin_wstring& in_filterValue, const ovrin_wstring&,
                                                        const ovrin_wstring& in_identifierQuoteChar, DSIMetadataTableID,
                                                        DSIOutputMetadataColumnTag in_tag, bool in_isWide) const
{
    // The value is passed on as it came, together with the quote character, so interpreting any
    // quotes is the filter class's work.
    return AutoPtr<DSIMetadataFilter>(
        new IDMetadataFilter(*m_connection, in_filterValue, in_identifierQuoteChar, in_tag, in_isWide));
}

AutoPtr<DSIMetadataFilter>
DSIDefaultMetadataFilterFactory::CreateValueListFilter(const ovrin_wstring& in_filterValue, const ovrin_wstring&,
                                                       const ovrin_wstring& in_identifierQuoteChar, DSIMetadataTableID,
                                                       DSIOutputMetadataColumnTag in_tag, bool in_isWide) const
{
    return AutoPtr<DSIMetadataFilter>(
        new VLMetadataFilter(*m_connection, in_filterValue, in_identifierQuoteChar, in_tag, in_isWide));
}

AutoPtr<DSIMetadataFilter> DSIDefaultMetadataFilterFactory::CreateSmallIntFilter(DSIMetadataTableID,
                                                                                 DSIOutputMetadataColumnTag in_tag,
                                                                                 std::int16_t in_value) const
{
    // No value is special here: a data type of 0, meaning all types, is held back by the caller
    // before this point.
    return AutoPtr<DSIMetadataFilter>(new SmallIntMetadataFilter(*m_connection, in_tag, in_value));
}

AutoPtr<DSIMetadataFilter>
DSIDefaultMetadataFilterFactory::CreateIntegerSetFilter(DSIMetadataTableID, DSIOutputMetadataColumnTag in_tag,
                                                        const std::vector<std::int32_t>& in_values) const
{
    // An empty list still makes a filter; what it lets through is up to IntegerSetMetadataFilter.
    return AutoPtr<DSIMetadataFilter>(new IntegerSetMetadataFilter(*m_connection, in_tag, in_values));
}
} // namespace DSI
} // namespace Ovrin
