// MemCatalog: the catalog of the in-memory test driver (MemCatalogTables.def, its keys, procedures and privileges,
// and a type-information row for every column type) and the metadata sources that serve it to the catalog
// functions.
#pragma once

#include "DSI/Client/DSIMetadataRestrictions.h"
#include "DSI/Client/DSIMetadataTableID.h"
#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;
}

namespace DSI
{
class DSIMetadataSource;
class IConnection;
} // namespace DSI

namespace MemoryDriver
{
class MemCatalog
{
public:
    /// Whether a catalog of that name (exact) exists.
    static bool IsCatalog(const Support::ovrin_wstring& in_name);

    /// The rows of the catalog table: every candidate row, the filtered result applies the call's filters. Only the
    /// schemas-only listing reads its restriction (the catalog the ODBC layer chose). Without catalog or schema
    /// support those columns are NULL; an ODBC 2 caller sees the ODBC 2 date-time type codes. Null for the tables
    /// of other data-access interfaces.
    static Support::AutoPtr<DSI::DSIMetadataSource> MakeSource(DSI::IConnection& in_connection,
                                                               DSI::DSIMetadataTableID in_tableID,
                                                               const DSI::DSIMetadataRestrictions& in_restrictions,
                                                               bool in_hasCatalogs, bool in_hasSchemas,
                                                               bool in_isODBC3);
};
} // namespace MemoryDriver
} // namespace Ovrin
