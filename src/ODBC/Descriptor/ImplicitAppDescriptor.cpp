// ImplicitAppDescriptor: construction.
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"

namespace Ovrin
{
namespace ODBC
{
// Forwards its arguments unchanged to AppDescriptor, which does all the work, so a descriptor
// built here behaves like its base and uses the lock and connection it is handed.
ImplicitAppDescriptor::ImplicitAppDescriptor(Support::IMessageSource* in_messageSource, Support::ILogger* in_logger,
                                             bool in_bookmarkSupported, Support::CriticalSection& in_statementLock,
                                             Connection* in_connection)
    : AppDescriptor(in_messageSource, in_logger, in_bookmarkSupported, in_statementLock, in_connection)
{
}

ImplicitAppDescriptor::~ImplicitAppDescriptor() = default;
} // namespace ODBC
} // namespace Ovrin
