// AutoNotificationProcessor: the notice callback and its registration with the client.
#include "PostgreSQLODBC/DataEngine/AutoNotificationProcessor.h"

#include "PostgreSQLODBC/API/VUDClient.h"
#include "Support/IWarningListener.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
AutoNotificationProcessor::AutoNotificationProcessor(VUDClient& io_client, std::int32_t in_executionNumber,
                                                     Support::IWarningListener* in_statementListener,
                                                     Support::IWarningListener* in_connectionListener)
    : m_client(io_client), m_executionNumber(in_executionNumber)
{
    m_client.RouteNotices(m_executionNumber, this, &AutoNotificationProcessor::PostLibPQWarning, in_statementListener,
                          in_connectionListener);
}

AutoNotificationProcessor::~AutoNotificationProcessor()
{
    m_client.StopRoutingNotices(m_executionNumber, this);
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
