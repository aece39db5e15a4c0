// MemStatement: the in-memory test driver's statement: its data engines and the cancel flag its executions watch.
#pragma once

#include "DSI/DSIStatement.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/ovrin_wstring.h"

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
    /// The statement's one custom attribute: a text label (a wide string, empty at first) the driver only keeps.
    static constexpr std::int32_t LABEL_ATTRIBUTE = 16100;

    explicit MemStatement(MemConnection* in_connection);
    ~MemStatement() override;

    Support::AutoPtr<DSI::IDataEngine> CreateDataEngine() override;

    /// Raises the cancel flag (from any thread; never throws).
    void OnCancel() override;

    /// Lowers the cancel flag.
    void ClearCancel() override;

    /// LABEL_ATTRIBUTE is custom; the others are the base's.
    bool IsCustomProperty(std::int32_t in_key) override;
    Support::AttributeData* GetCustomProperty(std::int32_t in_key) override;
    void SetCustomProperty(std::int32_t in_key, Support::AutoPtr<Support::AttributeData> in_value) override;

    MemConnection& GetMemConnection() const { return *m_connection; }

    /// Waits the time unless the cancel flag is raised first; true when it was raised.
    bool WaitForCancel(std::chrono::milliseconds in_time);

private:
    MemConnection* m_connection;
    Support::AutoPtr<Support::AttributeData> m_label; // LABEL_ATTRIBUTE
    std::mutex m_cancelLock;
    std::condition_variable m_cancelRaised;
    bool m_isCanceled;
};
} // namespace MemoryDriver
} // namespace Ovrin
