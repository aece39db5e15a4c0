// IQueryStatement: the key function of the interface.
#include "ODBC/QueryManager/IQueryStatement.h"

namespace Ovrin
{
namespace ODBC
{
IQueryStatement::~IQueryStatement() = default;
} // namespace ODBC
} // namespace Ovrin
