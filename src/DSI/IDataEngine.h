// IDataEngine: made by a statement to prepare queries into query executors and to answer the catalog functions.
#pragma once

#include "DSI/Client/DSIMetadataRestrictions.h"
#include "DSI/Client/DSIMetadataTableID.h"
#include "Support/AutoPtr.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class Variant;
class ovrin_wstring;
} // namespace Support

namespace DSI
{
class DSIMetadataFilter;
class DSIMetadataSource;
class DSIOutputMetadataColumn;
class IQueryExecutor;
class IResult;

/// Objects the Make and Prepare operations return belong to the caller.
class IDataEngine
{
public:
    /// The character lengths and collations of catalog columns (DSIDataEngine's CatalogFunctionHelper).
    class CatalogFunctionHelper;

    virtual ~IDataEngine();

    /// The result of a catalog function: the table id, the function's arguments in its order, the connection's
    /// search-pattern escape and identifier quote, and whether SQL_ATTR_METADATA_ID is on.
    virtual Support::AutoPtr<IResult> MakeNewMetadataResult(DSIMetadataTableID in_tableID,
                                                            const std::vector<Support::Variant>& in_arguments,
                                                            const Support::ovrin_wstring& in_escapeChar,
                                                            const Support::ovrin_wstring& in_identifierQuoteChar,
                                                            bool in_isMetadataID) = 0;

    /// The query prepared for execution (the flag's meaning is the driver's; batches pass false).
    virtual Support::AutoPtr<IQueryExecutor> Prepare(const Support::ovrin_wstring& in_sqlQuery, bool in_flag) = 0;

    /// The next Prepare is for a query that is executed once, at once (SQLExecDirect, batches).
    virtual void SetDirectExecute() = 0;

    /// The driver's rows of a catalog call, or null for none. The restrictions carry application text (see
    /// DSIMetadataRestrictions); the filters stay the caller's.
    virtual Support::AutoPtr<DSIMetadataSource>
    MakeNewMetadataTable(DSIMetadataTableID in_tableID, const DSIMetadataRestrictions& in_restrictions,
                         const std::vector<DSIMetadataFilter*>& in_filters, const Support::ovrin_wstring& in_escapeChar,
                         const Support::ovrin_wstring& in_identifierQuoteChar, bool in_isMetadataID) = 0;
    virtual const CatalogFunctionHelper& GetCatalogFunctionHelper() const = 0;

    /// The result over the source (null: no rows) with the columns and filters, which it takes out of the vectors.
    virtual Support::AutoPtr<IResult> GetMetadataResultImplementation(DSIMetadataTableID in_tableID,
                                                                      const DSIMetadataRestrictions& in_restrictions,
                                                                      Support::AutoPtr<DSIMetadataSource> in_source,
                                                                      std::vector<DSIOutputMetadataColumn*>& io_columns,
                                                                      std::vector<DSIMetadataFilter*>& io_filters) = 0;

    /// False when the application declared ODBC 2.
    virtual bool IsODBCVersion3() = 0;
};
} // namespace DSI
} // namespace Ovrin
