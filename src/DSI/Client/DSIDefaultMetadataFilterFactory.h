// DSIDefaultMetadataFilterFactory: the SDK's filter factory: the same filters for every catalog table.
#pragma once

#include "DSI/Client/IMetadataFilterFactory.h"

namespace Ovrin
{
namespace DSI
{
// Supplies the filters that a catalog function's arguments are turned into, choosing the class by
// the kind of argument alone. Callers use it through IMetadataFilterFactory: a create call returns
// a new filter that the caller owns, and the factory keeps no record of it. The connection is its
// only state and is set once, so the create methods are const and can be called in any order.
// CreateIsNullOrEmptyFilter is not overridden here.
class DSIDefaultMetadataFilterFactory : public IMetadataFilterFactory
{
public:
    /// The filters are made on the connection (not owned); a null one raises the assertion exception.
    explicit DSIDefaultMetadataFilterFactory(IConnection* in_connection);
    ~DSIDefaultMetadataFilterFactory() override;

    /// OAMetadataFilter.
    Support::AutoPtr<DSIMetadataFilter>
    CreateOrdinaryFilter(const Support::ovrin_wstring& in_filterValue, const Support::ovrin_wstring& in_escapeChar,
                         const Support::ovrin_wstring& in_identifierQuoteChar, DSIMetadataTableID in_tableID,
                         DSIOutputMetadataColumnTag in_tag, bool in_isWide) const override;

    /// PVMetadataFilter with the escape.
    Support::AutoPtr<DSIMetadataFilter>
    CreatePatternValueFilter(const Support::ovrin_wstring& in_filterValue, const Support::ovrin_wstring& in_escapeChar,
                             const Support::ovrin_wstring& in_identifierQuoteChar, DSIMetadataTableID in_tableID,
                             DSIOutputMetadataColumnTag in_tag, bool in_isWide) const override;

    /// IDMetadataFilter with the quote.
    Support::AutoPtr<DSIMetadataFilter>
    CreateIdentifierFilter(const Support::ovrin_wstring& in_filterValue, const Support::ovrin_wstring& in_escapeChar,
                           const Support::ovrin_wstring& in_identifierQuoteChar, DSIMetadataTableID in_tableID,
                           DSIOutputMetadataColumnTag in_tag, bool in_isWide) const override;

    /// VLMetadataFilter with the quote.
    Support::AutoPtr<DSIMetadataFilter>
    CreateValueListFilter(const Support::ovrin_wstring& in_filterValue, const Support::ovrin_wstring& in_escapeChar,
                          const Support::ovrin_wstring& in_identifierQuoteChar, DSIMetadataTableID in_tableID,
                          DSIOutputMetadataColumnTag in_tag, bool in_isWide) const override;
    // SmallIntMetadataFilter, for the scope and data type arguments; neither the escape nor the
    // quote string applies to a number.
    Support::AutoPtr<DSIMetadataFilter> CreateSmallIntFilter(DSIMetadataTableID in_tableID,
                                                             DSIOutputMetadataColumnTag in_tag,
                                                             std::int16_t in_value) const override;
    // IntegerSetMetadataFilter: one filter for the whole list, which may be empty.
    Support::AutoPtr<DSIMetadataFilter>
    CreateIntegerSetFilter(DSIMetadataTableID in_tableID, DSIOutputMetadataColumnTag in_tag,
                           const std::vector<std::int32_t>& in_values) const override;

private:
    // Borrowed: it has to outlive the factory, since every create call dereferences it.
    IConnection* m_connection;
};
} // namespace DSI
} // namespace Ovrin
