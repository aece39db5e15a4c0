// DSIOutputMetadataColumnFactory: the standard columns of every catalog result, in the names, types, lengths and
// nullability of the caller's data-access interface.
#pragma once

#include "DSI/DSIDataEngine.h"

#include <vector>

namespace Ovrin
{
namespace DSI
{
class DSIMetadataSource;
class DSIOutputMetadataColumn;
class IStatement;

class DSIOutputMetadataColumnFactory
{
public:
    /// Appends the table's columns to out_columns in layout order (the caller owns them): the OLE DB layout for
    /// in_isOLEDB where the table has one, the names of OLE DB, JDBC (the environment's data-access interface 1),
    /// ODBC 3 or ODBC 2 callers, the lengths of the helper. When the source (may be null) overrides metadata of a
    /// tag, the first column of that tag takes it. A table id outside 0 to 21 throws DSIException
    /// "InvalidMetadataTableID" before anything is appended; a tag that is not an output role "InvalidColumnTag"
    /// (the columns appended so far stay).
    static void PopulateDSIOutputMetadataColumnList(IStatement* in_statement, DSIMetadataTableID in_tableID,
                                                    bool in_isOLEDB, bool in_isODBC3,
                                                    std::vector<DSIOutputMetadataColumn*>& out_columns,
                                                    const IDataEngine::CatalogFunctionHelper& in_catalogFunctionHelper,
                                                    const DSIMetadataSource* in_metadataSource);
};
} // namespace DSI
} // namespace Ovrin
