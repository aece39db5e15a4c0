// MemStatement: the in-memory test driver's statement: its data engines, the cancel flag its executions watch and the
// journal of the data-store calls it and its engines, executors, results and hooks receive.
#pragma once

#include "DSI/DSIStatement.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/ovrin_wstring.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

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

    /// The flag itself, for the executors' own cancel calls (not noted as the statement's).
    void RaiseCancel();
    void LowerCancel();

    /// Waits the time unless the cancel flag is raised first; true when it was raised.
    bool WaitForCancel(std::chrono::milliseconds in_time);

    /// Appends a call to the journal when the connection's "RecordCalls" switch is on (from any thread); nothing is
    /// built otherwise, so fetch loops pay only the test of the switch.
    void NoteCall(std::string_view in_call);

    /// The calls noted since the last time, oldest first; the journal is emptied.
    std::vector<std::string> TakeCalls();

private:
    MemConnection* m_connection;
    Support::AutoPtr<Support::AttributeData> m_label; // LABEL_ATTRIBUTE
    std::mutex m_cancelLock;
    std::condition_variable m_cancelRaised;
    bool m_isCanceled;
    std::mutex m_callsLock;
    std::vector<std::string> m_calls;
};
} // namespace MemoryDriver
} // namespace Ovrin
