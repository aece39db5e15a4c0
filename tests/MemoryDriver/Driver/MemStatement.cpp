// MemStatement: data engines and cancellation.
#include "MemStatement.h"

#include "MemConnection.h"
#include "MemDataEngine.h"

namespace Ovrin
{
namespace MemoryDriver
{
MemStatement::MemStatement(MemConnection* in_connection)
    : DSIStatement(in_connection, true), m_connection(in_connection),
      m_label(Support::AttributeData::MakeNewWStringAttributeData(Support::ovrin_wstring())), m_isCanceled(false)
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
        // Setting the flag under the lock keeps a waiter from testing it, missing the notification
        // and then sleeping its full time.
        std::lock_guard<std::mutex> lock(m_cancelLock);
        m_isCanceled = true;
    }
    m_cancelRaised.notify_all();
}

void MemStatement::ClearCancel()
{
    std::lock_guard<std::mutex> lock(m_cancelLock);
    // No notification is needed, since WaitForCancel waits only for the flag to be raised.
    m_isCanceled = false;
}

bool MemStatement::IsCustomProperty(std::int32_t in_key)
{
    return LABEL_ATTRIBUTE == in_key;
}

Support::AttributeData* MemStatement::GetCustomProperty(std::int32_t in_key)
{
    if (LABEL_ATTRIBUTE != in_key)
        return DSIStatement::GetCustomProperty(in_key);
    // The statement keeps ownership; SetCustomProperty replaces the object behind this pointer.
    return m_label.Get();
}

void MemStatement::SetCustomProperty(std::int32_t in_key, Support::AutoPtr<Support::AttributeData> in_value)
{
    if (LABEL_ATTRIBUTE != in_key)
    {
        DSIStatement::SetCustomProperty(in_key, std::move(in_value));
        return;
    }
    m_label = std::move(in_value);
}

bool MemStatement::WaitForCancel(std::chrono::milliseconds in_time)
{
    std::unique_lock<std::mutex> lock(m_cancelLock);
    // The predicate makes an already raised flag return at once and a spurious wake-up go back to
    // waiting. The flag is left raised, so later waits also return true until ClearCancel lowers
    // it.
    return m_cancelRaised.wait_for(lock, in_time, [this] { return m_isCanceled; });
}
} // namespace MemoryDriver
} // namespace Ovrin
