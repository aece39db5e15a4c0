// MemStatement: the in-memory test driver's statement: its data engines and the cancel flag its executions watch.
#pragma once

#include "DSI/DSIStatement.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Ovrin
{
namespace MemoryDriver
{
class MemConnection;

class MemStatement : public DSI::DSIStatement
{
public:
    explicit MemStatement(MemConnection* in_connection);
    ~MemStatement() override;

    Support::AutoPtr<DSI::IDataEngine> CreateDataEngine() override;

    /// Raises the cancel flag (from any thread; never throws).
    void OnCancel() override;

    /// Lowers the cancel flag.
    void ClearCancel() override;

    MemConnection& GetMemConnection() const { return *m_connection; }

    /// Waits the time unless the cancel flag is raised first; true when it was raised.
    bool WaitForCancel(std::chrono::milliseconds in_time);

private:
    MemConnection* m_connection;
    std::mutex m_cancelLock;
    std::condition_variable m_cancelRaised;
    bool m_isCanceled;
};
} // namespace MemoryDriver
} // namespace Ovrin
