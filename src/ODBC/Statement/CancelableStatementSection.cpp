// CancelableStatementSection: entering and leaving a cancelable statement operation.
#include "ODBC/Statement/CancelableStatementSection.h"

#include "ODBC/Statement/Statement.h"

namespace Ovrin
{
namespace ODBC
{
CancelableStatementSection::CancelableStatementSection(Statement& in_statement) : m_statement(in_statement)
{
    m_statement.EnterCancelableSection();
}

CancelableStatementSection::~CancelableStatementSection()
{
    m_statement.LeaveCancelableSection();
}
} // namespace ODBC
} // namespace Ovrin
