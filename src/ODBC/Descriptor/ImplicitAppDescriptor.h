// ImplicitAppDescriptor: the ARD or APD a statement creates for itself; it shares the statement's lock.
#pragma once

#include "ODBC/Descriptor/AppDescriptor.h"

namespace Ovrin
{
namespace ODBC
{
class ImplicitAppDescriptor : public AppDescriptor
{
public:
    /// Alloc type SQL_DESC_ALLOC_AUTO; the lock and connection are the statement's.
    ImplicitAppDescriptor(Support::IMessageSource* in_messageSource, Support::ILogger* in_logger,
                          bool in_bookmarkSupported, Support::CriticalSection& in_statementLock,
                          Connection* in_connection);
    ~ImplicitAppDescriptor() override;
};
} // namespace ODBC
} // namespace Ovrin
