// DSIMetadataRestrictionGenerator: turns the filters of a catalog call into the restrictions its metadata source
// receives, and adds the fixed arguments of special columns and statistics.
#pragma once

#include "DSI/Client/DSIMetadataRestrictions.h"
#include "DSI/Client/DSIMetadataTableID.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class Variant;
}

namespace DSI
{
class DSIMetadataFilter;
class IDMetadataFilter;
class IntegerSetMetadataFilter;
class IsNullOrEmptyMetadataFilter;
class OAMetadataFilter;
class PVMetadataFilter;
class SmallIntMetadataFilter;
class VLMetadataFilter;

/// Each visit writes or overwrites the entry of the filter's tag. A null filter throws DSIException
/// "InvalidFilterInMetadataRestrictionGenerator" (the entries written stay).
class DSIMetadataRestrictionGenerator
{
public:
    /// With in_resultApplies the filtered result applies the filters itself, so search patterns and value lists
    /// are not handed down.
    DSIMetadataRestrictionGenerator(DSIMetadataRestrictions& io_restrictions, bool in_resultApplies);

    /// Visits the filters in order, then: table 2 restricts the catalog to the first argument; table 9 adds the
    /// identifier type (first argument) and nullable (sixth) under tags 67 and 68; table 10 the unique (fourth) and
    /// reserved (fifth) arguments under 69 and 70, in decimal. A missing argument throws DSIException
    /// "CatFnTooFewFilters".
    void PopulateDSIInputFilterMap(DSIMetadataTableID in_tableID, const std::vector<Support::Variant>& in_arguments,
                                   const std::vector<DSIMetadataFilter*>& in_filters);

    /// The value; nothing for NULL.
    void Visit(const IDMetadataFilter* in_filter);

    /// The NULL string: the column must be NULL or empty.
    void Visit(const IsNullOrEmptyMetadataFilter* in_filter);

    /// The value; nothing for NULL.
    void Visit(const OAMetadataFilter* in_filter);

    /// The pattern; nothing for NULL, nor for a search pattern the result applies itself.
    void Visit(const PVMetadataFilter* in_filter);

    /// The value in decimal.
    void Visit(const SmallIntMetadataFilter* in_filter);

    /// The list; nothing for NULL, nor when the result applies it.
    void Visit(const VLMetadataFilter* in_filter);

    /// The values in decimal joined by "," ("" for none).
    void Visit(const IntegerSetMetadataFilter* in_filter);

private:
    /// The filter's string value, unless it is NULL.
    template <typename Filter> void RestrictToValue(const Filter* in_filter);

    /// Throws "InvalidFilterInMetadataRestrictionGenerator" for a null filter.
    static void CheckFilter(const void* in_filter);

    DSIMetadataRestrictions& m_restrictions;
    bool m_resultApplies;
};
} // namespace DSI
} // namespace Ovrin
