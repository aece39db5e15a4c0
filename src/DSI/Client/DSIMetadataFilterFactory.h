// DSIMetadataFilterFactory: the filters of a catalog call, made from its arguments by the connection's filter
// factory in the order the table's catalog function takes them.
#pragma once

#include "DSI/Client/DSIMetadataTableID.h"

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
class IConnection;

class DSIMetadataFilterFactory
{
public:
    /// Appends the table's filters to io_filters, which then owns them. Catalog and schema arguments that are empty
    /// strings become null-or-empty filters; with in_isMetadataID ordinary and pattern arguments become identifier
    /// filters; SQLTables' catalog is a pattern for ODBC 3 applications of the ODBC interface (the version and the
    /// interface are read from the connection's environment, so in_isODBC3 is not used). Too few arguments throw
    /// DSIException "CatFnTooFewFilters", a table id outside 0 to 21 "InvalidMetadataTableID"; on any failure
    /// nothing is appended. A null connection raises the assertion exception.
    static void PopulateDSIMetadataFilterList(const std::vector<Support::Variant>& in_arguments,
                                              DSIMetadataTableID in_tableID,
                                              const Support::ovrin_wstring& in_escapeChar,
                                              const Support::ovrin_wstring& in_identifierQuoteChar,
                                              bool in_isMetadataID, bool in_isODBC3,
                                              std::vector<DSIMetadataFilter*>& io_filters,
                                              IConnection* in_parentConnection);
};
} // namespace DSI
} // namespace Ovrin
