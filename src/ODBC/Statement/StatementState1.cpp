// StatementState1: the allocated statement.
#include "ODBC/Statement/StatementState1.h"

namespace Ovrin
{
namespace ODBC
{
StatementState1::StatementState1(Statement& in_statement) : StatementState(in_statement, false) {}

StatementState1::~StatementState1() = default;
} // namespace ODBC
} // namespace Ovrin
