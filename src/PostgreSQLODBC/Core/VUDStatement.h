// VUDStatement: the driver's statement: its data engine, its cursor name and the cancel of its catalog functions.
#pragma once

#include "DSI/DSIStatement.h"
#include "Support/ovrin_wstring.h"

#include <atomic>
#include <cstdint>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class VUDStatement : public DSI::DSIStatement
{
public:
    /// With the SDK's default statement properties and limits.
    explicit VUDStatement(DSI::IConnection* in_connection);
    ~VUDStatement() override;

    /// A new data engine of this statement (MakeVUDDataEngine), owned by the caller.
    Support::AutoPtr<DSI::IDataEngine> CreateDataEngine() override;

    /// Keeps the name for the data engine.
    void NotifyCursorNameChange(const Support::ovrin_wstring& in_cursorName) override;
    /// Keeps the handle whose default cursor name is the statement's until one is set.
    void NotifyHandle(const void* in_handle) override;

    /// The name set last, else the default name of the handle; empty without either.
    Support::ovrin_wstring GetCursorName() const;

    /// SQLCancel from another thread while a catalog function of the statement runs: the cancel request of its
    /// execution (sent only while that execution holds the connection), so that the statement on the server ends
    /// with the server's cancel error. Nothing otherwise: a query is cancelled through its executor. Throws
    /// "VUDCancelError" when the request cannot be sent.
    void OnCancel() override;

    /// Marks the length of a catalog function's call (the data engine's MakeNewMetadataResult). Any thread reads it.
    void SetRunningCatalogFunction(bool in_running) { m_runningCatalogFunction.store(in_running); }

    /// The execution number of the data engine made last for the statement (-1 before the first): the number its
    /// executions hold the connection's execution lock with. Read from any thread.
    std::int32_t GetExecutionNumber() const { return m_executionNumber.load(); }
    void SetExecutionNumber(std::int32_t in_number) { m_executionNumber.store(in_number); }

private:
    Support::ovrin_wstring m_cursorName;
    bool m_isCursorNameSet; // m_cursorName was given
    const void* m_handle;   // of the statement above; null until notified
    std::atomic<std::int32_t> m_executionNumber{-1};
    std::atomic<bool> m_runningCatalogFunction{false};
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
