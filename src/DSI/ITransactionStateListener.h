// ITransactionStateListener: told by a connection when it begins, commits or rolls back a transaction.
#pragma once

namespace Ovrin
{
namespace DSI
{
class ITransactionStateListener
{
public:
    virtual ~ITransactionStateListener();
    virtual void NotifyBeginTransaction() = 0;
    virtual void NotifyCommit() = 0;
    virtual void NotifyRollback() = 0;
};
} // namespace DSI
} // namespace Ovrin
