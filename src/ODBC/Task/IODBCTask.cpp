// IODBCTask: the interface's key function.
#include "ODBC/CInterface/IODBCTask.h"

namespace Ovrin
{
namespace ODBC
{
IODBCTask::~IODBCTask() = default;
} // namespace ODBC
} // namespace Ovrin
