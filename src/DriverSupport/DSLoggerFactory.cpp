// DSLoggerFactory: new loggers, and exception texts in US English.
#include "DriverSupport/DSLoggerFactory.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DriverSupport/DSLogger.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"

namespace Ovrin
{
namespace DriverSupport
{
using namespace Support;

AutoPtr<DSLogger> DSLoggerFactory::CreateLogger(const ovrin_wstring& in_fileName)
{
    // Wrapped at once, so the logger is released if the caller drops the result.
    return AutoPtr<DSLogger>(new DSLogger(in_fileName));
}

ovrin_wstring DSLoggerFactory::GetErrorMessageEnUS(ErrorException& in_error)
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    // Texts come from the driver's message source, so before a driver is registered there is
    // nothing to look up. The caller gets a NULL string and no exception.
    if (!driver)
        return ovrin_wstring();
    return in_error.GetMessageText(driver->GetMessageSource(), "en-US");
}
} // namespace DriverSupport
} // namespace Ovrin
