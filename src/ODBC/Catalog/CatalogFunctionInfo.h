// CatalogFunctionInfo: the metadata table that answers each catalog function, and the functions' names for logs.
#pragma once

#include "DSI/Client/DSIMetadataTableID.h"
#include "ODBC/Catalog/CatalogFunctionId.h"

namespace Ovrin
{
namespace ODBC
{
/// Constant tables: any thread may read them.
class CatalogFunctionInfo
{
public:
    /// The process-wide object.
    static const CatalogFunctionInfo& GetInstance();

    /// The metadata table of a function; an id without one throws ODBCInternalException
    /// "MetadataTableIDNotFoundForCatalogFunctionId" (HY000).
    DSI::DSIMetadataTableID GetDSIMetadataTableIdForCatalogFunctionId(CatalogFunctionId in_id) const;

    /// The name text of an id from 0 to 13 (an assertion otherwise).
    const char* GetString(CatalogFunctionId in_id) const;

private:
    CatalogFunctionInfo() = default;
};
} // namespace ODBC
} // namespace Ovrin
