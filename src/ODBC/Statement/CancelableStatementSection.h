// CancelableStatementSection: the scope of a statement operation that SQLCancel may interrupt from another thread.
#pragma once

namespace Ovrin
{
namespace ODBC
{
class Statement;

/// Entering clears a cancel request left over (the DSI statement's ClearCancel; its exception leaves the
/// constructor) and marks a cancelable function as running; leaving unmarks it. The cancel lock is held only while
/// entering and leaving.
class CancelableStatementSection
{
public:
    explicit CancelableStatementSection(Statement& in_statement);
    ~CancelableStatementSection();

    CancelableStatementSection(const CancelableStatementSection&) = delete;
    CancelableStatementSection& operator=(const CancelableStatementSection&) = delete;

private:
    Statement& m_statement;
};
} // namespace ODBC
} // namespace Ovrin
