// ExplicitAppDescriptor: its listeners and its end.
#include "ODBC/Descriptor/ExplicitAppDescriptor.h"

#include "ODBC/Descriptor/IDescriptorListener.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

ExplicitAppDescriptor::ExplicitAppDescriptor(IMessageSource* in_messageSource, ILogger* in_logger,
                                             Connection* in_connection)
    : AppDescriptor(in_messageSource, in_logger, true, m_ownLock, in_connection)
{
    m_header.m_allocType = SQL_DESC_ALLOC_USER;
    // Made at once: the statements that share this descriptor read its records under their own locks.
    MakePendingBookmarkRecord();
}

ExplicitAppDescriptor::~ExplicitAppDescriptor()
{
    // Each listener unregisters itself while it is told, so the loop walks a copy.
    const std::set<IDescriptorListener*> listeners = m_listeners;
    for (IDescriptorListener* listener : listeners)
        listener->DropDescriptor(this);
}

bool ExplicitAppDescriptor::IsExplicit() const
{
    return true;
}

void ExplicitAppDescriptor::RegisterListener(IDescriptorListener* in_listener)
{
    CriticalSectionLock lock(GetCriticalSection());
    m_listeners.insert(in_listener);
}

void ExplicitAppDescriptor::UnregisterListener(IDescriptorListener* in_listener)
{
    CriticalSectionLock lock(GetCriticalSection());
    m_listeners.erase(in_listener);
}
} // namespace ODBC
} // namespace Ovrin
