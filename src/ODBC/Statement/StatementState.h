// StatementState: the base of the ODBC statement states; a statement holds exactly one at a time.
#pragma once

#include <sql.h>

namespace Ovrin
{
namespace ODBC
{
class Statement;

/// A state belongs to one statement and is replaced only through Statement::TransitionState. Whether it has a
/// cursor and whether it waits for data at execution are fixed for the life of the object.
class StatementState
{
public:
    virtual ~StatementState();

    StatementState(const StatementState&) = delete;
    StatementState& operator=(const StatementState&) = delete;

    /// The statement has an open cursor in this state.
    bool HasCursor() const { return m_hasCursor; }

    /// The statement waits for data at execution in this state (false unless a state says otherwise).
    virtual bool IsNeedDataState() const;

    /// The end of a transaction of the statement's connection (commit or rollback, and whether executed statements
    /// stay executed). Returns the state to move to, or null to stay; the base stays.
    virtual StatementState* EndTransaction(SQLSMALLINT in_completionType, bool in_keepStatementsExecuted);

protected:
    StatementState(Statement& in_statement, bool in_hasCursor);

    Statement& m_statement; // the owner

private:
    const bool m_hasCursor;
};
} // namespace ODBC
} // namespace Ovrin
