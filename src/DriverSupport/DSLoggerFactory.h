// DSLoggerFactory: makes the driver's loggers; English texts of exceptions for log lines.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace Support
{
class ErrorException;
}

namespace DriverSupport
{
class DSLogger;

class DSLoggerFactory
{
public:
    /// A new DSLogger for the file name, owned by the caller.
    static Support::AutoPtr<DSLogger> CreateLogger(const Support::ovrin_wstring& in_fileName);

    /// The exception's message in "en-US" through the registered driver's message source; NULL without a driver.
    static Support::ovrin_wstring GetErrorMessageEnUS(Support::ErrorException& in_error);
};
} // namespace DriverSupport
} // namespace Ovrin
