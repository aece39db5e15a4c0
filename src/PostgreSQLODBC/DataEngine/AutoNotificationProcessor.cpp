// AutoNotificationProcessor: the notice callback and its installation.
#include "PostgreSQLODBC/DataEngine/AutoNotificationProcessor.h"

#include "Support/IWarningListener.h"
#include "Support/ovrin_wstring.h"
#include "libpq/pq_fe.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
AutoNotificationProcessor::AutoNotificationProcessor(pg_conn* in_conn, Support::IWarningListener* in_statementListener,
                                                     Support::IWarningListener* in_connectionListener)
    : m_conn(in_conn), m_connectionListener(in_connectionListener)
{
    if (m_conn != nullptr)
        (void)PQsetNoticeProcessor(m_conn, &AutoNotificationProcessor::PostLibPQWarning, in_statementListener);
}

AutoNotificationProcessor::~AutoNotificationProcessor()
{
    if (m_conn != nullptr)
        (void)PQsetNoticeProcessor(m_conn, &AutoNotificationProcessor::PostLibPQWarning, m_connectionListener);
}

void AutoNotificationProcessor::PostLibPQWarning(void* in_listener, const char* in_message)
{
    auto* listener = static_cast<Support::IWarningListener*>(in_listener);
    if (listener == nullptr || in_message == nullptr)
        return;
    try
    {
        listener->PostPreformattedWarning(Support::DIAG_GENERAL_WARNING, 0,
                                          Support::ovrin_wstring::CreateFromUTF8(in_message), -1, -1);
    }
    catch (...)
    {
        // Called from inside the protocol library, which cannot carry an exception: the notice is lost.
    }
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
