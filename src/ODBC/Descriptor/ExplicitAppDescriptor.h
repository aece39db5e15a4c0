// ExplicitAppDescriptor: an application descriptor allocated on a connection; it has its own lock and tells the
// statements that use it when it is freed.
#pragma once

#include "ODBC/Descriptor/AppDescriptor.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <set>

namespace Ovrin
{
namespace ODBC
{
namespace Internal
{
/// Holds the explicit descriptor's own lock so that it exists before the descriptor base refers to it.
struct ExplicitDescriptorLock
{
    Support::CriticalSection m_ownLock;
};
} // namespace Internal

class ExplicitAppDescriptor : private Internal::ExplicitDescriptorLock, public AppDescriptor
{
public:
    /// Bookmarks supported; alloc type SQL_DESC_ALLOC_USER.
    ExplicitAppDescriptor(Support::IMessageSource* in_messageSource, Support::ILogger* in_logger,
                          Connection* in_connection);

    /// Every listener, in the set's order, is told to drop this descriptor.
    ~ExplicitAppDescriptor() override;

    bool IsExplicit() const override;

    /// Under the lock; a listener is held once.
    void RegisterListener(IDescriptorListener* in_listener) override;
    void UnregisterListener(IDescriptorListener* in_listener) override;

private:
    std::set<IDescriptorListener*> m_listeners; // not owned
};
} // namespace ODBC
} // namespace Ovrin
