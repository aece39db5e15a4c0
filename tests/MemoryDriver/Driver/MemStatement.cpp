// MemStatement: data engines and cancellation.
#include "MemStatement.h"

#include "MemConnection.h"
#include "MemDataEngine.h"

namespace Ovrin
{
namespace MemoryDriver
{
MemStatement::MemStatement(MemConnection* in_connection)
    : DSIStatement(in_connection, true), m_connection(in_connection), m_isCanceled(false)
{
}

MemStatement::~MemStatement() = default;

Support::AutoPtr<DSI::IDataEngine> MemStatement::CreateDataEngine()
{
    return Support::AutoPtr<DSI::IDataEngine>(new MemDataEngine(this));
}

void MemStatement::OnCancel()
{
    {
        std::lock_guard<std::mutex> lock(m_cancelLock);
        m_isCanceled = true;
    }
    m_cancelRaised.notify_all();
}

void MemStatement::ClearCancel()
{
    std::lock_guard<std::mutex> lock(m_cancelLock);
    m_isCanceled = false;
}

bool MemStatement::WaitForCancel(std::chrono::milliseconds in_time)
{
    std::unique_lock<std::mutex> lock(m_cancelLock);
    return m_cancelRaised.wait_for(lock, in_time, [this] { return m_isCanceled; });
}
} // namespace MemoryDriver
} // namespace Ovrin
