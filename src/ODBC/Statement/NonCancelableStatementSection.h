// NonCancelableStatementSection: the scope of a statement operation that a cancel waits for.
#pragma once

#include "Support/PlatformAbstraction/CriticalSectionLock.h"

namespace Ovrin
{
namespace ODBC
{
class Statement;

/// Holds the statement's cancel lock from entering to leaving, so that SQLCancel waits for the operation; entering
/// clears a cancel request left over (a failing ClearCancel is logged and rethrown, the request kept) and marks no
/// cancelable function as running.
class NonCancelableStatementSection
{
public:
    explicit NonCancelableStatementSection(Statement& in_statement);
    ~NonCancelableStatementSection();

    NonCancelableStatementSection(const NonCancelableStatementSection&) = delete;
    NonCancelableStatementSection& operator=(const NonCancelableStatementSection&) = delete;

private:
    Support::CriticalSectionLock m_lock;
};
} // namespace ODBC
} // namespace Ovrin
