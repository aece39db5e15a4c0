// StatementState: what every statement state shares.
#include "ODBC/Statement/StatementState.h"

namespace Ovrin
{
namespace ODBC
{
StatementState::StatementState(Statement& in_statement, bool in_hasCursor)
    : m_statement(in_statement), m_hasCursor(in_hasCursor)
{
}

StatementState::~StatementState() = default;

bool StatementState::IsNeedDataState() const
{
    return false;
}

StatementState* StatementState::EndTransaction(SQLSMALLINT, bool)
{
    return nullptr;
}
} // namespace ODBC
} // namespace Ovrin
