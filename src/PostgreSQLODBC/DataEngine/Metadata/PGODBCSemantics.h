// PGODBCSemantics: the driver's ODBC-layer hooks: NULL catalogs stay absent, long binary columns have no known
// length, and a new statement's IPD is not filled at SQLPrepare unless the application asks.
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

    /// False: SQL_ATTR_ENABLE_AUTO_IPD starts as ODBC's default, SQL_FALSE.
    bool EnableAutoIPDByDefault(DSI::IConnection& in_connection) override;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
