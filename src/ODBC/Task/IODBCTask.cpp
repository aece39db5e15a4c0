// IODBCTask: the interface's key function.
#include "ODBC/Task/IODBCTask.h"

namespace Ovrin
{
namespace ODBC
{
IODBCTask::~IODBCTask() = default;
} // namespace ODBC
} // namespace Ovrin
