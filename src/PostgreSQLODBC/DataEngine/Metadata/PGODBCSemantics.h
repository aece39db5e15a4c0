// PGODBCSemantics: the driver's ODBC-layer hooks: NULL catalogs stay absent, and long binary columns have no known
// length.
#pragma once

#include "DriverSupport/DSODBCSemantics.h"

namespace Ovrin
{
namespace Support
{
class SqlTypeMetadata;
}

namespace PostgreSQLODBC
{
/// Holds no state.
class PGODBCSemantics : public DriverSupport::DSODBCSemantics
{
public:
    ~PGODBCSemantics() override;

    /// NULL: a NULL catalog argument stays absent instead of becoming the current catalog.
    Support::ovrin_wstring GetFilterForNullCatalog(DSI::DSIMetadataTableID in_tableId,
                                                   DSI::IStatement& in_statement) override;

    /// False for LONGVARBINARY, true for every other type.
    virtual bool IsLengthKnown(const Support::SqlTypeMetadata& in_metadata);
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
