// IMetadataFilterFactory: makes the filters of a catalog call from its arguments; a connection makes its factory
// once (DSIConnection::CreateMetadataFilterFactory).
#pragma once

#include "DSI/Client/DSIMetadataTableID.h"
#include "DSI/Client/DSIOutputMetadataColumnTag.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;
}

namespace DSI
{
class DSIMetadataFilter;
class IConnection;

/// Each operation returns a new filter owned by the caller. The string arguments are the argument's value, the
/// connection's search-pattern escape and its identifier quote; the table id is the calling catalog table (a
/// driver's factory may choose its filters by it); the flag makes the filter's cell SQL_WVARCHAR.
class IMetadataFilterFactory
{
public:
    virtual ~IMetadataFilterFactory();

    /// Exact comparison.
    virtual Support::AutoPtr<DSIMetadataFilter>
    CreateOrdinaryFilter(const Support::ovrin_wstring& in_filterValue, const Support::ovrin_wstring& in_escapeChar,
                         const Support::ovrin_wstring& in_identifierQuoteChar, DSIMetadataTableID in_tableID,
                         DSIOutputMetadataColumnTag in_tag, bool in_isWide) const = 0;

    /// LIKE matching with the escape.
    virtual Support::AutoPtr<DSIMetadataFilter>
    CreatePatternValueFilter(const Support::ovrin_wstring& in_filterValue, const Support::ovrin_wstring& in_escapeChar,
                             const Support::ovrin_wstring& in_identifierQuoteChar, DSIMetadataTableID in_tableID,
                             DSIOutputMetadataColumnTag in_tag, bool in_isWide) const = 0;

    /// Case-insensitive comparison with the identifier (quotes stripped).
    virtual Support::AutoPtr<DSIMetadataFilter>
    CreateIdentifierFilter(const Support::ovrin_wstring& in_filterValue, const Support::ovrin_wstring& in_escapeChar,
                           const Support::ovrin_wstring& in_identifierQuoteChar, DSIMetadataTableID in_tableID,
                           DSIOutputMetadataColumnTag in_tag, bool in_isWide) const = 0;

    /// Any of a comma-separated list.
    virtual Support::AutoPtr<DSIMetadataFilter>
    CreateValueListFilter(const Support::ovrin_wstring& in_filterValue, const Support::ovrin_wstring& in_escapeChar,
                          const Support::ovrin_wstring& in_identifierQuoteChar, DSIMetadataTableID in_tableID,
                          DSIOutputMetadataColumnTag in_tag, bool in_isWide) const = 0;
    virtual Support::AutoPtr<DSIMetadataFilter> CreateSmallIntFilter(DSIMetadataTableID in_tableID,
                                                                     DSIOutputMetadataColumnTag in_tag,
                                                                     std::int16_t in_value) const = 0;
    virtual Support::AutoPtr<DSIMetadataFilter>
    CreateIntegerSetFilter(DSIMetadataTableID in_tableID, DSIOutputMetadataColumnTag in_tag,
                           const std::vector<std::int32_t>& in_values) const = 0;

    /// A cell that must be NULL or empty (an empty catalog or schema argument).
    virtual Support::AutoPtr<DSIMetadataFilter> CreateIsNullOrEmptyFilter(IConnection& in_connection,
                                                                          DSIMetadataTableID in_tableID,
                                                                          DSIOutputMetadataColumnTag in_tag,
                                                                          bool in_isWide) const;
};
} // namespace DSI
} // namespace Ovrin
