// NonCancelableStatementSection: entering and leaving a statement operation that a cancel waits for.
#include "ODBC/Statement/NonCancelableStatementSection.h"

#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/Statement/Statement.h"
#include "Support/ErrorException.h"
#include "Support/qel-tools/ovrin_trace.h"

namespace Ovrin
{
namespace ODBC
{
NonCancelableStatementSection::NonCancelableStatementSection(Statement& in_statement)
    : m_lock(in_statement.GetCancelCriticalSection())
{
    try
    {
        in_statement.EnterNonCancelableSection();
    }
    catch (...)
    {
        try
        {
            Support::ErrorException::LogCurrentException(in_statement.GetLog(), __FILE__, Internal::LOG_NAMESPACE,
                                                         "NonCancelableStatementSection",
                                                         "NonCancelableStatementSection", __LINE__);
        }
        catch (...)
        {
            OVRIN_TRACE(1, "%s", "Exception thrown during EXCEPTION_LOG_SWALLOW_EXCEPTIONS.");
        }
        OVRIN_TRACE(1, "%s", "Rethrowing current exception");
        throw; // the member lock is released as the constructor unwinds
    }
}

NonCancelableStatementSection::~NonCancelableStatementSection() = default;
} // namespace ODBC
} // namespace Ovrin
