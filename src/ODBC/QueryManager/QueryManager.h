// QueryManager: the owner of a statement's current query, its results and its cursor.
#pragma once

namespace Ovrin
{
namespace ODBC
{
/// The statement owns its query manager and replaces it through Statement::ReplaceQueryManager.
class QueryManager
{
public:
    QueryManager();
    virtual ~QueryManager();

    QueryManager(const QueryManager&) = delete;
    QueryManager& operator=(const QueryManager&) = delete;
};
} // namespace ODBC
} // namespace Ovrin
