// CatalogPatternFilterMap: which arguments of each catalog function are pattern values (by their column tags).
#pragma once

#include "DSI/Client/DSIOutputMetadataColumnTag.h"
#include "ODBC/Catalog/CatalogFunctionId.h"

namespace Ovrin
{
namespace ODBC
{
/// A constant table: any thread may read it.
class CatalogPatternFilterMap
{
public:
    /// The process-wide object.
    static const CatalogPatternFilterMap& GetInstance();

    /// Whether the argument of that tag is a pattern value of the function; an id of 14 or more raises the
    /// assertion exception.
    bool SupportsSearchPattern(CatalogFunctionId in_id, DSI::DSIOutputMetadataColumnTag in_tag) const;

private:
    CatalogPatternFilterMap() = default;
};
} // namespace ODBC
} // namespace Ovrin
