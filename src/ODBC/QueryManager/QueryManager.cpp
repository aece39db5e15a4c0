// QueryManager: the key function of the query managers.
#include "ODBC/QueryManager/QueryManager.h"

namespace Ovrin
{
namespace ODBC
{
QueryManager::QueryManager() = default;

QueryManager::~QueryManager() = default;
} // namespace ODBC
} // namespace Ovrin
